/*
 * Plays levels by feeding candies straight to the game controller and records what the event hub
 * reports. Listen hooks a Recorder to the hub once a level is set up; the tests then pour candies
 * or press a key, let time pass for the end of the level and compare events, counters and the
 * score on the panel.
 */
#include "engine/input/Input.h"
#include "game/gameplay/Candy.h"
#include "game/ui/PanelLevelCompleted.h"
#include "game/ui/PanelManager.h"
#include "tests/support/PlayFieldTest.h"

using namespace engine;
using namespace game;

namespace {

struct Recorder {
    std::vector<float> matches;
    std::vector<std::pair<int, float>> fills;
    int completed = 0;
    void Match(float m) { matches.push_back(m); }
    void Fill(int kind, float fill) { fills.emplace_back(kind, fill); }
    void Completed(int) { ++completed; }
};

class GameControllerTest : public test::PlayFieldTest {
protected:
    void Listen() {
        auto* hub = GameEvents::Instance();
        hub->onCandiesChanged.AddListener(&rec, &Recorder::Match);
        hub->onCandyAmountChanged.AddListener(&rec, &Recorder::Fill);
        hub->onLevelCompleted.AddListener(&rec, &Recorder::Completed);
    }
    void TearDown() override {
        // The hub holds pointers to rec, which dies with the fixture, so they are removed before
        // the base class clears up. The check avoids asking for a hub that is already gone.
        if (GameEvents::HasInstance()) {
            auto* hub = GameEvents::Instance();
            hub->onCandiesChanged.RemoveListener(&rec);
            hub->onCandyAmountChanged.RemoveListener(&rec);
            hub->onLevelCompleted.RemoveListener(&rec);
        }
        PlayFieldTest::TearDown();
    }
    // Gives -1 while the panel is missing or hidden, a value that cannot be mistaken for the
    // scores expected here.
    float ShownScore() {
        GameObject* panel = PanelManager::Instance()->findPanel("Panel-LevelCompleted");
        return panel && panel->activeInHierarchy() ? panel->GetComponent<PanelLevelCompleted>()->score()
                                                   : -1.0f;
    }
    Recorder rec;
};

TEST_F(GameControllerTest, MarginFollowsTheAbsoluteLevel) {
    // Pairs sit on the edges of the steps: index 5 still has 0.07, 6 already has 0.05.
    const std::pair<int, float> table[] = {{0, 0.07f},  {5, 0.07f},   {6, 0.05f},  {10, 0.05f}, {11, 0.025f},
                                           {21, 0.02f}, {31, 0.015f}, {41, 0.01f}, {50, 0.01f}, {51, 0.005f}};
    for (auto [index, x] : table) EXPECT_FLOAT_EQ(Game::GetErrorMarginByLevelIndex(index), x) << index;
    // Set before Play, so that the level starts with the margin of index 6: 1 - 0.05 = 0.95.
    Levels::SetAbsoluteLevelIndex(6);
    Play(MakeLevel({0, 1}));
    EXPECT_FLOAT_EQ(game->errorMargin(), 0.95f);
    EXPECT_EQ(game->GetTotalCandies(), kCapacity);
}

TEST_F(GameControllerTest, OneKindPouredToTheBrimGivesHalfTheMatchOfTwoEvenKinds) {
    Levels::SetAbsoluteLevelIndex(5);  // margin 0.93: 46.5 candies fill a 0.5 share of 100
    Play(MakeLevel({0, 1}));
    Listen();
    for (int i = 0; i < 46; ++i) game->OnCandyFound(MakeCandy(0), 0);
    // The last two fill entries belong to the two kinds; the one before last is for kind 0, the
    // only kind poured.
    EXPECT_LT(rec.fills[rec.fills.size() - 2].second, 1.0f);
    game->OnCandyFound(MakeCandy(0), 0);
    EXPECT_FLOAT_EQ(rec.fills[rec.fills.size() - 2].second, 1.0f) << "47 candies fill the kind";
    // One kind is full and the other empty, so the match is (1 + 0) / 2.
    EXPECT_FLOAT_EQ(rec.matches.back(), 0.5f);
    // The remaining 53 candies bring the jar to its capacity of 100, which ends the level although
    // the match stays at one half.
    for (int i = 47; i < kCapacity; ++i) game->OnCandyFound(MakeCandy(0), 0);
    EXPECT_TRUE(game->didFinishCurrentLevel);
    // The completed event and the panel come with a delay after the finish.
    StepSeconds(2.0f);
    EXPECT_EQ(rec.completed, 1);
    EXPECT_FLOAT_EQ(ShownScore(), 0.5f);

    // Candies still landing after the end are counted and matched, and end nothing again.
    const std::size_t before = rec.matches.size();
    game->OnCandyFound(MakeCandy(1), 0);
    EXPECT_EQ(game->GetActualCandies(), kCapacity + 1);
    EXPECT_EQ(rec.matches.size(), before + 1);
    StepSeconds(2.0f);
    EXPECT_EQ(rec.completed, 1);
}

TEST_F(GameControllerTest, F1EndsWithAPerfectMatchAndASecondFinishIsIgnored) {
    Play(MakeLevel({0, 1, 2}));
    Listen();
    Input::InjectKey("f1", true);
    StepFrames(1);
    Input::InjectKey("f1", false);
    EXPECT_TRUE(game->didFinishCurrentLevel);
    EXPECT_TRUE(ring->isFinished());
    // Comes before any time has passed, so the 0.25 would show on the panel if it replaced the
    // first result.
    game->FinishLevel(true, 0.25f);
    StepSeconds(2.5f);
    EXPECT_EQ(rec.completed, 1);
    EXPECT_FLOAT_EQ(ShownScore(), 1.0f);
}

}  // namespace
