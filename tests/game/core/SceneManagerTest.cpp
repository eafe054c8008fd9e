/*
 * Checks the faded scene switch from start to end: LoadScene begins a load, stepped frames carry
 * an overlay's canvas group up to opaque and back to clear, and the active scene changes on the
 * way. The fixture puts each test in the main menu first. A load makes progress as frames are
 * stepped, so the tests read its state between steps.
 */
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/GameEvents.h"
#include "game/core/SceneManager.h"
#include "game/scenes/SceneIndex.h"
#include "tests/support/GameTest.h"

using namespace engine;
using game::SceneIndex;

namespace {

class SceneLoaderTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Two classes are called SceneManager here. The engine's swaps the scene at once; the
        // game's, reached through loader(), fades.
        engine::SceneManager::LoadSceneNow(SceneIndex::MainMenu);
        StepFrames(1);
    }
    game::SceneManager& loader() { return *game::SceneManager::Instance(); }
};

TEST_F(SceneLoaderTest, LoadsTheGameSceneBehindTheOverlayAndKeepsSurvivors) {
    auto* hub = game::GameEvents::Instance();
    GameObject* menuObject = SceneManager::GetActiveScene().roots().front().get();
    // The Ref turns false when its object is destroyed, whereas the raw pointer would be left
    // dangling after the load.
    Ref<GameObject> menuRef(menuObject);
    loader().LoadScene(SceneIndex::Game);
    auto& group = *loader().canvasGroup;
    EXPECT_TRUE(group.blocksRaycasts());
    EXPECT_TRUE(Log::Contains("Loading Scene With Index 1 ["));

    float lastAlpha = -1;
    bool sawOpaque = false, alwaysBlocking = true;
    int frames = 0;
    // The limit of 200 frames ends the loop if a load never finishes.
    while (game::SceneManager::Loading() && frames < 200) {
        StepFrames(1);
        ++frames;
        sawOpaque |= group.alpha() == 1.0f;
        // Alpha may not fall before the overlay is opaque; afterwards it has to. Starting
        // lastAlpha at -1 lets a first alpha of 0 pass.
        if (!sawOpaque) {
            EXPECT_GE(group.alpha(), lastAlpha);
        }
        lastAlpha = group.alpha();
        // Loading is asked again because the step just taken may have ended the load and released
        // the input.
        if (game::SceneManager::Loading()) alwaysBlocking &= group.blocksRaycasts();
    }
    EXPECT_TRUE(sawOpaque);
    EXPECT_TRUE(alwaysBlocking) << "the overlay blocks input for the whole load";
    EXPECT_EQ(group.alpha(), 0.0f);
    EXPECT_FALSE(group.blocksRaycasts());
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), SceneIndex::Game);
    EXPECT_FALSE(menuRef) << "the old scene is gone";
    EXPECT_EQ(game::GameEvents::Instance(), hub) << "the hub survives the load";
    EXPECT_GE(frames, 60) << "two fades of 0.5 s at 60 frames a second";
}

TEST_F(SceneLoaderTest, SecondLoadInTheSameFrameIsDroppedAndANewOneIsAcceptedAfter) {
    loader().LoadScene(SceneIndex::Game);
    loader().LoadScene(SceneIndex::Bonus);
    EXPECT_EQ(Log::CountContaining("Canceling lconsecutive scene launches 2 ["), 1u);
    StepSeconds(1.5f);
    EXPECT_FALSE(game::SceneManager::Loading());
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), SceneIndex::Game);
    loader().LoadScene(SceneIndex::Bonus);
    EXPECT_TRUE(game::SceneManager::Loading());
    StepSeconds(1.5f);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), SceneIndex::Bonus);
}

TEST_F(SceneLoaderTest, FadeWaitsWhileTimeIsStopped) {
    Time::SetTimeScale(0);
    loader().LoadScene(SceneIndex::Game);
    // At 60 frames a second this is two seconds, enough for a whole load if time were running.
    StepFrames(120);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), SceneIndex::MainMenu);
    EXPECT_EQ(loader().canvasGroup->alpha(), 0.0f);
    Time::SetTimeScale(1);
    StepSeconds(1.5f);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), SceneIndex::Game);
}

}  // namespace
