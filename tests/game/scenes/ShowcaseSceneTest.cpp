/*
 * Renders the showcase scene and checks its drawing cost and its look: draw calls must be equal
 * for 10 and 600 candies, and the picture must stay nearly the same whether resting candies come
 * from the still layer or are drawn directly. The look is tested by reading the screen back in
 * both modes and counting pixels whose colours differ by more than 0.02. Layer settings live in
 * the render system, so a test that runs several rounds replaces the engine before each one.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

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
    // Equality alone would also pass if both scenes were equally costly, so the total has a
    // ceiling too.
    EXPECT_LE(calls[1], 24);
}

TEST_F(ShowcaseSceneTest, AFullJarLooksTheSameFromTheStillLayer) {
    for (const int samples : {1, 4}) {
        // The previous round ended with the still layer switched off; a new engine starts with it
        // on again.
        engine_.reset();
        RenderTest::SetUp();
        const auto content = game::ShowcaseScene::Build({});
        ASSERT_FALSE(content.candies.empty());
        auto& rs = engine::RenderSystem::Get();
        rs.SetMsaaSamples(samples);
        StepFrames(40);
        EXPECT_GE(stats().stillLayerItems, static_cast<int>(content.candies.size()));
        const auto layered = ReadScreen();
        rs.SetStillLayer(false);
        // The switch shows in the statistics and the picture only after another frame is drawn.
        StepFrames(1);
        EXPECT_EQ(stats().stillLayerItems, 0);
        const auto direct = ReadScreen();
        // One pixel in a thousand may differ with one sample and five with four: of 100,000
        // pixels, 100 or 500.
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (glm::length(layered->GetPixel(x, y) - direct->GetPixel(x, y)) > 0.02f) ++differing;
        // Multisampled, the layer keeps one depth per pixel: at a candy's edge the glass behind
        // it covers the whole pixel or none of it.
        EXPECT_LE(differing, kWidth * kHeight * (samples == 1 ? 1 : 5) / 1000) << samples << " samples";
    }
}

TEST_F(ShowcaseSceneTest, AJarBeingPouredIntoLooksTheSameFromTheStillLayer) {
    const auto content = game::ShowcaseScene::Build({});
    // Also keeps the unsigned size() - 12 below from wrapping round.
    ASSERT_GT(content.candies.size(), 40u);
    auto& rs = engine::RenderSystem::Get();
    rs.SetMsaaSamples(1);
    StepFrames(40);
    // A few candies at the top keep moving, as poured ones do: they are drawn live, and their
    // shadows fall on the candies of the layer.
    std::vector<std::pair<engine::Transform*, glm::vec3>> moving;
    // Home positions are stored as copies, so each offset starts from the same place and the
    // candies do not drift.
    for (std::size_t i = content.candies.size() - 12; i < content.candies.size(); ++i)
        moving.emplace_back(content.candies[i]->transform(),
                            content.candies[i]->transform()->localPosition());
    auto shot = [&](bool layer, int frame) {
        rs.SetStillLayer(layer);
        // The height offset cycles through 0.30, 0.31 and 0.32, so these candies move on every
        // frame of the warm-up.
        for (auto& [t, home] : moving)
            t->SetLocalPosition(home + glm::vec3(0.1f, 0.3f + 0.01f * static_cast<float>(frame % 3), 0));
        StepFrames(1);
        return ReadScreen();
    };
    for (int i = 0; i < 30; ++i) shot(true, i);
    EXPECT_GT(stats().stillLayerShadowPixels, 0);
    EXPECT_GE(stats().stillLayerItems, static_cast<int>(content.candies.size()) - 12);
    // Both shots use frame 30, which gives the same offset of 0.30, so only the way of drawing
    // differs between them.
    const auto layered = shot(true, 30);
    const auto direct = shot(false, 30);
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (glm::length(layered->GetPixel(x, y) - direct->GetPixel(x, y)) > 0.02f) ++differing;
    EXPECT_LE(differing, kWidth * kHeight * 2 / 1000) << differing;
}

}  // namespace
