/*
 * Runs the end of a level from lid choice to exit. Opening the panel takes the level's data and
 * shows view 0; Done plays the bottle comparison, opens a store batch, works out stars and coins
 * and records the level. Continue then pays and walks a chain of offers (jar, lid, podium box,
 * challenge), where each step either shows a view and waits for its callback or falls through to
 * the next. Menu leaves without the remaining offers. The flags _doneStarted, _resultShown,
 * _chainStarted and _exited keep steps in order and stop repeats, and the batch closes in
 * LateUpdate after an exit, or when the panel is disabled or destroyed.
 */
#include "game/ui/PanelLevelCompleted.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/core/Game.h"
#include "game/core/GameEvents.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/CoinsText.h"
#include "game/economy/MysteryBox.h"
#include "game/economy/RewardPanel.h"
#include "game/gameplay/BottleController.h"
#include "game/gameplay/JarDefinition.h"
#include "game/gameplay/JarReferenceImage2.h"
#include "game/gameplay/JarsManager.h"
#include "game/levels/ChallengeLevels.h"
#include "game/levels/ItemsManager.h"
#include "game/levels/Level.h"
#include "game/levels/LevelName.h"
#include "game/levels/LevelSet.h"
#include "game/levels/Levels.h"
#include "game/services/AdManager.h"
#include "game/services/Bgm.h"
#include "game/services/Sfx.h"
#include "game/ui/BFStar.h"
#include "game/ui/ChallengeUnlockedView.h"
#include "game/ui/ChooseLidController.h"
#include "game/ui/UILevelCompleteMeter.h"
#include "game/ui/UILevelCompleteStars.h"
#include "game/ui/UISwitcher.h"
#include "game/ui/YouGotAnimation.h"

namespace game {

void PanelLevelCompleted::Awake() {
    engine::Ref<PanelLevelCompleted> self(this);
    // Buttons left empty in the scene are skipped. The listener copies self and fn, because wire's
    // own parameters are gone by the time of a click, and tests self again on each click.
    auto wire = [&](engine::Ref<engine::Button>& b, void (PanelLevelCompleted::*fn)()) {
        if (b)
            b->onClick.AddListener(this, [self, fn] {
                if (self) (self.get()->*fn)();
            });
    };
    wire(buttonContinue, &PanelLevelCompleted::OnContinue);
    wire(buttonMenu, &PanelLevelCompleted::OnMenu);
    wire(buttonDouble, &PanelLevelCompleted::OnDouble);
    wire(buttonDone, &PanelLevelCompleted::clickButtonDone);
}

// Takes the level indices once, so the record written after the lid choice uses the values from
// the opening.
void PanelLevelCompleted::OnEnable() {
    engine::Log::Info("PLC ON");
    if (auto* hub = GameEvents::Instance()) {
        hub->onLidColorChanged.AddListener(this, &PanelLevelCompleted::OnLidColorChanged);
        hub->onLidModelChanged.AddListener(this, &PanelLevelCompleted::OnLidModelChanged);
        _subscribed = true;
    }
    Levels* levels = Levels::Instance();
    const LevelSet* set = Levels::ActiveLevelSet();
    // Level() is asked for only when the active set has levels. Otherwise level stays null, and
    // the code below must allow for that: no lid bonus is given and the lid chooser gets no level.
    level = levels && set && !set->levels.empty() ? &levels->Level() : nullptr;
    ThisLevelIndex = Levels::LevelIndex();
    ThisAbsoluteLevelIndex = Levels::AbsoluteLevelIndex();
    if (levelName) levelName->SetLevel(ThisAbsoluteLevelIndex);
    if (jarReferenceImage) jarReferenceImage->SetLevelIndex(ThisLevelIndex);
    if (switcher) switcher->SetView(0);
    Bgm::Stop();
    Sfx::Play(SfxID::LevelCompleted);
    // Bottle and picture start fully transparent; clickButtonDoneCo fades them in after the lid
    // choice.
    if (canvasGroupJar) canvasGroupJar->SetAlpha(0);
    if (canvasGroupJarTexture) canvasGroupJarTexture->SetAlpha(0);
    if (jarReferenceImage && jarReferenceImage->levelImage) {
        auto picture = jarReferenceImage->levelImage->texture();
        if (imageMatch) imageMatch->SetTexture(picture);
        // The comparison lays the same picture over the bottle.
        if (canvasGroupJarTexture)
            if (auto* over = canvasGroupJarTexture->GetComponent<engine::RawImage>())
                over->SetTexture(picture);
    }
    if (pagerCaps && level)
        if (auto* lids = pagerCaps->GetComponent<ChooseLidController>()) lids->SetLevel(*level);
}

// Covers a panel that closes without a regular exit. The coins are paid before Commit so that they
// land in the same transaction as the record. Before the result is shown there are no coins and no
// batch, and both calls do nothing.
void PanelLevelCompleted::OnDisable() {
    if (_subscribed && GameEvents::HasInstance()) {
        auto* hub = GameEvents::Instance();
        hub->onLidColorChanged.RemoveListener(this, &PanelLevelCompleted::OnLidColorChanged);
        hub->onLidModelChanged.RemoveListener(this, &PanelLevelCompleted::OnLidModelChanged);
    }
    _subscribed = false;
    PayPendingCoins();
    Commit();
}

void PanelLevelCompleted::OnDestroy() {
    Commit();
}

// The exits only set _exited and leave the commit to this method, so code still running after an
// exit call in the same step can add its writes to the batch.
void PanelLevelCompleted::LateUpdate() {
    // The exit's step has stored everything it changes by now (the box counters come after
    // the advance): commit the lot together.
    if (_exited) Commit();
}

// The bottle's match counts for 80% and a right lid colour and a right lid model for 10% each. A
// match of 0.5 gives 0.4 alone, 0.5 with one of them right and 0.6 with both. With a null level
// only the match part counts.
float PanelLevelCompleted::GetTrueScoreAsRatio() const {
    // Each lid bonus is (1 - 0.8) / 2 in single precision; with both and a perfect bottle the
    // sum is exactly 1.
    const float bonus = (1.0f - TRUE_SCORE_AMOUNT) / 2.0f;
    float r = (level && selectedColorIndex == level->color ? bonus : 0.0f) + TRUE_SCORE_AMOUNT * _lastScore;
    if (level && selectedCapIndex == level->lead) r += bonus;
    return r;
}

// Stars come from the true ratio with its lid bonuses, not from the raw match, so they are settled
// only once the lid choice is final.
int PanelLevelCompleted::GetStars() const {
    return CoinsManager::GetStarsFromRatio(GetTrueScoreAsRatio());
}

// The full amount, not yet scaled by the score; callers multiply it by the true ratio. Without a
// wallet it is 0, and then nothing is shown as earned or paid.
int PanelLevelCompleted::GetBaseReward() const {
    const CoinsManager* wallet = CoinsManager::Instance();
    return wallet ? wallet->GetBaseLevelCompletedReward(level) : 0;
}

int PanelLevelCompleted::GetDoubleReward() const {
    const CoinsManager* wallet = CoinsManager::Instance();
    return wallet ? wallet->GetDoubleLevelCompletedReward(level) : 0;
}

void PanelLevelCompleted::clickButtonDone() {
    if (_doneStarted) return;  // a second press would record and pay the level twice
    // Set before the routine starts and not cleared anywhere in the class, so Done works once per
    // panel object.
    _doneStarted = true;
    if (buttonDone) buttonDone->SetInteractable(false);
    StartCoroutine(clickButtonDoneCo());
}

engine::Routine PanelLevelCompleted::clickButtonDoneCo() {
    if (animatorLidChoice) animatorLidChoice->SetTrigger("exit");
    co_await engine::WaitForSeconds(0.25f);
    // Looked up after the wait and used up before the next co_await, so no raw pointer is held
    // across frames.
    Game* game = Game::HasInstance() ? Game::Instance() : nullptr;
    if (game && game->jarsMgr && game->jarsMgr->jarRef) {
        BottleController* bottle = game->jarsMgr->jarRef.get();
        bottle->ShowLeadModel(selectedCapIndex, selectedColorIndex);
        if (JarDefinition* def = bottle->GetJarDef())
            if (def->animatorLead) def->animatorLead->gameObject()->SetActive(true);
    }
    if (pagerCaps)
        if (auto* lids = pagerCaps->GetComponent<ChooseLidController>()) lids->Hide();
    // Not awaited, so the picture shrinks while the fades below run. It starts to appear after
    // about 0.25 s, at a scale near 1.075, and is settled at 1.0 before the fade-out.
    StartCoroutine(ScaleCGFromToCO(canvasGroupJarTexture, 1.1f, 1.0f, 1.0f));
    co_await FadeCGFromToCO(canvasGroupJar, 0, 1, 0.25f);
    co_await FadeCGFromToCO(canvasGroupJarTexture, 0, 1, 0.25f);
    co_await engine::WaitForSeconds(1.0f);
    if (conferttiPs) conferttiPs->SetActive(true);
    if (canvasGroupTitle) canvasGroupTitle->SetAlpha(0);
    co_await FadeCGFromToCO(canvasGroupJarTexture, 1, 0, 0.25f);
    co_await FadeCGFromToCO(canvasGroupJar, 1, 0, 0.25f);
    // Activation comes first, so an object listed in both lists ends up inactive.
    for (auto& go : objectsToActivate)
        if (go) go->SetActive(true);
    for (auto& go : objectsToDeactivate)
        if (go) go->SetActive(false);
    if (switcher) switcher->SetView(1);

    // From here on every store write of the level end waits for the exit's single commit.
    _batch = std::make_unique<engine::PlayerPrefs::Batch>();
    // No co_await follows from here on: coins, stars, record and _resultShown are all set in one
    // step, and no button press can fall in between.
    const float r = GetTrueScoreAsRatio();
    // The ratio scales the full reward: with a base of 50 and a ratio of 0.6, 30 coins are
    // pending.
    _coinsToGive = engine::Mathf::RoundToInt(r * static_cast<float>(GetBaseReward()));
    if (textYouGot) {
        textYouGot->SetText(CoinsText::FormatAmount("+{0}", _coinsToGive));
        // The coins fly to the wallet's counter; they are paid when the player goes on.
        if (auto* reveal = textYouGot->GetComponentInParent<YouGotAnimation>())
            reveal->StartAnimation(_coinsToGive);
    }
    // Same formula as in RewardedVideo_Success, so the amount on the label is the amount the video
    // pays.
    if (textTriple)
        textTriple->SetText(CoinsText::FormatAmount(
            "+{0}", engine::Mathf::RoundToInt(r * static_cast<float>(GetDoubleReward()))));
    if (meter) {
        meter->value = r;
        meter->Play();
    }
    if (levelCompleteStars) {
        levelCompleteStars->value = GetStars();
        levelCompleteStars->Play();
    }
    const int absolute = Levels::AbsoluteLevelIndex();
    if (bfstar) bfstar->SetStartsFrom(absolute, absolute + 1);
    Levels::Records().MarkLevel(ThisLevelIndex, ThisAbsoluteLevelIndex, GetStars());
    // Set last, as it opens Continue, Menu and Double, which ignore presses until then.
    _resultShown = true;
}

// The reference is taken by value so the routine keeps its own copy while suspended, and it is
// tested every frame because the object may go away meanwhile. An empty reference ends the routine
// at once, without waiting out t.
engine::Routine PanelLevelCompleted::ScaleCGFromToCO(engine::Ref<engine::CanvasGroup> cg, float from,
                                                     float to, float t) {
    for (float e = 0; e < t && cg; e += engine::Time::deltaTime()) {
        cg->transform()->SetLocalScale(
            glm::vec3(engine::Mathf::Lerp(from, to, engine::Mathf::Clamp01(e / t))));
        co_await engine::NextFrame{};
    }
    // The loop stops at the first frame past t, short of the target, so the end value is set
    // exactly here. With t at 0 the loop is skipped, nothing is divided by t, and the target
    // applies directly.
    if (cg) cg->transform()->SetLocalScale(glm::vec3(to));
}

// Works like ScaleCGFromToCO, on the alpha: 0 to 1 over 0.25 s stands at 0.4 after 0.1 s. Callers
// await it to play fades one after another.
engine::Routine PanelLevelCompleted::FadeCGFromToCO(engine::Ref<engine::CanvasGroup> cg, float from, float to,
                                                    float t) {
    for (float e = 0; e < t && cg; e += engine::Time::deltaTime()) {
        cg->SetAlpha(engine::Mathf::Lerp(from, to, engine::Mathf::Clamp01(e / t)));
        co_await engine::NextFrame{};
    }
    if (cg) cg->SetAlpha(to);
}

void PanelLevelCompleted::SetButtonsInteractable(bool on) {
    if (buttonContinue) buttonContinue->SetInteractable(on);
    if (buttonMenu) buttonMenu->SetInteractable(on);
}

// Clearing the amount makes repeated calls harmless, so Continue, Menu and OnDisable can each call
// it and the coins are still paid once. Without a wallet the amount stays pending for a later
// call.
void PanelLevelCompleted::PayPendingCoins() {
    if (_coinsToGive <= 0 || !CoinsManager::HasInstance()) return;
    CoinsManager::Instance()->AddCoins(_coinsToGive);
    _coinsToGive = 0;
}

void PanelLevelCompleted::Commit() {
    // Destroying the batch is what ends the transaction. Resetting an empty pointer does nothing,
    // so the callers need not know whether another has committed already.
    _batch.reset();
}

void PanelLevelCompleted::OnDouble() {
    if (!_resultShown || _chainStarted || _exited) return;
    // Hidden before the video starts and not shown again here, so the offer is made once, even if
    // the video fails.
    if (buttonDouble) buttonDouble->gameObject()->SetActive(false);
    RewardedVideo_Click();
}

void PanelLevelCompleted::RewardedVideo_Click() {
    // Continue and Menu are locked while the video runs, since either would pay the single amount
    // and move on before the answer comes.
    SetButtonsInteractable(false);
    AdManager::ShowRewardedAdTo(this, &PanelLevelCompleted::RewardedVideo_Success,
                                &PanelLevelCompleted::RewardedVideo_Failed, AdManager::RV_GAME_DOUBLE_COINS);
}

void PanelLevelCompleted::RewardedVideo_Success() {
    if (_chainStarted || _exited) return;
    // Replaces the pending amount instead of adding to it: with a ratio of 0.6 and a video reward
    // of 150, 90 coins are paid in place of the single amount. After a failed video the single
    // amount is still pending.
    _coinsToGive = engine::Mathf::RoundToInt(GetTrueScoreAsRatio() * static_cast<float>(GetDoubleReward()));
    SetButtonsInteractable(true);
    OnContinue();
}

void PanelLevelCompleted::RewardedVideo_Failed() {
    // The network also reports a close after a reward: the chain then runs already.
    if (_chainStarted || _exited) return;
    SetButtonsInteractable(true);
}

void PanelLevelCompleted::OnContinue() {
    // The chain starts once: a second Continue would advance the progression twice.
    if (!_resultShown || _chainStarted || _exited) return;
    engine::Log::Info("OnContinue");
    _chainStarted = true;
    if (buttonContinue) buttonContinue->SetInteractable(false);
    PayPendingCoins();
    Check2ndJarReward();
}

// Does not test _chainStarted, so the menu can also be taken in the middle of the chain. Coins
// paid by Continue are already cleared by then, and late answers from the reward views stop at
// _exited.
void PanelLevelCompleted::OnMenu() {
    if (!_resultShown || _exited) return;
    PayPendingCoins();
    MoveToMenu();
}

// On true, index names the item, or is -1 with showWithCurrencyInstead set when a currency box
// takes its place. On false both outputs are reset to -1 and false, so callers never read stale
// values.
bool PanelLevelCompleted::HasItemToUnlock(ItemType type, int& index, bool& showWithCurrencyInstead) {
    const std::string name = ItemTypeName(type);
    engine::Log::Info("Has Item [{0}] to Unlock", name);
    const int absolute = Levels::AbsoluteLevelIndex();
    ItemsManager* items = ItemsManager::Instance();
    if (type == ItemType::Jar && items) {
        if (absolute == LEVEL_INDEX_UNLOCK_2ND_JAR &&
            !items->unlockables.GetItemUnlocked(ItemType::Jar, JAR_INDEX_TO_UNLOCK_AS_2ND_JAR, false)) {
            index = JAR_INDEX_TO_UNLOCK_AS_2ND_JAR;
            showWithCurrencyInstead = false;
            engine::Log::Info("Has Item [{0}] to Unlock Found<{1}>", name, index);
            return true;
        }
    } else if (type == ItemType::Podium && items) {
        // Holds at absolute indices 4, 9, 14 and so on. The lower bound also keeps out -1, whose
        // remainder would be 0.
        if (absolute >= 1 && (absolute + 1) % LEVELS_REQUIRED_FOR_NEW_PODIUM == 0) {
            const LevelSet* set = Levels::ActiveLevelSet();
            const int count = set ? set->GetItemsCount(ItemType::Podium) : 0;
            // Picks the locked podium with the lowest index: with 0 and 1 unlocked, it offers 2.
            // With no active set the count is 0 and the currency box is offered.
            for (int i = 0; i < count; ++i) {
                if (items->IsUnlocked(ItemType::Podium, i)) continue;
                index = i;
                showWithCurrencyInstead = false;
                engine::Log::Info("Has Item [{0}] to Unlock Found<{1}>", name, index);
                return true;
            }
            index = -1;
            showWithCurrencyInstead = true;
            engine::Log::Info("Has Item [{0}] to Unlock Not Found<{1}>", name, "True");
            return true;
        }
        const CoinsManager* wallet = CoinsManager::Instance();
        engine::Log::Info("Has Item [{0}] to Unlock In Progress <{1}>", name,
                          wallet ? wallet->Diamonds() : 0);
    }
    index = -1;
    showWithCurrencyInstead = false;
    return false;
}

// First step of the chain. With nothing to offer, or no reward panel in view 2, it goes straight
// on to the next step, so a missing view cannot stall the exit. A panel found implies a switcher,
// hence the unchecked use of it below.
void PanelLevelCompleted::Check2ndJarReward() {
    engine::Log::Info("Check2ndJarReward");
    int index = -1;
    bool currency = false;
    RewardPanel* panel = switcher ? switcher->GetView<RewardPanel>(2) : nullptr;
    if (!HasItemToUnlock(ItemType::Jar, index, currency) || !panel) {
        CheckLidsReward();
        return;
    }
    engine::Ref<PanelLevelCompleted> self(this);
    panel->Init(ItemType::Jar, index, [self](bool did, int i) {
        if (self) self->OnJarRewardResult(did, i);
    });
    switcher->SetView(2);
    panel->Show(false);
}

void PanelLevelCompleted::OnJarRewardResult(bool didUnlock, int index) {
    if (_exited) return;
    engine::Log::Info("OnJarRewardResult");
    if (switcher) switcher->SetView(-1);
    if (didUnlock) {
        // Unlocked before the event is raised, so that listeners asking for the item's state find
        // it already changed. A declined jar skips both, and the chain goes on either way.
        if (ItemsManager* items = ItemsManager::Instance()) items->Unlock(ItemType::Jar, index);
        if (GameEvents::HasInstance()) GameEvents::Instance()->onItemUnlocked.Invoke(ItemType::Jar, index);
    }
    CheckLidsReward();
}

void PanelLevelCompleted::CheckLidsReward() {
    engine::Log::Info("CheckLidsReward");
    int index = -1;
    bool currency = false;
    RewardPanel* panel = switcher ? switcher->GetView<RewardPanel>(2) : nullptr;
    if (!HasItemToUnlock(ItemType::Lead, index, currency) || !panel) {
        CheckPodiumReward();
        return;
    }
    engine::Ref<PanelLevelCompleted> self(this);
    panel->Init(ItemType::Lead, index, [self](bool did, int i) {
        if (self) self->OnLidRewardResult(did, i);
    });
    switcher->SetView(2);
    panel->Show(true);
}

// Accepting the lid only starts a video; the unlock waits for its reward callback. A refusal, or
// no ad manager, moves on without unlocking.
void PanelLevelCompleted::OnLidRewardResult(bool didUnlock, int index) {
    if (_exited) return;
    if (switcher) switcher->SetView(-1);
    engine::Ref<PanelLevelCompleted> self(this);
    AdManager* ads = didUnlock ? AdManager::Instance() : nullptr;
    if (!ads) {
        CheckPodiumReward();
        return;
    }
    // One answer only: the network reports a close after the reward too.
    auto answered = std::make_shared<bool>(false);
    ads->ShowRewardedAd(
        [self, index, answered] {
            if (!self || *answered) return;
            *answered = true;
            if (ItemsManager* items = ItemsManager::Instance()) items->Unlock(ItemType::Lead, index);
            if (GameEvents::HasInstance())
                GameEvents::Instance()->onItemUnlocked.Invoke(ItemType::Lead, index);
            self->CheckPodiumReward();
        },
        [self, answered] {
            if (!self || *answered) return;
            *answered = true;
            self->CheckPodiumReward();
        },
        AdManager::RV_GAME_CLAIM_LID);
}

void PanelLevelCompleted::CheckPodiumReward() {
    int index = -1;
    bool currency = false;
    MysteryBox* box = switcher ? switcher->GetView<MysteryBox>(3) : nullptr;
    if (!HasItemToUnlock(ItemType::Podium, index, currency) || !box) {
        CheckChallengeReward();
        return;
    }
    engine::Ref<PanelLevelCompleted> self(this);
    auto claimed = [self] {
        if (self) self->OnMysteryBoxClaimed();
    };
    // In the currency case index is -1, so that call takes only an amount; the other call names
    // the podium to unlock.
    if (currency)
        box->Init(CoinsManager::GetCoinsInsteadOfPodiums(), claimed);
    else
        box->Init(CoinsManager::GetDiamondsInsteadOfPodiums(), ItemType::Podium, index, claimed);
    switcher->SetView(3);
}

void PanelLevelCompleted::OnMysteryBoxClaimed() {
    if (_exited) return;
    engine::Log::Info("OnMysteryBoxClaimed");
    if (switcher) switcher->SetView(-1);
    // This may already run the exit, before the two counters below are written. They still join
    // the same transaction because the commit waits for LateUpdate.
    CheckChallengeReward();
    Levels::SetLevelsAfterMysteryBox(0);
    CoinsManager::SetMysteryBoxLevel(CoinsManager::MysteryBoxLevel() + 1);
}

void PanelLevelCompleted::CheckChallengeReward() {
    engine::Log::Info("CheckChallengeReward");
    const int a = Levels::AbsoluteLevelIndex();
    ChallengeUnlockedView* view = switcher ? switcher->GetView<ChallengeUnlockedView>(4) : nullptr;
    // Compares the challenge count at this level with the count one level on. With 2 now and 3
    // next the unlock is shown; with 2 and 2 the panel moves to the next level.
    if (ChallengeLevels::GetChallengeLevelsCountAtAbsoluteLevelIndex(a) >=
            ChallengeLevels::GetChallengeLevelsCountAtAbsoluteLevelIndex(a + 1) ||
        !view) {
        MoveToNextLevel();
        return;
    }
    engine::Ref<PanelLevelCompleted> self(this);
    view->Init(
        [self] {
            if (self) self->OnChallengeStart();
        },
        [self] {
            if (self) self->OnChallengeContinue();
        });
    switcher->SetView(4);
}

void PanelLevelCompleted::OnChallengeContinue() {
    if (_exited) return;
    engine::Log::Info("OnChallengeContinue");
    MoveToNextLevel();
}

void PanelLevelCompleted::OnChallengeStart() {
    if (_exited) return;
    _exited = true;
    // The advance must come before the count is read, since the new challenge is counted only from
    // the next level on. If the count rises from 2 to 3, the new challenge has index 2.
    if (Levels* levels = Levels::Instance()) levels->AdvanceLevel();
    const int idx =
        ChallengeLevels::GetChallengeLevelsCountAtAbsoluteLevelIndex(Levels::AbsoluteLevelIndex()) - 1;
    if (switcher) switcher->SetView(-1);
    if (Game::HasInstance()) Game::Instance()->MoveToNextChallengeLevel(idx);
}

void PanelLevelCompleted::MoveToNextLevel() {
    if (_exited) return;
    // Set before anything else, so a repeated or nested call returns above. It also counts as an
    // exit when there is no Game, and LateUpdate still commits.
    _exited = true;
    if (switcher) switcher->SetView(-1);
    engine::Log::Info("MoveToNextLevel");
    if (Game::HasInstance()) Game::Instance()->MoveToNextLevel();
}

void PanelLevelCompleted::MoveToNextChallengeLevel(int idx) {
    if (_exited) return;
    _exited = true;
    if (switcher) switcher->SetView(-1);
    if (Game::HasInstance()) Game::Instance()->MoveToNextChallengeLevel(idx);
}

void PanelLevelCompleted::MoveToMenu() {
    if (_exited) return;
    _exited = true;
    // Advances here, before the scene change is asked for, so that the advance joins the batch
    // with the coins OnMenu has just paid.
    if (Levels* levels = Levels::Instance()) levels->AdvanceLevel();
    if (Game::HasInstance()) Game::Instance()->MoveToMainMenu();
}

}  // namespace game
