#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/gameplay/FerrisRotation.h"
#include "tests/support/EngineTest.h"

namespace {

class FerrisRotationTest : public test::EngineTest {};

TEST_F(FerrisRotationTest, TurnsAboutItsOwnZAxisBySpeedTimesTime) {
    auto* parent = engine::GameObject::Create("Tilted");
    parent->transform()->SetLocalEulerAngles({0, 90, 0});
    auto* wheel = engine::GameObject::Create("Wheel", parent->transform());
    wheel->AddComponent<game::FerrisRotation>()->speed = 45.0f;
    StepSeconds(2.0f);
    const glm::vec3 up = wheel->transform()->up();
    // 90 degrees about the wheel's own z (world x here): its up turns onto world z or -z.
    EXPECT_NEAR(std::abs(up.z), 1.0f, 0.02f);
    EXPECT_NEAR(glm::dot(wheel->transform()->forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-4f);
}

}  // namespace
