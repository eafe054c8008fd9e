/*
 * Shows one challenge level as a slot and reports taps on it. The state number is also the index
 * of the switcher view, so each state has its own button. OnEnable connects those buttons, and
 * each press passes through Call to the callback given to InitWithState.
 */
#include "game/modes/ChallengeLevelSlot.h"

#include <fmt/format.h>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/UISwitcher.h"

namespace game {

// `levelNumber` counts from 0, so 7 is shown as "8", while the required level is printed as given.
void ChallengeLevelSlot::InitWithState(int state, int levelNumber, int requiredLevelNumber,
                                       std::function<void(int, int)> callback) {
    _callback = std::move(callback);
    _levelNumber = levelNumber;
    _state = state;
    if (switcher) switcher->SetView(state, true);
    if (textLevelNumber) textLevelNumber->SetText(fmt::format("{0}", levelNumber + 1));
    if (textLevelNumberRequired)
        textLevelNumberRequired->SetText(fmt::format("LEVEL {0}", requiredLevelNumber));
}

void ChallengeLevelSlot::OnEnable() {
    if (!switcher) return;
    engine::Ref<ChallengeLevelSlot> self(this);
    // The order must follow the STATE constants, because the loop uses the position as the view
    // index.
    void (ChallengeLevelSlot::*handlers[])() = {&ChallengeLevelSlot::OnButtonReplay,
                                                &ChallengeLevelSlot::OnButtonPlay,
                                                &ChallengeLevelSlot::OnButtonUnlock};
    for (int v = 0; v < 3; ++v)
        if (auto* button = switcher->GetView<engine::Button>(v)) {
            auto handler = handlers[v];
            // Registered under `this`, so OnDisable can remove it and enabling again does not add
            // a second listener.
            button->onClick.AddListener(this, [self, handler] {
                if (self) (self.get()->*handler)();
            });
        }
}

void ChallengeLevelSlot::OnDisable() {
    if (!switcher) return;
    for (int v = 0; v < 3; ++v)
        if (auto* button = switcher->GetView<engine::Button>(v)) button->onClick.RemoveListener(this);
}

// The callback is read at the press, so buttons may be connected before InitWithState runs; until
// then a press does nothing.
void ChallengeLevelSlot::Call(int state) {
    if (_callback) _callback(_levelNumber, state);
}

void ChallengeLevelSlot::OnButtonReplay() {
    Call(STATE_PLAYED);
}
void ChallengeLevelSlot::OnButtonPlay() {
    Call(STATE_UNLOCKED);
}
void ChallengeLevelSlot::OnButtonUnlock() {
    Call(STATE_LOCKED);
}

}  // namespace game
