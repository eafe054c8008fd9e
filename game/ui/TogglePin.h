#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

namespace game {

/// The sliding knob of an on/off switch (the Toggle on the same object).
class TogglePin : public engine::Component {
public:
    engine::Ref<engine::RectTransform> pin;
    /// Interface units per second.
    float speed = 1.0f;
    /// Knob x when the switch is on.
    float fromX = 0.0f;
    /// Knob x when the switch is off.
    float toX = 1.0f;

    void OnValueChanged(bool value);
    /// Slides the knob to `to` in |dx| / speed seconds, with a smooth start and stop.
    engine::Routine movePinToCo(float moveSpeed, glm::vec2 to);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::Toggle> _toggle;
    engine::Coroutine _movePinCo;
};

}  // namespace game
