#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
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
    /// Seconds for a full bar; the fill lasts value x speed.
    float speed = 1;
    float delay = 0;
    /// The ratio the bar fills to.
    float value = 1;
    std::string format = "{0}% MATCH";
    bool playOnAwake = true;
    /// One per threshold of CoinsManager::starsRatios, in order.
    std::vector<engine::Ref<engine::Image>> stars;
    float appearTime = 0.5f;

    void Play();
    void OnEnable() override;

    /// Stars popped by the last run (tests and the bot).
    int starsPopped() const { return _popped; }

private:
    engine::Routine PlayCo();
    engine::Routine AppearCo(engine::Ref<engine::Image> star, float t);
    void ShowPercent(float ratio);
    int _popped = 0;
};

}  // namespace game
