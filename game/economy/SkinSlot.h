#pragma once
#include <functional>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/levels/ItemType.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RawImage;
}  // namespace engine

namespace game {

class PanelSkins;

/// One slot of the shop's grid: an item's frame and icon, owned or locked, and the selection
/// mark of the chosen background or podium.
class SkinSlot : public engine::Component {
public:
    /// Gives an image one of the slot's looks (our frames are shapes, not pictures).
    using Look = std::function<void(engine::Image&)>;

    /// The frame.
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Button> button;
    /// The selection mark.
    engine::Ref<engine::GameObject> selected;
    engine::Ref<engine::Image> imageSelected;
    /// The item's icon.
    engine::Ref<engine::RawImage> imageProduct;
    Look spriteActive;
    Look spriteInactive;
    /// The tick inside the mark.
    engine::Ref<engine::Image> imageCheckBox;
    /// Shown on a locked slot in place of the icon.
    engine::Ref<engine::GameObject> lockedMark;
    int index = 0;
    ItemType itemType = ItemType::Podium;
    engine::Ref<PanelSkins> panel;
    bool isActive = false;
    bool isSelected = false;
    bool isInteractable = false;

    /// Owned, chosen and pressable; the mark shows only for a chosen background or podium.
    void UpdateState(bool active, bool selectedState, bool interactable);
    /// Selects an owned background or podium.
    void OnActiveSkinClicked();
    void OnInactiveSkinCLicked() {}

    /// Shows or hides the selection mark.
    void ShowMark(bool on);
    /// The mark's colour (its tint, which also colours its ring).
    engine::Color MarkColor() const;
    void SetMarkColor(const engine::Color& c);
    void ShowCheckBox(bool on);

    void Awake() override;
};

}  // namespace game
