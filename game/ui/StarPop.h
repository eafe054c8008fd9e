#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioClip;
class AudioSource;
class Image;
}  // namespace engine

namespace game {

/// The pop of one star, shared by the match meter and the star row: it grows for three
/// quarters of `t`, lights up with its clip, and shrinks back.
class StarPop {
public:
    /// Without a source or a clip the star lights up with the game's spark sound.
    static engine::Routine AppearCo(engine::Ref<engine::Image> star, engine::Ref<engine::AudioSource> source,
                                    std::shared_ptr<engine::AudioClip> clip, float t);
};

}  // namespace game
