#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioClip;
class AudioSource;
class Image;
}  // namespace engine

namespace game {

/// A row of stars that reveals `value` of them one after another, each with its clip.
class UILevelCompleteStars : public engine::Component {
public:
    std::vector<engine::Ref<engine::Image>> stars;
    /// How many stars to reveal.
    int value = 0;
    float delay = 0;
    /// Stars per second.
    float speed = 1;
    float appearTime = 0.5f;
    engine::Ref<engine::AudioSource> audioSrc;
    /// One per star.
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    bool playOnAwake = true;

    void Play();
    void OnEnable() override;

private:
    engine::Routine PlayCo();
};

}  // namespace game
