#pragma once
#include "engine/core/Component.h"

namespace game {

/// Spins its object about its local z axis.
class FerrisRotation : public engine::Component {
public:
    /// Degrees per second of game time.
    float speed = 1.0f;

    void Update() override;
};

}  // namespace game
