/*
 * Checks that a Texture2D survives a PNG round trip byte for byte, and that reads, writes and
 * loads with bad input leave its picture alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Texture2D.h"

namespace {

using engine::Color;
using engine::Texture2D;

TEST(TextureTest, PngRoundTripKeepsPixelsAndOrientation) {
    Texture2D t(3, 2);
    t.SetPixel(0, 0, Color(1, 0, 0, 1));     // bottom-left
    t.SetPixel(2, 1, Color(0, 0, 1, 0.5f));  // top-right
    t.SetPixel(1, 1, Color(0.2f, 0.4f, 0.6f, 1));
    t.SetPixel(5, 5, Color(1));  // outside: ignored
    const auto png = t.EncodeToPNG();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    const auto back = Texture2D::Decode(std::string(png.begin(), png.end()));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width(), 3);
    ASSERT_EQ(back->height(), 2);
    // The painted pixels are not symmetric, so a flip in only the encoder or only the decoder
    // would show up here.
    EXPECT_EQ(back->rawData(), t.rawData());
    EXPECT_EQ(back->GetPixel(0, 0), Color(1, 0, 0, 1));
    EXPECT_NEAR(back->GetPixel(2, 1).a, 0.5f, 0.01f);
}

TEST(TextureTest, ReadsAreClampedAndBadBytesAreRejected) {
    Texture2D t(2, 2);
    t.SetPixel(1, 1, Color(0, 1, 0, 1));
    // Both coordinates are clamped to the last texel, so (7, 9) reads (1, 1).
    EXPECT_EQ(t.GetPixel(7, 9), Color(0, 1, 0, 1));
    EXPECT_EQ(Texture2D::Decode("not a picture"), nullptr);
    EXPECT_FALSE(t.LoadImage(""));
    EXPECT_EQ(t.width(), 2);  // a failed load keeps the picture
}

}  // namespace
