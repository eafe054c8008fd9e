/*
 * Checks that an icon learns its size from the PNG header at once and unpacks the pixels only on
 * Decode. Pictures are encoded in memory and handed over as bytes, whole or cut short.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "game/content/IconTexture.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace {

using game::IconTexture;

class IconTextureTest : public test::EngineTest {
protected:
    static std::string Png(int w, int h) {
        engine::Texture2D t(w, h);
        // The coloured pixel at (1, 1) requires a picture of at least 2 by 2.
        t.SetPixel(1, 1, engine::Color(1, 0, 0, 1));
        const auto bytes = t.EncodeToPNG();
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_F(IconTextureTest, TakesItsSizeFromTheHeaderAndDecodesOnlyWhenAsked) {
    auto icon = IconTexture::FromBytes(Png(24, 16), "icon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width(), 24);
    EXPECT_EQ(icon->height(), 16);
    EXPECT_FALSE(icon->decoded());
    EXPECT_TRUE(icon->Decode());
    EXPECT_TRUE(icon->decoded());
    EXPECT_TRUE(icon->Decode());  // once
}

TEST_F(IconTextureTest, BadFilesAreRefusedOrLeftEmpty) {
    const std::string good = Png(8, 8);
    // Not pictures at all: no icon.
    for (const std::string& bytes :
         {std::string(), std::string("not a picture at all, not a png"), good.substr(0, 20)})
        EXPECT_FALSE(IconTexture::FromBytes(bytes, "bad")) << bytes.size();
    // An intact header over a damaged body: an icon that stays empty.
    auto cut = IconTexture::FromBytes(good.substr(0, 40), "cut");
    ASSERT_TRUE(cut);
    EXPECT_FALSE(cut->Decode());
    // A second try must fail too and not take the first one as done.
    EXPECT_FALSE(cut->Decode());
    EXPECT_FALSE(cut->decoded());
    EXPECT_EQ(cut->GpuTexture(), 0u);

    const test::TempDir tmp;
    EXPECT_FALSE(IconTexture::Open(tmp / "missing.png"));
}

}  // namespace
