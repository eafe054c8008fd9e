#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

/// The result's swoosh: a winning one from two stars up, a losing one below, as the stars of
/// the level-completed panel it sits in say.
class UIOrderCompleteMid : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audioSrcSwoosh;
    engine::Ref<engine::AudioSource> audioSrcSwoosh2;
    std::shared_ptr<engine::AudioClip> clipWin;
    std::shared_ptr<engine::AudioClip> clipLost;
    float delay = 0;
    bool playOnAwake = true;

    void Play();
    /// Plays `audioSrcSwoosh` once (for the panel's own animation).
    void PlaySwoosh();
    void OnEnable() override;

private:
    engine::Routine PlayCo();
};

}  // namespace game
