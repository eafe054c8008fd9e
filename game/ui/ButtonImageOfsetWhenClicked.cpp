/*
 * Shifts the image on press and puts it back on release.
 */
#include "game/ui/ButtonImageOfsetWhenClicked.h"

namespace game {

void ButtonImageOfsetWhenClicked::Start() {
    if (auto* i = image.get()) _oldPosition = i->anchoredPosition();
}

void ButtonImageOfsetWhenClicked::OnPointerDown(engine::PointerEventData&) {
    // Added to the stored position, not the current one, so repeated presses cannot add up.
    if (auto* i = image.get()) i->SetAnchoredPosition(_oldPosition + offset);
}

void ButtonImageOfsetWhenClicked::OnPointerUp(engine::PointerEventData&) {
    if (auto* i = image.get()) i->SetAnchoredPosition(_oldPosition);
}

}  // namespace game
