#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

/// Keeps a row of buttons at this object's height plus an offset, in world space.
class ButtonsPositionY : public engine::Component {
public:
    engine::Ref<engine::Transform> buttonsTrs;
    float offset = 0;

    void LateUpdate() override;
};

}  // namespace game
