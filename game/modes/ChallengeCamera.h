#pragma once
#include "engine/core/Component.h"

namespace game {

/// On the challenge scene's camera: frames the running puzzle on any screen shape, leaving
/// room for the interface at the top and bottom.
class ChallengeCamera : public engine::Component {
public:
    /// Parts of the screen height kept for the interface.
    float topMargin = 0.16f;
    float bottomMargin = 0.04f;
    /// World units left around the puzzle.
    float padding = 0.4f;

    void LateUpdate() override;
};

}  // namespace game
