#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/levels/ItemType.h"

namespace engine {
class Button;
class RawImage;
class Text;
}  // namespace engine

namespace game {

class UISwitcher;

/// Offers one item to unlock, or an amount of coins, with accept and skip buttons.
class RewardPanel : public engine::Component {
public:
    enum class Modes : int { Item = 0, Coins = 1 };

    game::ItemType ItemType = game::ItemType::Jar;
    int Index = 0;
    bool vibrate = true;
    engine::Ref<engine::Button> buttonContinue;
    engine::Ref<engine::Button> buttonUnlock;
    engine::Ref<engine::Button> buttonSkip;
    engine::Ref<engine::RawImage> imageIcon;
    /// View 0 with the subtitle, view 1 without.
    engine::Ref<UISwitcher> switcher;
    engine::Ref<engine::Text> textCoins;

    /// Coins mode: offers `coins`; the answer is (taken, amount or 0).
    RewardPanel* Init(int coins, std::function<void(bool, int)> callback);
    /// Item mode: offers item `index` of `type`; the answer is (taken, index).
    RewardPanel* Init(game::ItemType type, int index, std::function<void(bool, int)> callback);
    RewardPanel* Show(bool showSubtitle);
    void OnUnlock();
    void OnSkip();
    void PlaySwoosh() {}
    Modes mode() const { return _mode; }

    void Awake() override;

private:
    /// One answer per offer: a double tap must not take the reward twice.
    void Answer(bool taken, int value);

    int coins = 0;
    std::function<void(bool, int)> CallbackBoolAndInt;
    Modes _mode = Modes::Item;
};

}  // namespace game
