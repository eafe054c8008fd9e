// The challenge select screen, the challenge result panels and the bonus level's count and
// pay, on the real scenes.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/SceneManager.h"
#include "game/economy/CoinsManager.h"
#include "game/gameplay/Candy.h"
#include "game/levels/ChallengeLevels.h"
#include "game/levels/Levels.h"
#include "game/modes/BonusLevelJar.h"
#include "game/modes/ChallengeLevelSelect.h"
#include "game/modes/ChallengeLevelSlot.h"
#include "game/modes/GameBonusLevel.h"
#include "game/modes/PaneChallengeLevelCompleted.h"
#include "game/modes/PanelBonusLevelCompleted.h"
#include "game/ui/PanelManager.h"
#include "game/ui/UIDotsPager.h"
#include "tests/support/ChallengeTest.h"

namespace {

using game::ChallengeLevels;
using game::ChallengeLevelSlot;

class ChallengeScreensTest : public test::ChallengeTest {
protected:
    // The level index must be set before the load, because the slots take their state from it as
    // the screen opens. Tests call this again after changing progress instead of expecting an open
    // screen to update. The result is null if the scene has no select component.
    game::ChallengeLevelSelect* OpenSelect(int absolute) {
        game::Levels::SetAbsoluteLevelIndex(absolute);
        engine::SceneManager::LoadSceneNow(game::SceneIndex::ChallengeSelect);
        StepFrames(2);
        return engine::FindObjectOfType<game::ChallengeLevelSelect>();
    }
    // Looks a slot up by its zero-based level number, so Slot(0) is the one labelled "1". It
    // returns null when no slot has that number, and the tests use the result unchecked, so i must
    // be a slot the screen really builds.
    ChallengeLevelSlot* Slot(int i) {
        engine::GameObject* go = nullptr;
        for (auto* s : engine::FindObjectsOfType<ChallengeLevelSlot>())
            if (s->levelNumber() == i) go = s->gameObject();
        return go ? go->GetComponent<ChallengeLevelSlot>() : nullptr;
    }
    // Both balances come from the stored preferences, with 0 for an absent key. Tests compare a
    // balance before and after an action, so they need no known starting amount.
    int Diamonds() { return engine::PlayerPrefs::GetInt(game::CoinsManager::DIAMONDS_KEY, 0); }
    int Coins() { return engine::PlayerPrefs::GetInt(game::CoinsManager::COINS_KEY, 0); }
};

TEST_F(ChallengeScreensTest, SlotsOpenOneEveryFiveLevelsFromLevelNine) {
    // Slot i opens once the absolute index reaches 9 + 5 * i. Index 8 is one short of the first
    // threshold, so even slot 0 is locked.
    auto* select = OpenSelect(8);
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->pages(), 1);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(Slot(i)->state(), ChallengeLevelSlot::STATE_LOCKED) << i;
    EXPECT_EQ(Slot(0)->textLevelNumberRequired->text(), "LEVEL 9");
    EXPECT_EQ(Slot(0)->textLevelNumber->text(), "1");
    Slot(0)->OnButtonUnlock();
    EXPECT_EQ(select->animatorItemInfoText->text(), "Complete Level 9 To Unlock");

    ChallengeLevels::MarkLevelComplete(0);
    // 14 is exactly the threshold of slot 1 (9 + 5 * 1), while slot 2 needs 19. Slot 0 shows as
    // played rather than unlocked because of the completion mark set just before.
    OpenSelect(14);
    EXPECT_EQ(Slot(0)->state(), ChallengeLevelSlot::STATE_PLAYED);
    EXPECT_EQ(Slot(1)->state(), ChallengeLevelSlot::STATE_UNLOCKED);
    EXPECT_EQ(Slot(2)->state(), ChallengeLevelSlot::STATE_LOCKED);
}

TEST_F(ChallengeScreensTest, TwelveOpenLevelsMakeASecondPageAndTheLastLevelPicksThePage) {
    // The last level has to be set before the screen opens, since that is when the page is picked:
    // 13 gives the second page, and -1, meaning no last level, gives the first.
    ChallengeLevels::SetLevelIndex(13);
    // The index is 64, the threshold of slot 11, so slots 0 to 11 are open. Slot 12 needs 69 and
    // stays locked although its page already exists.
    auto* select = OpenSelect(9 + 5 * 11);  // twelve open
    EXPECT_EQ(select->pages(), 2);
    EXPECT_EQ(select->pager->selected, 1);
    EXPECT_EQ(Slot(12)->state(), ChallengeLevelSlot::STATE_LOCKED);
    ChallengeLevels::SetLevelIndex(-1);
    EXPECT_EQ(OpenSelect(9 + 5 * 11)->pager->selected, 0);
}

TEST_F(ChallengeScreensTest, ASwipeTurnsThePageAndTheDotsFollowWithoutStartingALevel) {
    auto* select = OpenSelect(9 + 5 * 11);
    ASSERT_EQ(select->pages(), 2);
    // A negative dx drags to the left and brings the next page; a positive one goes back.
    auto swipe = [&](int slot, float dx) {
        Swipe(*dynamic_cast<engine::RectTransform*>(Slot(slot)->transform()), dx, 30);
    };
    swipe(4, -450);
    EXPECT_EQ(select->pager->selected, 1);
    EXPECT_EQ(select->scrollRect->currentPage(), 1);
    // The second page is showing now, so the drag back has to begin on one of its slots; slot 4
    // belongs to the first page.
    swipe(16, 450);
    EXPECT_EQ(select->pager->selected, 0);
    // Two checks are needed: this one rules out a load still under way, the next a load that has
    // already replaced the scene.
    EXPECT_FALSE(game::SceneManager::Loading()) << "a swipe over a slot starts nothing";
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), game::SceneIndex::ChallengeSelect);
}

TEST_F(ChallengeScreensTest, SlotsBeyondTheListStayLocked) {
    OpenSelect(2000);  // far more levels open than there are puzzles
    // Levels count from zero, so the puzzle count is also the index of the first slot without a
    // puzzle. That slot stays locked however high the player's level is.
    const int count = static_cast<int>(puzzles().size());
    EXPECT_EQ(game::ChallengeLevelSelect::AvailableLevels(), count);
    EXPECT_EQ(Slot(count)->state(), ChallengeLevelSlot::STATE_LOCKED);
}

TEST_F(ChallengeScreensTest, TheCompletedPanelPaysHalfOnAReplayAndContinueRecordsTheLevel) {
    for (bool replay : {false, true}) {
        game::GameChallengeLevel* g = Load(3);
        // The mark has to be there before the panel is shown, so that the reward is worked out as
        // a replay.
        if (replay) ChallengeLevels::MarkLevelComplete(3);
        engine::GameObject* go = game::PanelManager::Instance()->findPanel("Panel-LevelCompleted");
        auto* panel = go->GetComponent<game::PaneChallengeLevelCompleted>();
        panel->SetScore(1.0f);
        game::PanelManager::Instance()->showPanel("Panel-LevelCompleted");
        StepFrames(1);
        const int base = panel->GetBaseReward();
        // At full score the base reward is only known to lie from 25 to 49, so the expected
        // payment is derived from the value the panel reports: a base of 30 pays 30 the first time
        // and 15 on a replay.
        ASSERT_GE(base, 25);
        ASSERT_LT(base, 50);
        const int expected = replay ? engine::Mathf::RoundToInt(0.5f * static_cast<float>(base)) : base;
        EXPECT_EQ(panel->diamondsToGive(), expected) << replay;
        EXPECT_EQ(panel->textYouGot->text(), "+" + std::to_string(expected));
        const int before = Diamonds();
        panel->OnContinue();
        EXPECT_EQ(Diamonds() - before, expected);
        EXPECT_TRUE(ChallengeLevels::DidCompleteLevel(3));
        EXPECT_EQ(ChallengeLevels::LevelIndex(), 4);
        (void)g;
        // Puts the progress back for the second pass. Otherwise the index would already be 4 and
        // the check after Continue could pass without Continue having moved it.
        ChallengeLevels::SetLevelIndex(3);
        engine::PlayerPrefs::DeleteKey("_challengeLastLevelDone_3");
    }
}

TEST_F(ChallengeScreensTest, MenuPaysButLeavesTheLevelUnplayed) {
    Load(5);
    auto* panel = game::PanelManager::Instance()
                      ->findPanel("Panel-LevelCompleted")
                      ->GetComponent<game::PaneChallengeLevelCompleted>();
    panel->SetScore(0.5f);
    game::PanelManager::Instance()->showPanel("Panel-LevelCompleted");
    StepFrames(1);
    // On a first play the reward scales with the score: a base of 40 at score 0.5 pays 20.
    const int expected = engine::Mathf::RoundToInt(0.5f * static_cast<float>(panel->GetBaseReward()));
    const int before = Diamonds();
    panel->OnMenu();
    EXPECT_EQ(Diamonds() - before, expected);
    // Only Continue records the level; leaving through the menu pays the diamonds and leaves no
    // mark.
    EXPECT_FALSE(ChallengeLevels::DidCompleteLevel(5));
}

TEST_F(ChallengeScreensTest, TheBonusLevelEndsAtItsCapacityAndPaysItsFillOnce) {
    engine::SceneManager::LoadSceneNow(game::SceneIndex::Bonus);
    StepFrames(3);
    game::GameBonusLevel* bonus = game::GameBonusLevel::Instance();
    ASSERT_NE(bonus, nullptr);
    const int capacity = bonus->GetTotalCandies();
    // One candy is enough for the whole count, because the level counts calls and not distinct
    // candies.
    auto* coin = engine::GameObject::Create("coin")->AddComponent<game::Candy>();
    // Stops one short of the capacity to pin the exact limit: with a capacity of 50, call 49 must
    // leave the level running and call 50 must end it.
    for (int i = 0; i < capacity - 1; ++i) bonus->OnCandyFound(coin, 0);
    EXPECT_FALSE(bonus->didFinishCurrentLevel);
    bonus->OnCandyFound(coin, 0);
    EXPECT_TRUE(bonus->didFinishCurrentLevel);
    EXPECT_FLOAT_EQ(bonus->lastFill(), 1.0f);
    StepSeconds(2.0f);
    engine::GameObject* go = game::PanelManager::Instance()->findPanel("Panel-LevelCompleted");
    ASSERT_TRUE(go->activeInHierarchy());
    auto* panel = go->GetComponent<game::PanelBonusLevelCompleted>();
    const int base = game::CoinsManager::Instance()->GetBonusBaseLevelCompletedReward();
    EXPECT_EQ(panel->coinsToGive(), base);
    // A late coin still counts but opens no second panel.
    bonus->OnCandyFound(coin, 0);
    // Read after the late coin, so the difference below holds only what Continue pays.
    const int before = Coins();
    game::Levels::SetAbsoluteLevelIndex(7);
    panel->OnContinue();
    EXPECT_EQ(Coins() - before, base);
    EXPECT_EQ(game::Levels::LastBonusLevelIndex(), 7);
    // The balance before is not read again, so a second payment would show here as twice the base.
    panel->OnContinue();
    EXPECT_EQ(Coins() - before, base);
}

}  // namespace
