#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "game/gameplay/JarDefinition.h"
#include "game/scenes/ShowcaseScene.h"
#include "tests/support/RenderTest.h"

namespace {

class ShowcaseSceneTest : public test::RenderTest {};

TEST_F(ShowcaseSceneTest, DrawCallsDoNotGrowWithTheCandies) {
    int calls[2] = {0, 0};
    int k = 0;
    for (int candies : {10, 600}) {
        engine_.reset();
        RenderTest::SetUp();  // a fresh engine for each size
        const auto content = game::ShowcaseScene::Build({.candies = candies});
        ASSERT_EQ(static_cast<int>(content.candies.size()), candies);
        ASSERT_NE(content.jar, nullptr);
        if (candies < 100) {
            EXPECT_GE(content.jar->colorIndex(), 2);  // guide lines between the layers
        }
        StepFrames(1);
        calls[k++] = stats().drawCalls;
    }
    EXPECT_EQ(calls[1], calls[0]);
    EXPECT_LE(calls[1], 24);
}

}  // namespace
