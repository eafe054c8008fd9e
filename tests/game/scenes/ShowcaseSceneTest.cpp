/*
 * Builds the showcase scene at different sizes and render settings and checks what the renderer
 * does with it. One test compares draw call counts for 10 and 600 candies. The other draws one
 * scene with the still layer and again without it, then compares the two pictures pixel by pixel.
 */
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
        // The fixture has already set up an engine once, so that one must go before SetUp is
        // called by hand.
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

TEST_F(ShowcaseSceneTest, AFullJarLooksTheSameFromTheStillLayer) {
    for (const int samples : {1, 4}) {
        engine_.reset();
        RenderTest::SetUp();
        const auto content = game::ShowcaseScene::Build({});
        ASSERT_FALSE(content.candies.empty());
        auto& rs = engine::RenderSystem::Get();
        rs.SetMsaaSamples(samples);
        StepFrames(40);
        // After 40 frames the layer must hold the candies, otherwise the comparison below would
        // set direct drawing against itself.
        EXPECT_GE(stats().stillLayerItems, static_cast<int>(content.candies.size()));
        const auto layered = ReadScreen();
        rs.SetStillLayer(false);
        StepFrames(1);
        EXPECT_EQ(stats().stillLayerItems, 0);
        const auto direct = ReadScreen();
        // The limit is one pixel in a thousand at one sample and five in a thousand at four.
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (glm::length(layered->GetPixel(x, y) - direct->GetPixel(x, y)) > 0.02f) ++differing;
        // Multisampled, the layer keeps one depth per pixel: at a candy's edge the glass behind
        // it covers the whole pixel or none of it.
        EXPECT_LE(differing, kWidth * kHeight * (samples == 1 ? 1 : 5) / 1000) << samples << " samples";
    }
}

}  // namespace
