#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioClip;
class AudioSource;
class Image;
class Text;
}  // namespace engine

namespace game {

/// The match meter of the result view: fills up to the true score, counts the percentage up
/// and pops a star each time the fill passes a star threshold.
class UILevelCompleteMeter : public engine::Component {
public:
    engine::Ref<engine::Text> textAmount;
    /// A filled image.
    engine::Ref<engine::Image> imageFill;
    /// The filling sound, played while the bar moves.
    engine::Ref<engine::AudioSource> audioSrc;
    /// Played once when the bar stops.
    engine::Ref<engine::AudioSource> audioDone;
    /// Seconds for a full bar; the fill lasts value x speed.
    float speed = 1;
    float delay = 0;
    /// The ratio the bar fills to.
    float value = 1;
    std::string format = "{0}% MATCH";
    bool playOnAwake = true;
    /// One per threshold of CoinsManager::starsRatios, in order.
    std::vector<engine::Ref<engine::Image>> stars;
    /// Plays each star's clip.
    engine::Ref<engine::AudioSource> audioSrc2;
    /// One per star, in threshold order.
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    float appearTime = 0.5f;

    void Play();
    void OnEnable() override;

    /// Stars popped by the last run (tests and the bot).
    int starsPopped() const { return _popped; }

private:
    engine::Routine PlayCo();
    void ShowPercent(float ratio);
    int _popped = 0;
};

}  // namespace game
