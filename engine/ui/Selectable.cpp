/*
 * Keeps the press state of a widget and eases its graphic's tint toward the colour that state
 * calls for. Pointer events only flip the flag; Update works out the wanted colour anew on each
 * call, so a change of interactability shows without any notification.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::IsInteractable(gameObject());
}

void Selectable::Awake() {
    if (!target_) target_ = gameObject()->GetComponent<Graphic>();
    ApplyTint(true);
}

void Selectable::OnDisable() {
    pressed_ = false;
    ApplyTint(true);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) pressed_ = true;
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
}

void Selectable::ApplyTint(bool instant) {
    const Color want = !IsInteractable() ? colors.disabledColor
                       : pressed_        ? colors.pressedColor
                                         : colors.normalColor;
    if (instant || !tintStarted_ || colors.fadeDuration <= 0) {
        current_ = want;
        tintStarted_ = true;
    } else {
        // The cap at 1 keeps a long frame from overshooting. A 0.015 s frame with a 0.06 s fade
        // closes a quarter of the remaining gap.
        const float t = std::min(1.0f, Time::unscaledDeltaTime() / colors.fadeDuration);
        current_ += (want - current_) * t;
    }
    if (auto* g = target_.get()) g->SetTint(current_);
}

void Selectable::Update() {
    ApplyTint(false);
}

}  // namespace engine
