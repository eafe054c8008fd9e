/*
 * Displays one box and leaves the rules to its owner. A tap only raises OnBoxSelected with the
 * slot's index; the owner may answer with Unlock, which plays the opening and calls back, and then
 * fills the box with ShowItem or ShowCurrency.
 */
#include "game/economy/MysteryBoxSlot.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/ui/UISwitcher.h"

namespace game {

void MysteryBoxSlot::Awake() {
    engine::Ref<MysteryBoxSlot> self(this);
    if (buttonUnlock)
        buttonUnlock->onClick.AddListener(this, [self] {
            if (self) self->OnUnlock();
        });
}

void MysteryBoxSlot::ShowHidden() {
    if (switcher) switcher->SetView(0);
    if (confeti) confeti->SetActive(false);
}

void MysteryBoxSlot::Unlock(std::function<void(int)> callback, int i) {
    StartCoroutine(UnlockCo(std::move(callback), i));
}

// The arguments are taken by value because the routine runs on after Unlock has returned;
// references would dangle after the first wait. The callback comes after two waits, 0.4 s in all.
engine::Routine MysteryBoxSlot::UnlockCo(std::function<void(int)> callback, int i) {
    if (animBox) animBox->SetTrigger("open");
    co_await engine::WaitForSeconds(0.2f);
    if (confeti) confeti->SetActive(true);
    co_await engine::WaitForSeconds(0.2f);
    if (callback) callback(i);
}

void MysteryBoxSlot::ShowItem(std::shared_ptr<engine::Texture> icon) {
    isBox = true;
    if (imageProduct) imageProduct->SetTexture(std::move(icon));
    if (switcher) switcher->SetView(1);
}

void MysteryBoxSlot::ShowCurrency(int value, int currencyType) {
    isBox = false;
    // A type outside the list, or an empty entry, leaves the picture as it was; the amount is
    // still shown.
    if (imageCurrency && currencyType >= 0 && currencyType < static_cast<int>(spritesCurrency.size()) &&
        spritesCurrency[static_cast<std::size_t>(currencyType)])
        spritesCurrency[static_cast<std::size_t>(currencyType)](*imageCurrency);
    if (textCoins) textCoins->SetText(std::to_string(value));
    if (switcher) switcher->SetView(2);
}

}  // namespace game
