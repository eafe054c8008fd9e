#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/Button3D.h"
#include "game/gameplay/ButtonsGroup.h"
#include "tests/support/PlayFieldTest.h"

using namespace engine;
using namespace game;

namespace {

struct Presses {
    std::vector<int> downs, ups;
    void Down(int p) { downs.push_back(p); }
    void Up(int p) { ups.push_back(p); }
};

class Button3DTest : public test::PlayFieldTest {
protected:
    void Start(int kinds) {
        std::vector<int> candies;
        for (int i = 0; i < kinds; ++i) candies.push_back(i);
        Play(MakeLevel(candies));
        auto* hub = GameEvents::Instance();
        hub->onButtonDown.AddListener(&presses, &Presses::Down);
        hub->onButtonUp.AddListener(&presses, &Presses::Up);
    }
    void TearDown() override {
        if (GameEvents::HasInstance()) {
            GameEvents::Instance()->onButtonDown.RemoveListener(&presses);
            GameEvents::Instance()->onButtonUp.RemoveListener(&presses);
        }
        PlayFieldTest::TearDown();
    }
    Button3D& button(int i) { return *game->buttonsGroup->buttons[static_cast<std::size_t>(i)]; }
    glm::vec2 ScreenOf(int i) {
        return glm::vec2(
            button(i).mainCamera->WorldToScreenPoint(button(i).buttonTop->transform()->position()));
    }
    void Touch(int finger, TouchPhase phase, glm::vec2 at) {
        Input::InjectTouch(finger, phase, at);
        StepFrames(1);
    }
    Presses presses;
};

TEST_F(Button3DTest, TwoFingersHoldTwoButtonsIndependently) {
    Start(2);
    ASSERT_TRUE(button(0).HitTest(ScreenOf(0)));
    ASSERT_FALSE(button(0).HitTest(ScreenOf(1)));
    Input::InjectTouch(1, TouchPhase::Began, ScreenOf(0));
    Input::InjectTouch(2, TouchPhase::Began, ScreenOf(1));
    StepFrames(1);
    EXPECT_EQ(presses.downs, (std::vector<int>{0, 1}));
    Touch(1, TouchPhase::Ended, ScreenOf(0));
    EXPECT_EQ(presses.ups, (std::vector<int>{0}));
    EXPECT_TRUE(button(1).isHeld());
}

TEST_F(Button3DTest, AFingerSlidingOffKeepsTheButtonUntilItLifts) {
    Start(1);
    Touch(3, TouchPhase::Began, ScreenOf(0));
    Touch(3, TouchPhase::Moved, {5, 5});
    Touch(3, TouchPhase::Stationary, {5, 5});
    EXPECT_TRUE(button(0).isHeld());
    EXPECT_TRUE(presses.ups.empty());
    Touch(3, TouchPhase::Ended, {5, 5});
    EXPECT_EQ(presses.ups, (std::vector<int>{0}));
}

TEST_F(Button3DTest, LevelCompletedWhileHeldReleasesOnceAndLaterTouchesDoNothing) {
    Start(1);
    Touch(4, TouchPhase::Began, ScreenOf(0));
    GameEvents::Instance()->onLevelCompleted.Invoke(0);
    EXPECT_EQ(presses.ups, (std::vector<int>{0}));
    Touch(4, TouchPhase::Ended, ScreenOf(0));
    Touch(5, TouchPhase::Began, ScreenOf(0));
    EXPECT_EQ(presses.downs.size(), 1u);
    EXPECT_EQ(presses.ups.size(), 1u);
}

TEST_F(Button3DTest, KeysPressTheirButtonsAndTwoKindsStandAtTheOuterPositions) {
    Start(2);
    EXPECT_FALSE(button(2).gameObject()->activeSelf());
    EXPECT_NEAR(button(0).transform()->localPosition().x, -button(1).transform()->localPosition().x, 1e-5);
    EXPECT_GT(button(1).transform()->localPosition().x, 0);
    // Keys 1 and 2 are the two visible buttons from left to right (position 1 stands on the
    // left: the camera looks down -z); key 3 has no button now.
    for (const char* key : {"1", "2", "3"}) {
        Input::InjectKey(key, true);
        StepFrames(1);
        Input::InjectKey(key, false);
        StepFrames(1);
    }
    EXPECT_EQ(presses.downs, (std::vector<int>{1, 0}));
    EXPECT_EQ(presses.ups, (std::vector<int>{1, 0}));
}

TEST_F(Button3DTest, KeyOneHoldsTheOnlyButtonOfAOneKindLevel) {
    Start(1);
    Input::InjectKey("1", true);
    StepFrames(1);
    Input::InjectKey("1", false);
    StepFrames(1);
    EXPECT_EQ(presses.downs, (std::vector<int>{0}));
    EXPECT_EQ(presses.ups, (std::vector<int>{0}));
}

}  // namespace
