/*
 * Checks how text is broken into lines, aligned, fitted to a box and measured, mostly by calling
 * TextLayout directly with the interface font. The settings come from Box and are then changed
 * step by step within a test, so later checks build on earlier changes. Expected values come from
 * the font's own metrics or from comparing two layouts, not from fixed glyph widths. The last test
 * goes through the Text component to see that it lays out again when its rectangle changes.
 */
#include <gtest/gtest.h>

#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UISystem.h"
#include "tests/support/UiTest.h"

using engine::TextAnchor;
using engine::TextLayout;
using engine::TextSettings;

namespace {

class TextLayoutTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        font = engine::UISystem::Get().font(false);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use *font
        // without checking it.
        ASSERT_NE(font, nullptr) << "the interface font must open (fonts-comfortaa or DejaVu)";
    }
    TextSettings Box(float w, float h, float size = 40) {
        TextSettings s;
        s.fontSize = size;
        s.extents = {w, h};
        return s;
    }
    engine::Font* font = nullptr;
};

TEST_F(TextLayoutTest, WrapsAtSpacesAndKeepsEveryLineInsideTheWidth) {
    const std::string text = "Pour the candies into the jar until it matches the recipe";
    auto s = Box(300, 1000);
    auto l = TextLayout::Build(*font, text, s);
    ASSERT_GT(l.lines.size(), 2u);
    // The half unit allows for rounding when glyph widths are summed.
    for (const auto& line : l.lines) EXPECT_LE(line.width, 300.5f);
    // No characters lost except the spaces at the breaks.
    std::size_t letters = 0;
    for (char c : text) letters += c != ' ';
    std::size_t placed = 0;
    // Spaces are left out on both sides of the comparison, because those at a line break may have
    // no glyph.
    for (const auto& g : l.glyphs) placed += g.c != U' ';
    EXPECT_EQ(placed, letters);
    // Lines go down the box.
    for (std::size_t i = 1; i < l.lines.size(); ++i) EXPECT_LT(l.lines[i].baseline, l.lines[i - 1].baseline);

    // A word longer than the line is broken between letters rather than overflowing.
    auto narrow = TextLayout::Build(*font, "Supercalifragilistic", Box(120, 1000));
    EXPECT_GT(narrow.lines.size(), 1u);
    // Splitting a word counts as not fitting, even though the pieces stay inside the width.
    EXPECT_FALSE(narrow.fits);
    // Explicit newlines always break.
    EXPECT_EQ(TextLayout::Build(*font, "a\nb\n\nc", Box(1000, 1000)).lines.size(), 4u);
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesAndTheBlock) {
    struct Case {
        TextAnchor anchor;
        float wantLeft;  // as a fraction of the free width
        bool top, bottom;
    } cases[] = {{TextAnchor::UpperLeft, 0, true, false},
                 {TextAnchor::MiddleCenter, 0.5f, false, false},
                 {TextAnchor::LowerRight, 1, false, true}};
    for (const auto& c : cases) {
        auto s = Box(800, 400);
        s.alignment = c.anchor;
        auto l = TextLayout::Build(*font, "Sweet!", s);
        ASSERT_EQ(l.lines.size(), 1u);
        const float free = 800 - l.lines[0].width;
        // The free width is what the line leaves of 800, so the first glyph starts at 0, at half
        // of it or at all of it.
        EXPECT_NEAR(l.glyphs.front().pen.x, free * c.wantLeft, 0.5f);
        // The metrics are scaled to the size in use. The descender is negative below the baseline,
        // so its sign is turned to get a distance.
        const float asc = font->ascender() * l.scale, desc = -font->descender() * l.scale;
        const float blockTop = l.lines[0].baseline + asc, blockBottom = l.lines[0].baseline - desc;
        if (c.top) {
            EXPECT_NEAR(blockTop, 400, 0.5f);
        } else if (c.bottom) {
            EXPECT_NEAR(blockBottom, 0, 0.5f);
        } else {
            // A centred block has equal gaps above and below, so its top and bottom add up to the
            // box height: 230 and 170 make 400, for example.
            EXPECT_NEAR(blockTop + blockBottom, 400, 0.5f);
        }
    }
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
    auto s = Box(400, 80);
    s.bestFit = true;
    s.minSize = 10;
    s.maxSize = 120;
    // Without wrapping the word has to fit the width as one line, so a larger size cannot be
    // gained by breaking it.
    s.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    auto fit = TextLayout::Build(*font, "Continue", s);
    EXPECT_TRUE(fit.fits);
    EXPECT_GT(fit.fontSize, 20);
    // Tries the next whole size with the search turned off, which shows that the search did not
    // stop too early.
    s.fontSize = fit.fontSize + 1;
    s.bestFit = false;
    EXPECT_FALSE(TextLayout::Build(*font, "Continue", s).fits) << "one size larger no longer fits";

    // A long text shrinks; when nothing fits the smallest size is used.
    s.bestFit = true;
    EXPECT_LT(TextLayout::Build(*font, "Continue to the next level", s).fontSize, fit.fontSize);
    s.maxSize = 30;
    s.minSize = 24;
    // 200 wide letters on one line cannot fit 400 even at the minimum, so the search ends at
    // minSize and not below it.
    EXPECT_EQ(TextLayout::Build(*font, std::string(200, 'W'), s).fontSize, 24);
}

TEST_F(TextLayoutTest, TruncationAndPreferredSizesAndBadBytes) {
    // At size 40 a height of 60 has room for one line but not for two.
    auto s = Box(200, 60);
    auto l = TextLayout::Build(*font, "one two three four five six seven", s);
    EXPECT_EQ(l.lines.size(), 1u) << "lines below the box are cut";
    EXPECT_FALSE(l.fits);
    // The same text and box, but lines past the bottom edge are now kept.
    s.verticalOverflow = engine::VerticalWrapMode::Overflow;
    EXPECT_GT(TextLayout::Build(*font, "one two three four five six seven", s).lines.size(), 1u);

    const float w1 = TextLayout::PreferredWidth(*font, "Level", 40);
    // Widths grow in proportion to the font size, so twice the size gives twice the width.
    EXPECT_NEAR(TextLayout::PreferredWidth(*font, "Level", 80), 2 * w1, 0.5f);
    // The longer text does not fit a width of 60 on one line, so it wraps and needs more height.
    EXPECT_GT(TextLayout::PreferredHeight(*font, "a b c d e f g", 40, 60, 1),
              TextLayout::PreferredHeight(*font, "a", 40, 60, 1));

    // C3 A9 is one two-byte character, while FF can never start one and becomes a replacement
    // character; decoding then goes on with the b. The literal is split because b is a hex digit
    // and would otherwise be read as part of \xFF.
    EXPECT_EQ(engine::DecodeUtf8("a\xC3\xA9\xFF"
                                 "b"),
              std::u32string(U"a\u00E9\uFFFDb"));
    // The first two bytes of a three-byte character with the end missing: each byte gives its own
    // replacement character.
    EXPECT_EQ(engine::DecodeUtf8("\xE2\x82"), std::u32string(U"\uFFFD\uFFFD"));
}

TEST_F(TextLayoutTest, TextComponentRelayoutsWhenItsRectangleChanges) {
    auto* canvas = MakeCanvas();
    auto* rt = MakeRect(canvas, "Text", {0, 0}, {600, 400});
    auto* t = rt->gameObject()->AddComponent<engine::Text>();
    t->SetFontSize(48);
    t->SetText("Tap and hold a button to pour");
    const auto lines = t->layout().lines.size();
    rt->SetSizeDelta({250, 400});
    // No frame runs after the resize, so layout() itself has to notice the new width.
    EXPECT_GT(t->layout().lines.size(), lines);
    t->SetBestFit(true, 10, 48);
    // At 48 the text needs several lines in this width, more than a height of 60 can hold, so best
    // fit has to go below its maximum.
    rt->SetSizeDelta({250, 60});
    EXPECT_LT(t->resolvedFontSize(), 48);
}

}  // namespace
