#pragma once
#include "engine/core/Component.h"

namespace game {

/// Freezes scaled time while its object is enabled; restores the normal rate of 1 after.
class PauseTimeOnEnable : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
