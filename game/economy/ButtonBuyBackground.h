#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/levels/ItemType.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

/// Sells the backgrounds one after another for coins, next to a picture of one piece per
/// background that fills in as they are bought; glows when the next one is affordable.
class ButtonBuyBackground : public engine::Component {
public:
    /// Gives the button's face a look (our materials are colours and shapes).
    using Look = std::function<void(engine::Image&)>;

    engine::Ref<engine::Text> textCoins;
    engine::Ref<engine::Button> button;
    Look materialDefault;
    Look materialGlow;
    /// Shown only while the next background is affordable.
    engine::Ref<engine::GameObject> haveCoinsGo;
    /// Played when a background is bought (replayed by switching it on again).
    engine::Ref<engine::GameObject> ps;
    /// Piece i stands for background i and shows once it is owned.
    std::vector<engine::Ref<engine::GameObject>> backgroundElements;

    /// The background sold next: the first of the pieces not owned yet, or -1.
    int NextBackground() const;
    /// Its price in coins, by the number of backgrounds owned.
    int Price() const;

    void UpdateButton();
    void UpdateBackgroundElements();
    void OnClick();
    void UnlockNextBackground();
    void OnCoinsChanged(int coins);
    void OnItemUnlocked(ItemType type, int index);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Fades the white flash layer of a piece out over `t` seconds.
    static engine::Routine AnimateImageCo(engine::Ref<engine::Image> image, float t);

    /// The flash layers ("Flash") inside each piece.
    std::vector<std::vector<engine::Ref<engine::Image>>> _flashes;
    bool _subscribed = false;
};

}  // namespace game
