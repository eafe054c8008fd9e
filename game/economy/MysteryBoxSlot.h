#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class RawImage;
class Text;
class Texture;
}  // namespace engine

namespace game {

class UISwitcher;

/// One box of the mystery box: closed, then opened on an item or an amount of currency.
class MysteryBoxSlot : public engine::Component {
public:
    /// View 0 closed, 1 item, 2 currency.
    engine::Ref<UISwitcher> switcher;
    /// Trigger "open".
    engine::Ref<engine::Animator> animBox;
    engine::Ref<engine::GameObject> confeti;
    engine::Ref<engine::Button> buttonUnlock;
    int index = 0;
    engine::Ref<engine::RawImage> imageProduct;
    engine::Ref<engine::Image> imageCurrency;
    engine::Ref<engine::Text> textCoins;
    /// Colours the currency picture takes: 0 coins, 1 diamonds (our pictures are shapes).
    std::vector<std::function<void(engine::Image&)>> spritesCurrency;
    engine::Event<int> OnBoxSelected;
    bool isBox = false;

    void OnUnlock() { OnBoxSelected.Invoke(index); }
    void ShowHidden();
    /// Opens the box and calls `callback(i)` when it is open.
    void Unlock(std::function<void(int)> callback, int i);
    void ShowItem(std::shared_ptr<engine::Texture> icon);
    void ShowCurrency(int value, int currencyType);

    void Awake() override;

private:
    engine::Routine UnlockCo(std::function<void(int)> callback, int i);
};

}  // namespace game
