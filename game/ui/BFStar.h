#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

/// Progress through the current group of five levels (a podium offer ends each group).
class BFStar : public engine::Component {
public:
    engine::Ref<engine::Image> imageFill;
    engine::Ref<engine::Text> textPercents;
    float timeDelay = 1;
    float timeAnimation = 0.5f;

    /// Shows the progress of `starsFrom` at once and animates to `starsTo`.
    void SetStartsFrom(int starsFrom, int starsTo);
    /// Progress 0..1 within the group of five; 0 at every multiple of five and below.
    static float GetPercents(int stars);
    /// Writes "{0}%" with round(k x 100).
    void SetValue(float k);
    /// Advances the indicator by one level.
    void AddValue();

private:
    engine::Routine ProgressCo(int from, int to);
    void Show(float k);
    int startValue = 0;
};

}  // namespace game
