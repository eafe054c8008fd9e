/*
 * Renders a camera with no scene objects into a 64x32 texture and reads the pixels back to check
 * the clear colour.
 */
#include <gtest/gtest.h>

#include "engine/render/RenderTexture.h"
#include "tests/support/RenderTest.h"

namespace {

using test::RenderTest;

TEST_F(RenderTest, RenderTextureReadsBackTheClearColourWhereNothingIsDrawn) {
    auto* cam = MakeCamera({0, 0, -5}, {0, 0, 0}, engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
    auto rt = std::make_shared<engine::RenderTexture>(64, 32);
    cam->SetTargetTexture(rt);
    cam->Render();
    // ReadPixels takes its data from the active render texture, so rt has to stay active until the
    // read is done.
    engine::RenderTexture::SetActive(rt.get());
    engine::Texture2D tex(64, 32);
    ASSERT_TRUE(tex.ReadPixels({0, 0, 64, 32}, 0, 0));
    engine::RenderTexture::SetActive(nullptr);
    for (auto [x, y] : {std::pair{0, 0}, {63, 31}, {32, 16}}) {
        const auto c = tex.GetPixel(x, y);
        EXPECT_NEAR(c.r, 0.2f, 0.01f);
        EXPECT_NEAR(c.g, 0.4f, 0.01f);
        EXPECT_NEAR(c.b, 0.6f, 0.01f);
    }
}

}  // namespace
