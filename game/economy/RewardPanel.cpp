/*
 * Puts one offer to the player and reports the choice through a callback. An Init overload stores
 * the offer and its callback, Show then picks the subtitle view and may vibrate, and the buttons
 * lead through OnUnlock or OnSkip to Answer. Init and Show return the panel, so the calls can be
 * chained.
 */
#include "game/economy/RewardPanel.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/levels/LevelSet.h"
#include "game/levels/Levels.h"
#include "game/services/Sfx.h"
#include "game/ui/UISwitcher.h"

namespace game {

void RewardPanel::Awake() {
    engine::Ref<RewardPanel> self(this);
    for (auto* b : {buttonContinue.get(), buttonUnlock.get()})
        if (b)
            b->onClick.AddListener(this, [self] {
                if (self) self->OnUnlock();
            });
    if (buttonSkip)
        buttonSkip->onClick.AddListener(this, [self] {
            if (self) self->OnSkip();
        });
}

RewardPanel* RewardPanel::Init(int amount, std::function<void(bool, int)> callback) {
    _mode = Modes::Coins;
    coins = amount;
    CallbackBoolAndInt = std::move(callback);
    if (textCoins) textCoins->SetText(std::to_string(amount));
    return this;
}

RewardPanel* RewardPanel::Init(game::ItemType type, int index, std::function<void(bool, int)> callback) {
    _mode = Modes::Item;
    CallbackBoolAndInt = std::move(callback);
    ItemType = type;
    Index = index;
    if (imageIcon)
        if (const LevelSet* set = Levels::ActiveLevelSet())
            imageIcon->SetTexture(set->GetIconFor(type, index));
    return this;
}

RewardPanel* RewardPanel::Show(bool showSubtitle) {
    if (switcher) switcher->SetView(showSubtitle ? 0 : 1);
    // The sound service honours the player's vibration switch.
    if (vibrate)
        if (Sfx* sfx = Sfx::Instance()) sfx->Vibrate();
    return this;
}

void RewardPanel::Answer(bool taken, int value) {
    // The member is emptied before the call, so a callback that starts a new offer with Init keeps
    // the one it stored.
    auto callback = std::exchange(CallbackBoolAndInt, nullptr);
    if (callback) callback(taken, value);
}

void RewardPanel::OnUnlock() {
    Answer(true, _mode == Modes::Coins ? coins : Index);
}

void RewardPanel::OnSkip() {
    // Skipping coins reports 0, but skipping an item still reports its index, so callers must test
    // the flag first: item 4 gives (false, 4).
    Answer(false, _mode == Modes::Coins ? 0 : Index);
}

}  // namespace game
