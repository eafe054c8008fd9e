/*
 * Scales the image on press and restores it on release.
 */
#include "game/ui/ButtonScaleWhenClicked.h"

namespace game {

void ButtonScaleWhenClicked::Start() {
    if (auto* i = image.get()) _oldScale = i->localScale();
}

void ButtonScaleWhenClicked::OnPointerDown(engine::PointerEventData&) {
    // Based on the stored scale, so repeated presses do not shrink it further.
    if (auto* i = image.get()) i->SetLocalScale(_oldScale * scaleFactor);
}

void ButtonScaleWhenClicked::OnPointerUp(engine::PointerEventData&) {
    if (auto* i = image.get()) i->SetLocalScale(_oldScale);
}

}  // namespace game
