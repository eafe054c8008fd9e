#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Graphic;

/// Tints of a selectable's target graphic by state.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.82f, 0.82f, 0.82f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.6f};
    /// Seconds of real time a tint change takes.
    float fadeDuration = 0.06f;
};

/// Base of the pressable widgets: interactable switch, press state, press tint.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    /// Interactable, and no canvas group above forbids it.
    bool IsInteractable() const;
    /// Held down by a pointer right now.
    bool isPressed() const { return pressed_; }

    Graphic* targetGraphic() const { return target_.get(); }
    void SetTargetGraphic(Graphic* g) { target_ = g; }
    ColorBlock colors;

    void Awake() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    /// Sets the tint at once (used when the state jumps).
    void ApplyTint(bool instant);

private:
    Ref<Graphic> target_;
    bool interactable_ = true;
    bool pressed_ = false;
    Color current_{1, 1, 1, 1};
    bool tintStarted_ = false;
};

}  // namespace engine
