/*
 * Plays the level-completed panel one frame at a time, mostly by invoking the buttons a player
 * would tap. Begin notes the wallet; Step then goes through the lid choice, the wait for the
 * result and the result view, and after that reacts to whichever view the panel's switcher shows.
 * Once the panel has exited, Step stores the score, the stars and the change in the wallet. Begin
 * has to run before each level end, since Step otherwise finds the phase still at Exited and
 * returns true at once.
 */
#include "game/tools/LevelEndBot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/MysteryBox.h"
#include "game/economy/MysteryBoxSlot.h"
#include "game/economy/RewardPanel.h"
#include "game/levels/Level.h"
#include "game/levels/Levels.h"
#include "game/services/ServicesConfig.h"
#include "game/services/sdk/AdVideoCard.h"
#include "game/ui/ChallengeUnlockedView.h"
#include "game/ui/ChooseLidController.h"
#include "game/ui/PanelLevelCompleted.h"
#include "game/ui/PanelManager.h"
#include "game/ui/UIPager.h"
#include "game/ui/UISwitcher.h"

namespace game {

namespace {

// Null counts as not usable, so callers can pass on a button that may be absent.
bool Usable(const engine::Button* b) {
    return b && b->gameObject()->activeInHierarchy() && b->interactable();
}

// A tap: only on a button a player could press.
bool Press(engine::Button* b) {
    if (!Usable(b)) return false;
    b->onClick.Invoke();
    return true;
}

bool VideosFill() {
    return ServicesConfig::Current().ads == "fill";
}

}  // namespace

// The panel is looked up anew for each step instead of being kept, so no pointer to it is held
// across a scene change.
PanelLevelCompleted* LevelEndBot::Panel() const {
    if (!PanelManager::HasInstance()) return nullptr;
    engine::GameObject* go = PanelManager::Instance()->findPanel("Panel-LevelCompleted");
    return go ? go->GetComponent<PanelLevelCompleted>() : nullptr;
}

void LevelEndBot::Begin() {
    phase_ = Phase::Lid;
    waitUntil_ = -1;
    result_ = nlohmann::json::object();
    const CoinsManager* wallet = CoinsManager::Instance();
    coinsAtStart_ = wallet ? wallet->Coins() : 0;
    diamondsAtStart_ = wallet ? wallet->Diamonds() : 0;
}

// True while the wait is running. The first call sets the deadline, and the call that finds it
// passed clears it, so the next call starts a new wait: 0.5 s begun at 10.0 gives true until 10.5,
// then false once. All phases share the one deadline, so a wait still pending when Result hands
// over to Chain runs to its old end in place of the half second.
bool LevelEndBot::Wait(float seconds) {
    if (waitUntil_ < 0) waitUntil_ = engine::Time::unscaledTime() + seconds;
    if (engine::Time::unscaledTime() < waitUntil_) return true;
    waitUntil_ = -1;
    return false;
}

// Returns true as long as a card exists, even if its close button cannot be pressed yet; Press
// then does nothing and a later frame tries again.
bool LevelEndBot::WatchVideo() {
    auto* card = engine::FindObjectOfType<AdVideoCard>();
    if (!card) return false;
    Press(card->buttonClose.get());
    return true;
}

nlohmann::json LevelEndBot::Result() const {
    return result_;
}

bool LevelEndBot::Step() {
    if (phase_ == Phase::Exited) return true;
    PanelLevelCompleted* panel = Panel();
    if (!panel || !panel->gameObject()->activeInHierarchy()) return false;
    if (WatchVideo()) return false;
    if (panel->hasExited()) {
        // The wallet is compared only after the exit, so that rewards paid in the views after the
        // result count too.
        const CoinsManager* wallet = CoinsManager::Instance();
        result_["true_score"] = panel->GetTrueScoreAsRatio();
        result_["stars"] = panel->GetStars();
        result_["coins"] = (wallet ? wallet->Coins() : 0) - coinsAtStart_;
        result_["diamonds"] = (wallet ? wallet->Diamonds() : 0) - diamondsAtStart_;
        phase_ = Phase::Exited;
        return true;
    }
    UISwitcher* views = panel->switcher.get();
    const int view = views ? views->value : -1;
    switch (phase_) {
        case Phase::Lid: {
            auto* lids = panel->pagerCaps ? panel->pagerCaps->GetComponent<ChooseLidController>() : nullptr;
            const Levels* levels = Levels::Instance();
            // Wait stands last in the test, so its second starts only once the lids and the levels
            // are there.
            if (!lids || lids->lidsIndices.empty() || !levels || Wait(1.0f)) return false;
            const Level& level = levels->Level();
            const int page = lids->PageOf(level.lead);
            if (page >= 0 && lids->pager && lids->pager->selected != page) lids->pager->SetValue(page, true);
            // A colour outside the button list, or one without an image, is passed over and the
            // panel's current colour stays.
            if (level.color >= 0 && level.color < static_cast<int>(lids->colorButtonImages.size()) &&
                lids->colorButtonImages[static_cast<std::size_t>(level.color)])
                Press(lids->colorButtonImages[static_cast<std::size_t>(level.color)]
                          ->GetComponent<engine::Button>());
            // The phase moves on only if Done could be pressed; otherwise the whole lid step is
            // repeated after another second.
            if (Press(panel->buttonDone.get())) phase_ = Phase::WaitResult;
            return false;
        }
        case Phase::WaitResult:
            if (panel->resultShown()) phase_ = Phase::Result;
            return false;
        case Phase::Result:
            // Leaving the switch here lets the chain code below handle the new view in the same
            // frame. Until the view changes, the bot stays in this phase and presses again after
            // each wait.
            if (view != 1) {
                phase_ = Phase::Chain;
                break;
            }
            if (Wait(2.5f)) return false;  // let the meter fill, as a player would watch it
            if (VideosFill() && Usable(panel->buttonDouble.get()))
                Press(panel->buttonDouble.get());
            else
                Press(panel->buttonContinue.get());
            return false;
        case Phase::Chain:
            break;
        case Phase::Exited:
            return true;
    }
    if (Wait(0.5f)) return false;
    if (view == 1) {
        Press(panel->buttonContinue.get());  // a video that did not pay leaves the result view up
    } else if (view == 2) {
        if (auto* reward = views->GetView<RewardPanel>(2)) Press(reward->buttonUnlock.get());
    } else if (view == 3) {
        auto* box = views->GetView<MysteryBox>(3);
        if (!box) return false;
        int opening = 0;  // opened, not yet showing what they held
        // A slot counts as still opening when it is marked opened but its own switcher is at 0.
        for (std::size_t i = 0; i < box->slots.size(); ++i)
            if (box->SlotOpennedStates[i] && box->slots[i] && box->slots[i]->switcher &&
                box->slots[i]->switcher->value == 0)
                ++opening;
        // Keys are spent first, one slot per step. With none left, the bot waits for boxes still
        // opening, then goes for another key by video if it can, and claims only when none of
        // these applies.
        if (box->KeysLeft > 0) {
            for (std::size_t i = 0; i < box->slots.size(); ++i)
                if (!box->SlotOpennedStates[i]) {
                    box->slots[i]->OnUnlock();
                    break;
                }
        } else if (opening > 0) {
            return false;  // wait for the opened boxes to pay
        } else if (VideosFill() && box->CanGetKeys() && Usable(box->buttonGet1Key.get())) {
            Press(box->buttonGet1Key.get());
        } else {
            Press(box->buttonClaim.get());
        }
    } else if (view == 4) {
        if (auto* challenge = views->GetView<ChallengeUnlockedView>(4))
            Press(challenge->buttonContinue.get());
    }
    return false;
}

}  // namespace game
