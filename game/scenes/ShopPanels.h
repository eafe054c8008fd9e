#pragma once
#include <glm/glm.hpp>

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class ButtonBuyBackground;
class PanelManager;
class PanelSkins;

/// The menu's shop: the skins shop panel and the background purchase beside the stage.
class ShopPanels {
public:
    /// "Panel-Skins": the balance, three pages of nine slots with their dots, the unlock and
    /// video buttons, and the hint shown when the currency is short.
    static PanelSkins* Skins(engine::RectTransform* canvas, PanelManager& manager);
    /// "BackgroundPurchase": a picture of one piece per background and the button that buys
    /// the next one, `pos` from the parent's left edge; the burst `ps` plays over `effects`
    /// when one is bought.
    static ButtonBuyBackground* BackgroundPurchase(engine::Transform* parent, engine::Transform* effects,
                                                   glm::vec2 pos);
};

}  // namespace game
