#pragma once
#include <memory>

#include "engine/anim/AnimatorController.h"

namespace engine {

/// The small state machines the game's animators use.
class AnimatorControllers {
public:
    /// Bool "visible": a panel pops in (fade and scale up) and out (fade and shrink).
    static std::shared_ptr<const AnimatorController> Visible();
    /// Trigger "info": a hint pops up, stays a moment and goes away.
    static std::shared_ptr<const AnimatorController> Info();
    /// Trigger "exit": a view fades and shrinks away.
    static std::shared_ptr<const AnimatorController> Exit();
    /// Trigger "open": a box jumps, wobbles and its "Lid" child flies up.
    static std::shared_ptr<const AnimatorController> Open();
    /// Bool "isIn": drops in from `height` above with a bounce, rises out again.
    static std::shared_ptr<const AnimatorController> IsIn(float height = 6.0f);
};

}  // namespace engine
