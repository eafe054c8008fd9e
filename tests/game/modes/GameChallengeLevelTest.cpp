// The challenge controller's judging, margins, end and pins on real shipped puzzles; candies
// are reported to it directly, as the jars would.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/gameplay/Candy.h"
#include "game/levels/Levels.h"
#include "game/modes/ChallengeLevel.h"
#include "game/modes/ChallengePin.h"
#include "game/ui/PanelManager.h"
#include "tests/support/ChallengeTest.h"

namespace {

using game::GameChallengeLevel;

// 03 is an order level (entity 0 then entity 1, one jar); 02 sorts entity k into jar k.
constexpr int kOrder = 2;
// Both constants are positions counted from 0, one less than the number in the file name.
constexpr int kSorting = 1;

// Reports candies by hand, so the judging is tested without waiting for physics. The won and lost
// flags come from the base fixture.
class GameChallengeLevelTest : public test::ChallengeTest {
protected:
    // The id carries the entity number, which is what the controller judges a candy by.
    game::Candy* CandyOf(int entity) {
        auto* c = engine::GameObject::Create("candy")->AddComponent<game::Candy>();
        c->id = entity;
        return c;
    }
    /// Reports one candy of each entity listed, into `jar`.
    void Land(GameChallengeLevel* g, const std::vector<int>& entities, int jar = 0) {
        for (int e : entities) g->OnCandyFound(CandyOf(e), jar);
    }
    static std::vector<int> Run(int entity, int n) {
        return std::vector<int>(static_cast<std::size_t>(n), entity);
    }
    // A title that finds no panel counts as not shown.
    bool PanelShown(const char* title) {
        engine::GameObject* p = game::PanelManager::Instance()->findPanel(title);
        return p && p->activeInHierarchy();
    }
};

TEST_F(GameChallengeLevelTest, OrderLevelsWantEachKindInTurn) {
    struct Case {
        const char* what;
        std::vector<std::vector<int>> runs;
        bool won, lost;
    };
    // Thirty-five candies are needed, so 18 and 17 complete the level exactly. Thirty-five of A
    // alone reach the same count but fail, because B had no turn.
    const Case cases[] = {
        {"A then B completes", {Run(0, 18), Run(1, 17)}, true, false},
        {"B first fails at once", {Run(1, 1)}, false, true},
        {"A, B, A fails at the second A", {Run(0, 5), Run(1, 5), Run(0, 1)}, false, true},
        {"only A until the count fails", {Run(0, 35)}, false, true},
    };
    for (const Case& c : cases) {
        // The flags stay set from the case before unless they are cleared, and each case also
        // loads a new level.
        won = lost = false;
        GameChallengeLevel* g = Load(kOrder);
        ASSERT_EQ(g->CandiesRequired(), 35) << c.what;
        for (const auto& run : c.runs) Land(g, run);
        // The verdict falls with the last candy reported, whereas the result and its panel follow
        // after a short delay.
        EXPECT_TRUE(g->didFinishCurrentLevel == (c.won || c.lost)) << c.what;
        StepSeconds(1.2f);
        EXPECT_EQ(won, c.won) << c.what;
        EXPECT_EQ(lost, c.lost) << c.what;
        EXPECT_EQ(PanelShown("Panel-LevelCompleted"), c.won) << c.what;
        EXPECT_EQ(PanelShown("Panel-LevelFailed"), c.lost) << c.what;
    }
}

TEST_F(GameChallengeLevelTest, SortingFailsOnTheWrongJarEvenForTheLastCandy) {
    GameChallengeLevel* g = Load(kSorting);
    ASSERT_TRUE(g->isSortingType());
    Land(g, Run(0, 35), 0);
    Land(g, Run(1, 34), 1);
    EXPECT_FALSE(g->didFinishCurrentLevel);
    // After 35 and 34 correct candies, the seventieth goes into the wrong jar. It would complete
    // the count, so this checks that the jar is judged before the win.
    Land(g, {1}, 0);
    StepSeconds(1.2f);
    EXPECT_TRUE(lost);
    EXPECT_FALSE(won);
    // Candies after the end change nothing.
    const int counted = g->candiesActual();
    Land(g, {1}, 1);
    EXPECT_EQ(g->candiesActual(), counted);
}

TEST_F(GameChallengeLevelTest, TheFillPassedOnIsTheFormulasAtTheLastCandy) {
    GameChallengeLevel* g = Load(kSorting);
    // Below absolute level 6 a jar is full at 93 % of its 35: 32.55 candies.
    Land(g, Run(0, 33), 0);
    // 33 candies exceed 32.55, so the first jar counts as full and the second as empty; the mean
    // of 1 and 0 is 0.5.
    EXPECT_FLOAT_EQ(g->lastFill(), 0.5f);
    // The first jar is already full, so these two add to the count needed for the end but cannot
    // lift its share above 1.
    Land(g, Run(0, 2), 0);
    Land(g, Run(1, 35), 1);
    EXPECT_FLOAT_EQ(g->lastFill(), 1.0f);
    StepSeconds(1.2f);
    EXPECT_TRUE(won);
    // A second end does nothing.
    g->FailLevel();
    StepSeconds(1.2f);
    EXPECT_FALSE(lost);
}

TEST_F(GameChallengeLevelTest, MarginsFollowTheAbsoluteLevelIndex) {
    struct Case {
        int absolute;
        float margin;
    };
    // 5 and 6 lie on either side of a step in the margins; 20 and 51 sample the later ones.
    for (const Case c : {Case{5, 0.93f}, Case{6, 0.95f}, Case{20, 0.975f}, Case{51, 0.995f}}) {
        // Set before loading, so the controller starts with this index.
        game::Levels::SetAbsoluteLevelIndex(c.absolute);
        EXPECT_FLOAT_EQ(Load(kOrder)->errorMargin(), c.margin) << c.absolute;
    }
}

TEST_F(GameChallengeLevelTest, PinsStopAtTheirLimits) {
    GameChallengeLevel* g = Load(kOrder);
    game::ChallengePin* pin = g->GetSpawnedLevel()->pins[0].get();
    // Far more than the pin can travel, so the slide has to stop at the limit. The move back is
    // twice as long, to pass the lower limit from wherever the pin stands.
    pin->SlideRel(100);
    EXPECT_FLOAT_EQ(pin->slider->localPosition().x, pin->maxSlide);
    pin->SlideRel(-200);
    EXPECT_FLOAT_EQ(pin->slider->localPosition().x, pin->minSlide);
    // Crossed limits: the lower one wins.
    pin->minSlide = 1;
    pin->maxSlide = 0.5f;
    // A slide by nothing still applies the limits, which shows how the crossed pair is resolved.
    pin->SlideRel(0);
    EXPECT_FLOAT_EQ(pin->slider->localPosition().x, 1.0f);
}

TEST_F(GameChallengeLevelTest, AStoredIndexOutsideTheListStartsTheFirstLevel) {
    for (int stored : {-1, 999}) {
        GameChallengeLevel* g = Load(stored);
        EXPECT_EQ(g->currentLevelIndex(), 0) << stored;
        // Candies having spawned shows that a level was really built, not merely that the index
        // was reset.
        EXPECT_GT(g->candiesSpawned(), 0) << stored;
    }
}

}  // namespace
