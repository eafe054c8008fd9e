/*
 * Checks parsing colours from hex text, writing them back, blending and the named constants,
 * mostly channel by channel with a small tolerance for the division by 255.
 */
#include <gtest/gtest.h>

#include "engine/core/Color.h"

namespace {

using engine::Color;

void ExpectColor(const Color& a, const Color& b) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], 1e-6f) << "channel " << i;
}

TEST(ColorTest, HexColorForms) {
    ExpectColor(*engine::HexColor("#FF8000"), Color(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
    ExpectColor(*engine::HexColor("#ff800080"), Color(1.0f, 128.0f / 255.0f, 0.0f, 128.0f / 255.0f));
    ExpectColor(*engine::HexColor("00FF00"), engine::Colors::green);
    // Short forms double each digit, so F80 reads as FF8800 and 8 becomes 0x88, not 0x80.
    ExpectColor(*engine::HexColor("#F80"), Color(1.0f, 0x88 / 255.0f, 0.0f, 1.0f));
    ExpectColor(*engine::HexColor("#0000"), engine::Colors::clear);
}

TEST(ColorTest, HexColorRejectsBadText) {
    // Digit counts other than 3, 4, 6 or 8 fail. "red" has a fitting length but r is no hex digit,
    // and "# FF000" has a space among its six characters.
    for (const char* bad : {"", "#", "#GG0000", "#12345", "#1234567", "red", "#FF00000000", "# FF000"})
        EXPECT_FALSE(engine::HexColor(bad).has_value()) << bad;
}

TEST(ColorTest, ColorToHexRoundTrips) {
    EXPECT_EQ(engine::ColorToHex(engine::Colors::red), "#FF0000");
    // Channels round to nearest: 0.5 * 255 is 127.5, written 80, and 0.25 * 255 is 63.75, written
    // 40.
    EXPECT_EQ(engine::ColorToHex(Color(0.0f, 0.5f, 1.0f, 0.25f), true), "#0080FF40");
    EXPECT_EQ(engine::ColorToHex(*engine::HexColor("#12AB9C")), "#12AB9C");
    EXPECT_EQ(engine::ColorToHex(Color(2.0f, -1.0f, 0.0f, 1.0f)), "#FF0000");
}

TEST(ColorTest, LerpIsClamped) {
    ExpectColor(engine::ColorLerp(engine::Colors::black, engine::Colors::white, 0.5f),
                Color(0.5f, 0.5f, 0.5f, 1.0f));
    ExpectColor(engine::ColorLerp(engine::Colors::black, engine::Colors::white, 3.0f), engine::Colors::white);
    ExpectColor(engine::ColorLerp(engine::Colors::red, engine::Colors::blue, -1.0f), engine::Colors::red);
}

TEST(ColorTest, NamedColors) {
    ExpectColor(engine::Colors::white, Color(1, 1, 1, 1));
    ExpectColor(engine::Colors::clear, Color(0, 0, 0, 0));
    ExpectColor(engine::Colors::grey, engine::Colors::gray);
    static_assert(engine::Colors::black.w == 1.0f);
}

}  // namespace
