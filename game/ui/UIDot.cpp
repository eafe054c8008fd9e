/*
 * Passes a click on the object's own Button on as the dot's index.
 */
#include "game/ui/UIDot.h"

#include "engine/ui/Button.h"

namespace game {

void UIDot::Awake() {
    if (auto* b = GetComponent<engine::Button>()) b->onClick.AddListener(this, &UIDot::OnButtonClicked);
}

void UIDot::OnButtonClicked() {
    onClicked.Invoke(index);
}

}  // namespace game
