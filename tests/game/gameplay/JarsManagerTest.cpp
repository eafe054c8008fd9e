#include <cmath>

#include "engine/core/Transform.h"
#include "game/gameplay/JarController.h"
#include "game/ui/PanelManager.h"
#include "tests/support/PlayFieldTest.h"

using namespace engine;
using namespace game;

namespace {

class JarsManagerTest : public test::PlayFieldTest {
protected:
    void Down(int p) { GameEvents::Instance()->onButtonDown.Invoke(p); }
    void Up(int p) { GameEvents::Instance()->onButtonUp.Invoke(p); }
    float AngleOf(int i) {
        const glm::vec3 p = ring->jars[static_cast<std::size_t>(i)]->transform()->localPosition();
        return glm::degrees(std::atan2(p.z, p.x));
    }
    void FinishTurn() { StepSeconds(ring->cameraMovementTime + 0.1f); }
};

TEST_F(JarsManagerTest, OneKindPoursAtOnceWithoutTurning) {
    Play(MakeLevel({0}));
    ASSERT_EQ(ring->jars.size(), 1u);
    Down(0);
    EXPECT_FALSE(ring->isMoving);
    EXPECT_TRUE(ring->isPushing());
    EXPECT_TRUE(ring->jars[0]->isPushing);
    Up(0);
    EXPECT_FALSE(ring->isPushing());
}

TEST_F(JarsManagerTest, TwoKindsMakeThreeDispensersAndBothButtonsPourTheMixAfterTheTurn) {
    Play(MakeLevel({0, 1}));
    ASSERT_EQ(ring->jars.size(), 3u);
    EXPECT_NEAR(AngleOf(0), 0, 1e-3);
    EXPECT_NEAR(AngleOf(1), -60, 1e-3);
    EXPECT_NEAR(AngleOf(2), -120, 1e-3);
    Down(0);
    EXPECT_TRUE(ring->isPushing());
    Down(1);
    EXPECT_FALSE(ring->isPushing()) << "a second button stops the pouring at once";
    EXPECT_TRUE(ring->isMoving);
    StepFrames(5);
    EXPECT_FALSE(ring->isPushing()) << "no pouring during the turn";
    FinishTurn();
    EXPECT_EQ(ring->selectedJarIndex, 2);
    EXPECT_TRUE(ring->jars[2]->isPushing);
    // The mixed dispenser now faces the camera: on the world forward axis.
    const glm::vec3 p = ring->jars[2]->transform()->position() - ring->jarsParentTransform->position();
    EXPECT_NEAR(p.x, 0, 1e-3);
    EXPECT_GT(p.z, 0);
}

TEST_F(JarsManagerTest, ReleaseDuringATurnLeavesTheTurnRunningAndPoursNothingOnArrival) {
    Play(MakeLevel({0, 1}));
    Down(1);
    ASSERT_TRUE(ring->isMoving);
    StepFrames(3);
    Up(1);
    EXPECT_TRUE(ring->isMoving);
    FinishTurn();
    EXPECT_EQ(ring->selectedJarIndex, 1);
    EXPECT_FALSE(ring->isPushing());
}

TEST_F(JarsManagerTest, ReleasingOneOfTwoButtonsTurnsBackToTheOtherKindAFrameLater) {
    Play(MakeLevel({0, 1}));
    Down(0);
    Down(1);
    FinishTurn();
    ASSERT_TRUE(ring->isPushing());
    Up(1);
    EXPECT_FALSE(ring->isPushing());
    EXPECT_EQ(ring->downJarIndex(), -1);
    StepFrames(1);
    EXPECT_EQ(ring->downJarIndex(), 0);
    EXPECT_TRUE(ring->isMoving);
    FinishTurn();
    EXPECT_EQ(ring->selectedJarIndex, 0);
    EXPECT_TRUE(ring->jars[0]->isPushing);
}

TEST_F(JarsManagerTest, PressesAreIgnoredWhileAPanelIsOpenAndAfterTheEnd) {
    Play(MakeLevel({0, 1}));
    PanelManager::Instance()->showPanel("Panel-LevelFailed");
    Down(0);
    EXPECT_FALSE(ring->isPushing());
    Up(0);
    PanelManager::Instance()->hidePanels();
    StepSeconds(1.0f);
    ring->finish();
    Down(0);
    EXPECT_FALSE(ring->isPushing());
}

}  // namespace
