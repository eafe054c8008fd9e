#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace game {

/// A sliding pin of a challenge puzzle: its slider moves along its local x between limits.
class ChallengePin : public engine::Component {
public:
    /// The transform that moves.
    engine::Ref<engine::Transform> slider;
    /// Limits of the slider's local x.
    float minSlide = 0.0f;
    float maxSlide = 0.0f;
    /// Local x per unit of drag.
    float speed = 1.0f;

    /// Moves the slider by `speed` x `d`, capped at maxSlide, then raised to minSlide (the
    /// lower limit wins if the limits cross).
    void SlideRel(float d);
};

}  // namespace game
