/*
 * Plays a level to its end in the game scene and checks the panel that follows: the score it works
 * out, the lid choice, the result display, and the payment and progress on leaving. The helpers
 * must run in order: Start loads a level, Finish completes it and finds the panel, ChooseLid picks
 * a lid and colour, and Done opens the result; those after Finish use the panel it stored. Coins,
 * progress and unlocked items outlast a single level, so tests that play several in a row reset
 * stored state in between. The last test drives RewardPanel alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/platform/Vibration.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Settings.h"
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
#include "game/ui/StarSprite.h"
#include "game/ui/UILevelCompleteMeter.h"
#include "game/ui/UILevelCompleteStars.h"
#include "game/ui/UIOrderCompleteMid.h"
#include "game/ui/UIPager.h"
#include "game/ui/UISwitcher.h"
#include "game/ui/YouGotAnimation.h"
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
        // Unlocks the level's own lid, so the right answer can be chosen even when a test has just
        // reset the unlocked items.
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
        // A lid's page is its place among the lids on offer, not its index. PageOf is negative for
        // a lid that is not offered, and that must not reach the pager.
        ASSERT_GE(lids->PageOf(lid), 0);
        lids->pager->SetValue(lids->PageOf(lid), true);
        lids->ChangeColor(color);
    }
    void Done() {
        panel->buttonDone->onClick.Invoke();
        StepSeconds(2.5f);
        ASSERT_TRUE(panel->resultShown());
    }
    // 1 is the result, 2 the reward panel, 3 the mystery box and 4 the unlocked challenge, as the
    // GetView calls below use them.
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
    // The true score is 0.8 of the match plus 0.1 for the right lid and 0.1 for the right colour:
    // a match of 0.6 with both right gives 0.48 + 0.2 = 0.68. In these cases 1.0 and 0.9 earn
    // three stars, 0.8 two, 0.68 one and 0.4 none.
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
    // An exact comparison, unlike the tolerant float check above: a full score must not end up a
    // rounding step below 1.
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
    // Exactly the chosen icon and colour carry the mark, from before the first touch on.
    auto marked = [](const std::vector<engine::Ref<engine::GameObject>>& marks) {
        std::vector<int> on;
        for (std::size_t i = 0; i < marks.size(); ++i)
            if (marks[i]->activeSelf()) on.push_back(static_cast<int>(i));
        return on;
    };
    EXPECT_EQ(marked(lids->iconMarks), std::vector<int>{0});
    EXPECT_EQ(marked(lids->colorMarks), std::vector<int>{0});
    ChooseLid(1, 2);
    EXPECT_EQ(panel->selectedCapIndex, 1);
    EXPECT_EQ(panel->selectedColorIndex, 2);
    // Icon marks are indexed by page and colour marks by colour. Comparing the whole list also
    // proves that the earlier mark went out.
    EXPECT_EQ(marked(lids->iconMarks), std::vector<int>{lids->PageOf(1)});
    EXPECT_EQ(marked(lids->colorMarks), std::vector<int>{2});
}

TEST_F(LevelCompletedTest, ResultShowsCoinsAndTheVideoTriplesThemPaidOnce) {
    Start(0);
    ASSERT_TRUE(Finish(1.0f));
    StepFrames(2);
    ChooseLid(1, 0);  // wrong colour: 0.9
    Done();
    EXPECT_EQ(View(), 1);
    // A full score is worth 10 coins, so 0.9 pays 9 and the video offer is 3 * 9 = 27.
    EXPECT_EQ(panel->textYouGot->text(), "+9");
    EXPECT_EQ(panel->textTriple->text(), "+27");
    EXPECT_EQ(Levels::Records().Find(0)->maxScore, 3);
    // The network reports the reward, then the close.
    panel->RewardedVideo_Success();
    // The close arrives through the same method as a refusal. After a reward it must not pay the
    // base amount on top, 27 + 9 = 36, or advance the level a second time.
    panel->RewardedVideo_Failed();
    StepFrames(2);
    EXPECT_EQ(Coins(), 27) << "the tripled amount replaces the base one";
    EXPECT_EQ(Levels::AbsoluteLevelIndex(), 1);
    EXPECT_FALSE(panel->buttonContinue->interactable());
    // Called directly, past the disabled button: once the panel has been left, a further continue
    // changes nothing.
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
    // Counted after the lid choice, so commits made during the setup do not matter and the
    // difference belongs to the level end alone.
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
    // `absolute` picks the chain: from level 0 continue leaves at once, while 1 leads to the
    // reward panel, 4 to the mystery box and 8 to the unlocked challenge.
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
             // A full score gives 10 coins and the video makes that 30, so 20 come on top of
             // coinsToGive().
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
             // The first press decides; the other button, pressed in the same frame, must not
             // advance the level again.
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
        // The cases share one fixture, so stored values and their copies in memory both have to be
        // put back: DeleteAll clears PlayerPrefs, while the records and unlocked items are reset
        // on their own.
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
        // Coins start at 0 after DeleteAll, so their balance is what was paid; for diamonds the
        // earlier balance is taken off. Both are summed so that a box's winnings count in either
        // currency. In the video case the sum has to lie between 10 + 20 = 30 and 30 + 18 = 48.
        const int paid = PlayerPrefs::GetInt("_coins") + PlayerPrefs::GetInt("_diamonds") - diamonds;
        EXPECT_GE(paid, coins + c.extraCoins);
        EXPECT_LE(paid, coins + c.extraCoins + 18) << "at most one box's winnings besides";
        StepSeconds(2.0f);  // the scene change
        EXPECT_EQ(Levels::AbsoluteLevelIndex(), c.absolute + 1);
    }
}

// The result view as it plays out: the meter and the star row light the stars earned, the
// swoosh follows them, and the coins fly to the wallet's counter without being paid yet.
TEST_F(LevelCompletedTest, TheResultRevealsItsStarsSwooshAndCoins) {
    CoinsManager::Instance()->AddCoins(7);
    Start(0);
    ASSERT_TRUE(Finish(1.0f));
    StepFrames(2);
    ChooseLid(1, 0);
    panel->selectedCapIndex = 0;  // wrong lid and colour: 0.8, two stars
    panel->buttonDone->onClick.Invoke();
    // Shorter than the 2.5 s of Done, because the wallet counter has to be read before the first
    // coin lands.
    StepSeconds(2.3f);
    ASSERT_TRUE(panel->resultShown());
    EXPECT_EQ(panel->textYouGot->text(), "+8");
    auto* reveal = panel->textYouGot->GetComponentInParent<YouGotAnimation>();
    ASSERT_NE(reveal, nullptr);
    ASSERT_NE(reveal->coinsTextOther, nullptr);
    EXPECT_EQ(reveal->coinsTextOther->value, 7) << "the wallet as it is";
    StepSeconds(2.5f);
    EXPECT_EQ(reveal->coinsTextOther->value, 15);
    EXPECT_EQ(Coins(), 7) << "paid on leaving, not by the reveal";

    EXPECT_EQ(panel->meter->starsPopped(), 2);
    int lit = 0;
    for (auto& star : panel->levelCompleteStars->stars) lit += StarSprite::IsLit(star.get());
    EXPECT_EQ(lit, 2);
    EXPECT_FALSE(StarSprite::IsLit(panel->levelCompleteStars->stars[2].get()));

    auto* mid = panel->switcher->views[1]->GetComponent<UIOrderCompleteMid>();
    ASSERT_NE(mid, nullptr);
    EXPECT_EQ(mid->audioSrcSwoosh2->clip, mid->clipWin);
    // The view's entrance swooshes each time the view shows.
    mid->audioSrcSwoosh->clip =
        engine::AudioClip::Create("swoosh", 8000, 1, std::vector<std::int16_t>(4000, 0));
    // Stopped first, so isPlaying() answers only for the SetView that follows. The clip lasts 4000
    // / 8000 = 0.5 s, so it would still be running two frames after its start.
    mid->audioSrcSwoosh->Stop();
    panel->switcher->SetView(1);
    StepFrames(2);
    EXPECT_FALSE(mid->audioSrcSwoosh->isPlaying()) << "only as it comes in";
    // SetView on a view that is already showing is no entrance; hiding the view first makes the
    // next call one.
    panel->switcher->views[1]->SetActive(false);
    panel->switcher->SetView(1);
    StepFrames(2);
    EXPECT_TRUE(mid->audioSrcSwoosh->isPlaying());
    struct Case {
        float match;
        bool win;
    };
    // With lid and colour both wrong the true scores are 0.4, 0.56, 0.76 and 0.8, so the change
    // from the lost to the win clip lies between 0.56 and 0.76.
    for (const Case c : {Case{0.5f, false}, Case{0.7f, false}, Case{0.95f, true}, Case{1.0f, true}}) {
        panel->SetScore(c.match);  // the lid stays wrong: 0.8 of the match
        mid->Play();
        StepSeconds(0.3f);
        EXPECT_EQ(mid->audioSrcSwoosh2->clip, c.win ? mid->clipWin : mid->clipLost) << c.match;
    }
}

// Stars side by side must read as separate stars at any screen size (the layout scales evenly).
TEST_F(LevelCompletedTest, TheResultsStarsNeitherTouchNorOverlap) {
    Start(0);
    ASSERT_TRUE(Finish(1.0f));
    StepFrames(2);
    Done();
    auto apart = [](engine::Image* a, engine::Image* b) {
        const auto ca = static_cast<engine::RectTransform*>(a->transform())->GetWorldCorners();
        const auto cb = static_cast<engine::RectTransform*>(b->transform())->GetWorldCorners();
        // Corner 0 is the bottom left, 1 the top left and 2 the top right. Two boxes are apart if
        // one ends before the other begins on either axis; the strict comparison counts a shared
        // edge as touching.
        return ca[2].x < cb[0].x || cb[2].x < ca[0].x || ca[1].y < cb[0].y || cb[1].y < ca[0].y;
    };
    for (auto* row : {&panel->meter->stars, &panel->levelCompleteStars->stars}) {
        ASSERT_EQ(row->size(), 3u);
        for (std::size_t i = 0; i + 1 < row->size(); ++i)
            EXPECT_TRUE(apart((*row)[i].get(), (*row)[i + 1].get())) << i;
    }
}

TEST_F(LevelCompletedTest, TheRewardPanelVibratesWhenShownIfThePlayerAllowsIt) {
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        PlayerPrefs::DeleteAll();
        ItemsManager::Instance()->unlockables = {};
        ItemsManager::Unlockables::GetDefaultUnlockables(ItemsManager::Instance()->unlockables);
        Start(1);  // the second jar is offered
        ASSERT_TRUE(Finish(1.0f));
        StepFrames(2);
        Done();
        // The reward panel comes up within the press below, with no frame stepped, so the setting
        // has to be in place before it.
        Settings::Instance().vibration = allowed;
        const int before = engine::Vibration::count();
        panel->buttonContinue->onClick.Invoke();
        ASSERT_EQ(View(), 2);
        EXPECT_EQ(engine::Vibration::count() - before, allowed ? 1 : 0);
    }
}

TEST(RewardPanelAnswers, ReportTheAmountOrTheItem) {
    RewardPanel panel;
    std::vector<std::pair<bool, int>> answers;
    auto record = [&](bool taken, int value) { answers.emplace_back(taken, value); };
    // Skipping an amount reports 0, while skipping an item still reports which item it was, here
    // 3; `taken` tells a refusal from an acceptance.
    panel.Init(40, record)->OnSkip();
    panel.Init(40, record)->OnUnlock();
    panel.Init(ItemType::Jar, 3, record)->OnSkip();
    panel.Init(ItemType::Jar, 3, record)->OnUnlock();
    panel.OnUnlock();  // answered already
    EXPECT_EQ(answers, (std::vector<std::pair<bool, int>>{{false, 0}, {true, 40}, {false, 3}, {true, 3}}));
}

}  // namespace
