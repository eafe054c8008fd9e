/*
 * Draws one shop slot and handles a press on it. UpdateState receives the whole state from its
 * caller and sets frame, icon, lock, button and mark to match. A press on an owned slot takes the
 * mark off the old slot, found through the panel, stores the choice in ItemsManager, redraws this
 * slot and then announces the change through GameEvents.
 */
#include "game/economy/SkinSlot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "game/core/GameEvents.h"
#include "game/economy/PanelSkins.h"
#include "game/levels/ItemsManager.h"

namespace game {

namespace {
bool ShowsSelection(ItemType type) {
    return type == ItemType::Background || type == ItemType::Podium;
}
}  // namespace

void SkinSlot::Awake() {
    // Only unset references are looked up: the tick from the mark's first child, the mark's image
    // from the mark itself.
    if (!imageCheckBox && selected && selected->transform()->childCount() > 0)
        imageCheckBox = selected->transform()->GetChild(0)->gameObject()->GetComponent<engine::Image>();
    if (!imageSelected && selected) imageSelected = selected->GetComponent<engine::Image>();
    if (button) button->onClick.AddListener(this, &SkinSlot::OnActiveSkinClicked);
}

void SkinSlot::UpdateState(bool active, bool selectedState, bool interactable) {
    isActive = active;
    isSelected = selectedState;
    isInteractable = interactable;
    if (image) {
        const Look& look = active ? spriteActive : spriteInactive;
        if (look) look(*image);
    }
    if (imageProduct) imageProduct->gameObject()->SetActive(active);
    if (lockedMark) lockedMark->SetActive(!active);
    if (button) button->SetInteractable(interactable);
    // An owned, selected jar or lid still shows no mark.
    ShowMark(active && selectedState && ShowsSelection(itemType));
}

void SkinSlot::OnActiveSkinClicked() {
    if (!ShowsSelection(itemType) || !panel || !isActive) return;
    ItemsManager* items = ItemsManager::Instance();
    if (!items) return;
    // The old slot must be found before SetSelectedIndex below, since the lookup relies on the
    // index stored until now.
    if (SkinSlot* old = panel->GetSlot(itemType, items->GetSelectedIndex(itemType)))
        if (old != this) old->ShowMark(false);
    items->SetSelectedIndex(itemType, index);
    UpdateState(true, true, true);
    if (GameEvents* hub = GameEvents::Instance()) hub->onItemChanged.Invoke(itemType, index);
}

void SkinSlot::ShowMark(bool on) {
    if (selected) selected->SetActive(on);
}

engine::Color SkinSlot::MarkColor() const {
    return imageSelected ? imageSelected->tint() : engine::Color(1);
}

void SkinSlot::SetMarkColor(const engine::Color& c) {
    if (imageSelected) imageSelected->SetTint(c);
}

void SkinSlot::ShowCheckBox(bool on) {
    if (imageCheckBox) imageCheckBox->gameObject()->SetActive(on);
}

}  // namespace game
