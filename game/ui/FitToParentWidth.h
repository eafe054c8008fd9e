#pragma once
#include "engine/core/Component.h"

namespace game {

/// Shrinks a wide interface band evenly on screens narrower than it was laid out for, so
/// nothing at its ends leaves the screen; it never grows past its own size.
class FitToParentWidth : public engine::Component {
public:
    void LateUpdate() override;
};

}  // namespace game
