#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/MysteryBox.h"
#include "game/economy/MysteryBoxSlot.h"
#include "game/economy/RewardPanel.h"
#include "game/levels/ChallengeLevels.h"
#include "game/levels/ItemsManager.h"
#include "game/ui/ChallengeUnlockedView.h"
#include "game/ui/ChooseLidController.h"
#include "game/ui/PanelLevelCompleted.h"
#include "game/ui/PanelManager.h"
#include "game/ui/UIPager.h"
#include "game/ui/UISwitcher.h"
#include "tests/support/PlayFieldTest.h"

using namespace game;
using engine::PlayerPrefs;

namespace {

// The real game scene's level end on a small catalogue; the level's own lid is 1, colour 2.
class LevelCompletedTest : public test::PlayFieldTest {
public:
    void Start(int absolute) {
        Levels::SetAbsoluteLevelIndex(absolute);
        Play(MakeLevel({0, 1}, 0, 1, 2));
        ItemsManager::Instance()->Unlock(ItemType::Lead, 1);
    }
    // The bottle is full with `score`: the panel opens on the lid choice.
    PanelLevelCompleted* Finish(float score) {
        game->FinishLevel(true, score);
        StepSeconds(2.0f);
        engine::GameObject* go = PanelManager::Instance()->findPanel("Panel-LevelCompleted");
        panel = go && go->activeInHierarchy() ? go->GetComponent<PanelLevelCompleted>() : nullptr;
        return panel;
    }
    ChooseLidController* Lids() { return panel->pagerCaps->GetComponent<ChooseLidController>(); }
    void ChooseLid(int lid, int color) {
        ChooseLidController* lids = Lids();
        ASSERT_GE(lids->PageOf(lid), 0);
        lids->pager->SetValue(lids->PageOf(lid), true);
        lids->ChangeColor(color);
    }
    void Done() {
        panel->buttonDone->onClick.Invoke();
        StepSeconds(2.5f);
        ASSERT_TRUE(panel->resultShown());
    }
    int View() const { return panel->switcher->value; }
    void Step(float seconds) { StepSeconds(seconds); }
    static int Coins() { return PlayerPrefs::GetInt("_coins"); }

    PanelLevelCompleted* panel = nullptr;
};

TEST_F(LevelCompletedTest, TrueScoreWeighsTheBottleAndRewardsTheRightLid) {
    struct Case {
        float match;
        int lid, color;
        float trueScore;
        int stars;
    };
    Start(0);
    ASSERT_TRUE(Finish(1.0f));
    StepFrames(2);
    for (const Case& c : {Case{1.0f, 1, 2, 1.0f, 3}, Case{1.0f, 0, 0, 0.8f, 2}, Case{0.6f, 1, 2, 0.68f, 1},
                          Case{1.0f, 1, 0, 0.9f, 3}, Case{0.5f, 0, 0, 0.4f, 0}}) {
        panel->SetScore(c.match);
        panel->selectedCapIndex = c.lid;
        panel->selectedColorIndex = c.color;
        EXPECT_FLOAT_EQ(panel->GetTrueScoreAsRatio(), c.trueScore)
            << c.match << " " << c.lid << " " << c.color;
        EXPECT_EQ(panel->GetStars(), c.stars) << c.match << " " << c.lid << " " << c.color;
    }
    panel->SetScore(1.0f);
    panel->selectedCapIndex = 1;
    panel->selectedColorIndex = 2;
    EXPECT_EQ(panel->GetTrueScoreAsRatio(), 1.0f) << "exactly one";
}

TEST_F(LevelCompletedTest, TheLidOnOfferIncludesTheLevelsOwnAndAnnouncesPageAndColour) {
    for (int lid : {0, 2, 3}) ItemsManager::Instance()->Unlock(ItemType::Lead, lid);
    Start(0);
    ASSERT_TRUE(Finish(1.0f));
    StepFrames(2);
    ChooseLidController* lids = Lids();
    ASSERT_EQ(lids->lidsIndices.size(), 4u);  // every unlocked lid of four
    EXPECT_GE(lids->PageOf(1), 0);
    EXPECT_EQ(panel->selectedCapIndex, lids->lidsIndices[0]) << "page 0 is announced before any touch";
    EXPECT_EQ(panel->selectedColorIndex, 0);
    ChooseLid(1, 2);
    EXPECT_EQ(panel->selectedCapIndex, 1);
    EXPECT_EQ(panel->selectedColorIndex, 2);
}

TEST_F(LevelCompletedTest, ResultShowsCoinsAndTheVideoTriplesThemPaidOnce) {
    Start(0);
    ASSERT_TRUE(Finish(1.0f));
    StepFrames(2);
    ChooseLid(1, 0);  // wrong colour: 0.9
    Done();
    EXPECT_EQ(View(), 1);
    EXPECT_EQ(panel->textYouGot->text(), "+9");
    EXPECT_EQ(panel->textTriple->text(), "+27");
    EXPECT_EQ(Levels::Records().Find(0)->maxScore, 3);
    // The network reports the reward, then the close.
    panel->RewardedVideo_Success();
    panel->RewardedVideo_Failed();
    StepFrames(2);
    EXPECT_EQ(Coins(), 27) << "the tripled amount replaces the base one";
    EXPECT_EQ(Levels::AbsoluteLevelIndex(), 1);
    EXPECT_FALSE(panel->buttonContinue->interactable());
    panel->OnContinue();
    StepFrames(2);
    EXPECT_EQ(Coins(), 27);
    EXPECT_EQ(Levels::AbsoluteLevelIndex(), 1);
}

TEST_F(LevelCompletedTest, TheLevelEndIsStoredInOneCommit) {
    Start(0);
    ASSERT_TRUE(Finish(1.0f));
    StepFrames(2);
    ChooseLid(1, 2);
    const int before = PlayerPrefs::CommitCount();
    Done();
    panel->OnContinue();
    EXPECT_EQ(PlayerPrefs::CommitCount(), before) << "nothing of the level end is stored before its exit";
    StepFrames(1);
    EXPECT_EQ(PlayerPrefs::CommitCount(), before + 1);
    EXPECT_EQ(Coins(), 10);
    EXPECT_EQ(Levels::AbsoluteLevelIndex(), 1);
    ASSERT_NE(Levels::LevelsRecords::Load().Find(0), nullptr);
}

// Every way out of the panel, and two at once: the progression moves on exactly once and the
// coins are paid exactly once.
TEST_F(LevelCompletedTest, EveryExitAdvancesOnceAndPaysOnce) {
    struct Case {
        const char* name;
        int absolute;
        std::function<void(LevelCompletedTest&)> leave;
        int extraCoins;  // paid by the chain besides the level's coins
    };
    auto press = [](engine::Button* b) { b->onClick.Invoke(); };
    const std::vector<Case> cases{
        {"continue", 0, [&](LevelCompletedTest& t) { press(t.panel->buttonContinue.get()); }, 0},
        {"menu", 0, [&](LevelCompletedTest& t) { press(t.panel->buttonMenu.get()); }, 0},
        {"continue and menu in one frame", 0,
         [&](LevelCompletedTest& t) {
             press(t.panel->buttonContinue.get());
             press(t.panel->buttonMenu.get());
             t.panel->OnContinue();
         },
         0},
        {"video then continue", 0,
         [&](LevelCompletedTest& t) {
             t.panel->RewardedVideo_Success();
             t.panel->RewardedVideo_Failed();
             press(t.panel->buttonContinue.get());
         },
         20},
        {"second jar taken twice", 1,
         [&](LevelCompletedTest& t) {
             press(t.panel->buttonContinue.get());
             ASSERT_EQ(t.View(), 2);
             auto* reward = t.panel->switcher->GetView<RewardPanel>(2);
             press(reward->buttonUnlock.get());
             press(reward->buttonUnlock.get());
             EXPECT_TRUE(ItemsManager::Instance()->IsUnlocked(ItemType::Jar, 1));
         },
         0},
        {"mystery box claimed twice", 4,
         [&](LevelCompletedTest& t) {
             press(t.panel->buttonContinue.get());
             ASSERT_EQ(t.View(), 3);
             auto* box = t.panel->switcher->GetView<MysteryBox>(3);
             box->slots[0]->OnUnlock();
             t.Step(0.5f);
             press(box->buttonClaim.get());
             press(box->buttonClaim.get());
             EXPECT_EQ(CoinsManager::MysteryBoxLevel(), 1);
             EXPECT_EQ(Levels::LevelsAfterMysteryBox(), 0);
         },
         0},
        {"challenge: later", 8,
         [&](LevelCompletedTest& t) {
             press(t.panel->buttonContinue.get());
             ASSERT_EQ(t.View(), 4);
             auto* view = t.panel->switcher->GetView<ChallengeUnlockedView>(4);
             press(view->buttonContinue.get());
             press(view->buttonStartChallenge.get());
         },
         0},
        {"challenge: play", 8,
         [&](LevelCompletedTest& t) {
             press(t.panel->buttonContinue.get());
             ASSERT_EQ(t.View(), 4);
             auto* view = t.panel->switcher->GetView<ChallengeUnlockedView>(4);
             press(view->buttonStartChallenge.get());
             press(view->buttonStartChallenge.get());
             EXPECT_EQ(ChallengeLevels::LevelIndex(), 0);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        Levels::Records() = {};
        ItemsManager::Instance()->unlockables = {};
        ItemsManager::Unlockables::GetDefaultUnlockables(ItemsManager::Instance()->unlockables);
        Start(c.absolute);
        ASSERT_TRUE(Finish(1.0f));
        StepFrames(2);
        ChooseLid(1, 2);
        Done();
        const int coins = panel->coinsToGive();
        const int diamonds = CoinsManager::Instance()->Diamonds();
        c.leave(*this);
        StepFrames(2);
        EXPECT_TRUE(panel->hasExited());
        EXPECT_EQ(Levels::AbsoluteLevelIndex(), c.absolute + 1);
        const int paid = PlayerPrefs::GetInt("_coins") + PlayerPrefs::GetInt("_diamonds") - diamonds;
        EXPECT_GE(paid, coins + c.extraCoins);
        EXPECT_LE(paid, coins + c.extraCoins + 18) << "at most one box's winnings besides";
        StepSeconds(2.0f);  // the scene change
        EXPECT_EQ(Levels::AbsoluteLevelIndex(), c.absolute + 1);
    }
}

TEST(RewardPanelAnswers, ReportTheAmountOrTheItem) {
    RewardPanel panel;
    std::vector<std::pair<bool, int>> answers;
    auto record = [&](bool taken, int value) { answers.emplace_back(taken, value); };
    panel.Init(40, record)->OnSkip();
    panel.Init(40, record)->OnUnlock();
    panel.Init(ItemType::Jar, 3, record)->OnSkip();
    panel.Init(ItemType::Jar, 3, record)->OnUnlock();
    panel.OnUnlock();  // answered already
    EXPECT_EQ(answers, (std::vector<std::pair<bool, int>>{{false, 0}, {true, 40}, {false, 3}, {true, 3}}));
}

}  // namespace
