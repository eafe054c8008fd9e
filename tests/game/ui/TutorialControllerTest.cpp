/*
 * Plays levels through the real game scene and checks when the tutorial overlay appears, where it
 * stands and what ends it. The event hub's notices land in the inherited events list, so comparing
 * that list checks both which events came and their order. Some tests start through Play, while
 * others set the levels and load the scene themselves to act in the first frames. The last test
 * needs no scene and checks level data alone.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/BottleController.h"
#include "game/gameplay/Button3D.h"
#include "game/gameplay/ButtonsGroup.h"
#include "game/ui/TutorialController.h"
#include "tests/game/ui/MenuSceneTest.h"

namespace {

using game::TutorialController;

class TutorialControllerTest : public test::MenuSceneTest {
protected:
    TutorialController* Tutorial() { return At("TutorialController")->GetComponent<TutorialController>(); }
    // Reads the animator's flag, which is separate from the active state that Shown reports for
    // the overlay's parts.
    bool OverlayVisible() {
        return At("TutorialController")->GetComponent<engine::Animator>()->GetBool("visible");
    }
    void Touch() {
        engine::Input::InjectTouch(3, engine::TouchPhase::Began, {540, 1400});
        StepFrames(1);
        engine::Input::InjectTouch(3, engine::TouchPhase::Ended, {540, 1400});
        StepFrames(1);
    }
    // Entity 0 mixes in entity 1.
    game::Level MixLevel(int first, int second) {
        game::Level level = MakeLevel({first, second});
        level.entities[0].aditionalCandies = {1};
        return level;
    }
};

TEST_F(TutorialControllerTest, FirstLevelShowsTutorial1UntilTheFirstTouch) {
    Play(MakeLevel({0}));
    EXPECT_EQ(events, std::vector<std::string>{"started1"});
    StepSeconds(0.2f);  // the overlay comes up a second after the start
    EXPECT_TRUE(OverlayVisible());
    EXPECT_TRUE(Shown("TutorialController/hint"));
    EXPECT_TRUE(Shown("TutorialController/arrow"));
    Touch();
    EXPECT_EQ(events, (std::vector<std::string>{"started1", "ended1"}));
    EXPECT_FALSE(OverlayVisible());
    EXPECT_FALSE(Shown("TutorialController/hint"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(TutorialController::TUTORIAL2_KEY))
        << "tutorial 1 keeps no flag";
}

// The hint must leave the bottle in sight, from a short phone to a tall one with a notch.
TEST_F(TutorialControllerTest, TheHintStandsAboveTheBottleOnEveryScreenShape) {
    struct Case {
        int width, height, bottom, top;
    };
    for (const Case c : {Case{540, 960, 0, 0}, Case{1080, 1920, 0, 0}, Case{720, 1600, 60, 120},
                         Case{1440, 3200, 90, 150}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        auto& screen = engine::Screen::state();
        screen.width = c.width;
        screen.height = c.height;
        // The safe area loses the insets at both ends: 720x1600 with 60 and 120 leaves a height of
        // 1420 starting at y = 60. The screen is set before Play so that the scene starts in that
        // shape.
        screen.safeArea = {0, static_cast<float>(c.bottom), static_cast<float>(c.width),
                           static_cast<float>(c.height - c.bottom - c.top)};
        Play(MakeLevel({0}));
        StepSeconds(1.2f);
        ASSERT_TRUE(Shown("TutorialController/hint"));
        auto* bottle = engine::FindObjectOfType<game::BottleController>();
        ASSERT_NE(bottle, nullptr);
        // Starts far below the screen, so a bottle without mesh renderers is caught by the check
        // after the loop.
        float bottleTop = -1e9f;
        for (auto* r : bottle->gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
            const engine::Bounds b = r->bounds();
            const glm::vec3 top{b.center.x, b.max().y, b.center.z};
            bottleTop = std::max(bottleTop, engine::Camera::main()->WorldToScreenPoint(top).y);
        }
        ASSERT_GT(bottleTop, 0.0f);
        const auto corners =
            dynamic_cast<engine::RectTransform*>(At("TutorialController/hint/Card")->transform())
                ->GetWorldCorners();
        EXPECT_GT(corners[0].y, bottleTop) << "the bubble's lower edge clears the bottle's top";
        EXPECT_LT(corners[1].y, static_cast<float>(c.height - c.top)) << "and stays under the notch";
    }
}

TEST_F(TutorialControllerTest, AKeyBeforeTheOverlayEndsItAsSoonAsItAppears) {
    set().levels = {MakeLevel({0})};
    engine::SceneManager::LoadSceneNow(game::SceneIndex::Game);
    StepFrames(10);
    // Pressed after ten frames, before the overlay, and held through its appearance: the tutorial
    // has to react to a key already down. No frame follows the release before the check, so the
    // release cannot be what ended it.
    engine::Input::InjectKey("1", true);
    StepSeconds(1.2f);
    engine::Input::InjectKey("1", false);
    EXPECT_EQ(events, (std::vector<std::string>{"started1", "ended1"}))
        << "the bot holding a button is not stuck";
}

TEST_F(TutorialControllerTest, RestartingTheFirstLevelShowsTutorial1Again) {
    Play(MakeLevel({0}));
    Touch();
    game->ReloadThisLevel();
    StepSeconds(2.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"started1", "ended1", "restarted", "started1"}));
}

TEST_F(TutorialControllerTest, Tutorial2RunsOnceOnTheFirstMixAndIsRecordedAsItStarts) {
    game::Levels::SetAbsoluteLevelIndex(2);
    // The index counts from zero, so 1 picks the second level of the list, the one that mixes.
    game::Levels::SetLevelIndex(1);
    set().levels = {MakeLevel({0}), MixLevel(0, 1)};
    engine::SceneManager::LoadSceneNow(game::SceneIndex::Game);
    StepFrames(3);
    EXPECT_EQ(events, std::vector<std::string>{"started2"});
    EXPECT_TRUE(TutorialController::DidFinishTutorial2()) << "written before any touch";
    StepSeconds(1.2f);
    EXPECT_TRUE(Shown("TutorialController/arrow2"));
    // Each arrow's tip stands just above its button, whatever the screen's shape.
    auto* group = engine::FindObjectOfType<game::ButtonsGroup>();
    ASSERT_NE(group, nullptr);
    const char* arrows[] = {"TutorialController/arrow", "TutorialController/arrow2"};
    for (int i = 0; i < 2; ++i) {
        auto* rect = dynamic_cast<engine::RectTransform*>(At(arrows[i])->transform());
        const auto c = rect->GetWorldCorners();
        // An arrow's tip is the middle of its rectangle's lower edge. With a button at (300, 200)
        // on screen, the tip may lie at x 260 to 340 and between y 200 and 450.
        const glm::vec2 tip((c[0].x + c[2].x) * 0.5f, c[0].y);
        game::Button3D* b = group->buttons[static_cast<std::size_t>(i)].get();
        const glm::vec3 button = engine::Camera::main()->WorldToScreenPoint(b->transform()->position());
        EXPECT_NEAR(tip.x, button.x, 40) << arrows[i];
        EXPECT_GT(tip.y, button.y) << arrows[i];
        EXPECT_LT(tip.y, button.y + 250) << arrows[i];
    }

    // The app closed before a touch: the next start of that level shows nothing.
    events.clear();
    // The flag stored by the first start is what has to silence this one; the list was cleared, so
    // even a lone ended event would fail.
    engine::SceneManager::LoadSceneNow(game::SceneIndex::Game);
    StepSeconds(1.5f);
    EXPECT_TRUE(events.empty());
}

TEST_F(TutorialControllerTest, LevelHasMixNeedsTwoDifferentKinds) {
    struct Case {
        const char* name;
        game::Level level;
        bool mix;
    };
    game::Level noExtra = MakeLevel({0, 1});
    // The two entities differ by index but share one template, so this is no mix.
    game::Level sameKind = MixLevel(2, 2);
    game::Level mix = MixLevel(0, 3);
    game::Level byRatio = MakeLevel({0, 1, 2});
    byRatio.entities[2].aditionalCandies = {0};
    byRatio.ratios.resize(2);
    // Entity 0 was given no additional candies here; the mix is found only if the first ratio's
    // entityIndex leads to entity 2.
    byRatio.ratios[0].entityIndex = 2;
    game::Level badIndex = MakeLevel({0, 1});
    // The level has two entities, so 9 points past the end and has to count as no mix.
    badIndex.entities[0].aditionalCandies = {9};
    const Case cases[] = {{"no additional candies", noExtra, false},
                          {"the same template twice", sameKind, false},
                          {"two kinds", mix, true},
                          {"the first ratio names the entity", byRatio, true},
                          {"an index outside the level", badIndex, false}};
    for (const Case& c : cases) {
        // Fresh for each case: if a mix were reported without filling the pair, both would be null
        // and the inequality below would fail.
        std::array<const engine::Template*, 2> templates{};
        EXPECT_EQ(TutorialController::LevelHasMix(c.level, templates), c.mix) << c.name;
        if (c.mix) {
            EXPECT_NE(templates[0], templates[1]) << c.name;
        }
    }
}

}  // namespace
