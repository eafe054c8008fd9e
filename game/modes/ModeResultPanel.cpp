/*
 * Runs the steps common to the result panels: wiring the buttons, the opening and the video offer.
 * Derived panels supply the payment and the exits through TakeVideoReward, OnContinue and OnMenu,
 * and call Open with their own amounts.
 */
#include "game/modes/ModeResultPanel.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/AdManager.h"
#include "game/services/Bgm.h"
#include "game/services/Sfx.h"
#include "game/ui/UISwitcher.h"

namespace game {

void ModeResultPanel::Awake() {
    engine::Ref<ModeResultPanel> self(this);
    if (buttonContinue)
        buttonContinue->onClick.AddListener(this, [self] {
            if (self) self->OnContinue();
        });
    if (buttonMenu)
        buttonMenu->onClick.AddListener(this, [self] {
            if (self) self->OnMenu();
        });
    if (buttonDouble)
        buttonDouble->onClick.AddListener(this, [self] {
            if (self) self->OnDouble();
        });
}

// Only displays the amounts, nothing is paid here: 30 and 60 show as "+30" and "+60".
void ModeResultPanel::Open(int earned, int offered) {
    if (switcher) switcher->SetView(0, true);
    Bgm::Stop();
    Sfx::Play(Sfx::SfxID::LevelCompleted);
    if (conferttiPs) conferttiPs->SetActive(true);
    if (textYouGot) textYouGot->SetText(fmt::format("+{0}", earned));
    if (textTriple) textTriple->SetText(fmt::format("+{0}", offered));
}

void ModeResultPanel::OnDouble() {
    if (buttonDouble) buttonDouble->gameObject()->SetActive(false);
    RewardedVideo_Click();
}

void ModeResultPanel::RewardedVideo_Click() {
    // Locked before the request, since either callback unlocks the exits again and must come last.
    SetExitsInteractable(false);
    AdManager::ShowRewardedAdTo(this, &ModeResultPanel::RewardedVideo_Success,
                                &ModeResultPanel::RewardedVideo_Failed, VideoType());
}

void ModeResultPanel::RewardedVideo_Success() {
    // The reward must be taken before OnContinue, so that the panel leaves with the raised amount.
    TakeVideoReward();
    SetExitsInteractable(true);
    OnContinue();
}

// The amount stays as it was and the double button stays hidden.
void ModeResultPanel::RewardedVideo_Failed() {
    SetExitsInteractable(true);
}

void ModeResultPanel::SetExitsInteractable(bool interactable) {
    if (buttonContinue) buttonContinue->SetInteractable(interactable);
    if (buttonMenu) buttonMenu->SetInteractable(interactable);
}

}  // namespace game
