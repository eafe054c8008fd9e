/*
 * Checks pausing a running level by the back key and by the app going to the background, and the
 * ways out of the pause. Each test starts a level through StartLevel and then waits in real
 * seconds, because the pause sets the time scale to 0 and game time stops. The outcome is read
 * from which panel is shown, the time scale and the active scene.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/gameplay/Button3D.h"
#include "game/gameplay/ButtonsGroup.h"
#include "game/ui/PanelManager.h"
#include "game/ui/PauseInBackground.h"
#include "game/ui/TutorialController.h"
#include "tests/game/ui/MenuSceneTest.h"

namespace {

// A level under way, past its first level so no tutorial waits for a touch.
class LevelPauseTest : public test::MenuSceneTest {
protected:
    void StartLevel() {
        game::Levels::SetAbsoluteLevelIndex(3);
        game::TutorialController::SetDidFinishTutorial2(true);
        Play(MakeLevel({0, 1}));
    }
    game::Button3D* Button(int i) { return game->buttonsGroup->buttons[static_cast<std::size_t>(i)].get(); }
};

TEST_F(LevelPauseTest, BackPausesTheLevelAndBackAgainResumes) {
    StartLevel();
    Key("escape");
    EXPECT_TRUE(Shown("Panel-Pause"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // The exact comparison is sound here because at time scale 0 nothing is added to game time,
    // however many real seconds are stepped.
    const float before = engine::Time::time();
    StepRealSeconds(1.0f);
    EXPECT_EQ(engine::Time::time(), before) << "game time stands still";
    Key("escape");
    StepRealSeconds(0.5f);
    EXPECT_FALSE(Shown("Panel-Pause"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(LevelPauseTest, RestartFromThePauseReloadsTheLevel) {
    StartLevel();
    Key("escape");
    StepRealSeconds(0.5f);
    Click("Panel-Pause/Card/Body/buttonRestart");
    StepRealSeconds(1.5f);
    EXPECT_EQ(events, std::vector<std::string>{"restarted"});
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), game::SceneIndex::Game);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shown("Panel-Pause"));
}

TEST_F(LevelPauseTest, MenuFromThePauseGoesBackToTheMenu) {
    StartLevel();
    Key("escape");
    StepRealSeconds(0.5f);
    Click("Panel-Pause/Card/Body/buttonMenu");
    StepRealSeconds(1.5f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), game::SceneIndex::MainMenu);
}

TEST_F(LevelPauseTest, BackLeavesTheResultPanelOfAFinishedLevelAlone) {
    StartLevel();
    game->FinishLevel(true, 1.0f);
    StepRealSeconds(3.0f);
    ASSERT_TRUE(Shown("Panel-LevelCompleted"));
    Key("escape");
    StepRealSeconds(0.5f);
    EXPECT_TRUE(Shown("Panel-LevelCompleted"));
    EXPECT_FALSE(Shown("Panel-Pause"));
}

TEST_F(LevelPauseTest, GoingToTheBackgroundReleasesHeldButtonsAndPausesOnReturn) {
    StartLevel();
    // Takes button 1 when button 0 has no key. If neither has one, the ASSERT stops the test
    // before the key is used.
    game::Button3D* held = Button(0)->Key() ? Button(0) : Button(1);
    ASSERT_NE(held->Key(), nullptr);
    engine::Input::InjectKey(held->Key(), true);
    StepFrames(2);
    ASSERT_TRUE(held->isHeld());

    auto* away = At("Panels")->GetComponent<game::PauseInBackground>();
    // No key release is ever injected, so the button can only be let go by the pause call itself.
    away->OnApplicationPause(true);
    StepFrames(2);
    EXPECT_FALSE(held->isHeld()) << "a finger lifted while away is not waited for";
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);

    // Returning does not restart time: the scale stays 0 and the pause panel leaves resuming to
    // the player.
    away->OnApplicationPause(false);
    StepFrames(1);
    EXPECT_TRUE(Shown("Panel-Pause")) << "the player comes back to a paused game";
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

}  // namespace
