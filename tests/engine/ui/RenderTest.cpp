/*
 * Builds small interface scenes on a 1080 by 1920 canvas, draws them in an offscreen GL context
 * and checks the pixels read back. Shape places an object by screen pixels, Frame steps the engine
 * once and reads the screen into the shared shot texture, and the tests probe chosen points or
 * compare whole pictures. Frame returns that same texture each time, so a test that needs two
 * pictures must copy the first before it draws the second. Pixel rows count upwards from the
 * bottom of the screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/platform/GraphicsContext.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UISystem.h"
#include "tests/support/Missing.h"
#include "tests/support/UiTest.h"

using engine::Color;
using engine::ShapeKind;

namespace {

/// Draws interface objects offscreen (skipped where there is no GL) and reads the pixels back.
class RenderTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        gl = engine::GraphicsContext::Create(engine::GraphicsContext::Mode::Offscreen, 1080, 1920, "ui");
        if (!gl) CONFETTO_MISSING() << "no offscreen GL here";
        SetScreen(1080, 1920);
        canvas = MakeCanvas();
        // An opaque black ground over the whole screen: a pixel that no shape covers reads as
        // black, which IsBlack relies on.
        auto* bg = MakeImage(canvas, "Background", {0, 0}, {1080, 1920});
        bg->SetColor({0, 0, 0, 1});
    }
    void TearDown() override {
        engine_.reset();  // the interface lets go of its GL objects while the context exists
        gl.reset();
    }
    // Takes the centre in screen pixels and shifts it to the canvas, whose origin is the middle of
    // the screen: (200, 1700) becomes (-340, 740).
    engine::Image* Shape(ShapeKind kind, glm::vec2 pos, glm::vec2 size, const Color& c) {
        auto* img = MakeImage(canvas, "Shape", pos - glm::vec2(540, 960), size);
        img->SetShape(engine::Shape::Of(kind));
        img->SetColor(c);
        return img;
    }
    // Draws one frame and reads the screen.
    engine::Texture2D& Frame(const std::string& file) {
        StepFrames(1);
        shot.Reinitialize(1080, 1920);
        EXPECT_TRUE(shot.ReadPixels({0, 0, 1080, 1920}, 0, 0));
        // With CONFETTO_UI_SHOTS set to a directory, each frame is also saved there for a look by
        // eye; the checks do not depend on it.
        if (const char* dir = std::getenv("CONFETTO_UI_SHOTS")) shot.SavePNG(std::string(dir) + "/" + file);
        return shot;
    }
    // A half covered edge pixel, red near 0.5 over black, is neither red nor black, so the probes
    // must lie clear of the edges.
    static bool IsRed(const Color& c) { return c.r > 0.9f && c.g < 0.1f && c.b < 0.1f; }
    static bool IsBlack(const Color& c) { return c.r < 0.05f && c.g < 0.05f && c.b < 0.05f; }

    std::unique_ptr<engine::GraphicsContext> gl;
    engine::RectTransform* canvas = nullptr;
    // Starts at one pixel; Frame gives it the screen's size before reading.
    engine::Texture2D shot{1, 1};
};

TEST_F(RenderTest, ShapesCoverTheirOutlineAndNothingElse) {
    const Color red{1, 0, 0, 1};
    auto* card = Shape(ShapeKind::RoundedRect, {200, 1700}, {300, 200}, red);
    card->SetShape(engine::Shape::RoundedRect(60));
    Shape(ShapeKind::Circle, {600, 1700}, {200, 200}, red);
    Shape(ShapeKind::Star, {900, 1700}, {200, 200}, red);
    Shape(ShapeKind::Heart, {200, 1300}, {200, 200}, red);
    Shape(ShapeKind::Diamond, {600, 1300}, {200, 200}, red);
    Shape(ShapeKind::Check, {900, 1300}, {200, 200}, red);
    auto& s = Frame("ui_shapes.png");
    EXPECT_TRUE(IsRed(s.GetPixel(200, 1700)));
    // The card spans x 50 to 350 and y 1600 to 1800, so (52, 1798) is inside its box. The corner's
    // arc is centred on (110, 1740), about 82 pixels away, which is beyond the radius of 60.
    EXPECT_TRUE(IsBlack(s.GetPixel(200 - 148, 1700 + 98))) << "the corner is rounded off";
    EXPECT_TRUE(IsRed(s.GetPixel(200 - 140, 1700))) << "the straight edge is not";
    EXPECT_TRUE(IsRed(s.GetPixel(600, 1790)));
    // The point is about 113 pixels from the centre, past the radius of 100 but still within the
    // 200 pixel box.
    EXPECT_TRUE(IsBlack(s.GetPixel(600 + 80, 1700 + 80))) << "outside the circle";
    EXPECT_TRUE(IsRed(s.GetPixel(900, 1785))) << "the star's top point";
    EXPECT_TRUE(IsBlack(s.GetPixel(900, 1700 - 95))) << "between the star's lower points";
    EXPECT_TRUE(IsRed(s.GetPixel(200, 1300)));
    EXPECT_TRUE(IsBlack(s.GetPixel(200, 1300 + 95))) << "the notch between the heart's lobes";
    EXPECT_TRUE(IsRed(s.GetPixel(600, 1300 + 60)));
    EXPECT_TRUE(IsBlack(s.GetPixel(600 - 90, 1300 - 80))) << "below the gem's shoulder";
    EXPECT_TRUE(IsBlack(s.GetPixel(900 - 60, 1300 + 60))) << "a check mark is a stroke, not a fill";
    EXPECT_TRUE(IsRed(s.GetPixel(900 - 31, 1300 - 34))) << "its corner";
}

TEST_F(RenderTest, FilledImagesShowOnlyTheirAmount) {
    const Color red{1, 0, 0, 1};
    auto fill = [&](engine::Image::FillMethod m, float amount, glm::vec2 pos) {
        auto* img = Shape(ShapeKind::Circle, pos, {200, 200}, red);
        // Shape has just set a circle; clearing it leaves a plain square, so the fill alone
        // decides which pixels are shown.
        img->ClearShape();
        img->SetType(engine::Image::Type::Filled);
        img->SetFillMethod(m);
        img->SetFillAmount(amount);
    };
    fill(engine::Image::FillMethod::Horizontal, 0.25f, {200, 1000});
    fill(engine::Image::FillMethod::Vertical, 0.5f, {600, 1000});
    fill(engine::Image::FillMethod::Radial360, 0.25f, {900, 1000});
    auto& s = Frame("ui_fill.png");
    // The square spans x 100 to 300, so a quarter reaches x 150: the probe at 120 is filled and
    // the one at 180 is not.
    EXPECT_TRUE(IsRed(s.GetPixel(200 - 80, 1000)));
    EXPECT_TRUE(IsBlack(s.GetPixel(200 - 20, 1000)));
    // Half of y 900 to 1100 is filled from the bottom, up to 1000.
    EXPECT_TRUE(IsRed(s.GetPixel(600, 1000 - 50)));
    EXPECT_TRUE(IsBlack(s.GetPixel(600, 1000 + 50)));
    EXPECT_TRUE(IsRed(s.GetPixel(900 + 50, 1000 + 50))) << "the first quarter clockwise from the top";
    EXPECT_TRUE(IsBlack(s.GetPixel(900 - 50, 1000 + 50)));
    EXPECT_TRUE(IsBlack(s.GetPixel(900 + 50, 1000 - 50)));
}

TEST_F(RenderTest, TextIsDrawnWithItsOutline) {
    auto* rt = MakeRect(canvas, "Label", {0, -400}, {1000, 300});
    auto* t = rt->gameObject()->AddComponent<engine::Text>();
    t->SetText("HHHH");
    t->SetFontSize(200);
    t->SetFontStyle(engine::FontStyle::Bold);
    t->SetAlignment(engine::TextAnchor::MiddleCenter);
    t->SetColor({1, 1, 1, 1});
    t->SetOutline({0, 0, 1, 1}, 8);
    auto& s = Frame("ui_text.png");
    int white = 0, blue = 0;
    // The label is centred on (540, 560), so the loops cover its whole rectangle, y 410 to 710.
    // Steps of two sample a quarter of the pixels, and the counts below are in samples.
    for (int y = 960 - 400 - 150; y < 960 - 400 + 150; y += 2)
        for (int x = 40; x < 1040; x += 2) {
            const Color c = s.GetPixel(x, y);
            white += c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
            // White needs red above 0.9 and blue needs it below 0.1, so no sample counts as both,
            // and blended edges count as neither.
            blue += c.b > 0.9f && c.r < 0.1f;
        }
    EXPECT_GT(white, 2000);
    EXPECT_GT(blue, 500) << "the outline rings the glyphs";
}

TEST_F(RenderTest, TextLooksTheSameOnceTheAtlasTextureHasGrown) {
    auto* rt = MakeRect(canvas, "Label", {0, 0}, {1000, 300});
    auto* t = rt->gameObject()->AddComponent<engine::Text>();
    t->SetText("Confetto");
    t->SetFontSize(120);
    t->SetOutline({0, 0, 1, 1}, 6);
    auto& ui = engine::UISystem::Get();
    // Runs until no glyph is left to render, so the atlas gains no glyphs between the two
    // pictures.
    while (!ui.WarmGlyphs(1e9)) {
    }
    // A copy of the bytes: the next Frame overwrites the shared texture, and a reference would be
    // compared with itself.
    const std::vector<std::uint8_t> before = Frame("ui_atlas_small.png").rawData();
    // Areas far down the atlas: its texture is made anew, taller, and the glyphs must not move.
    auto& atlas = ui.atlas();
    ASSERT_TRUE(atlas.Allocate(64, 1200));
    // Makes sure the atlas did pass 1024 rows; without that, equal pictures would say nothing
    // about growing.
    ASSERT_GT(atlas.reservedRows(), 1024);
    EXPECT_TRUE(Frame("ui_atlas_grown.png").rawData() == before);
}

TEST_F(RenderTest, WhatOpaquePartsHideIsLeftOutAndThePictureStaysTheSame) {
    // A level-end panel: a dimmed screen, a card with a soft shadow and a border, a gradient
    // strip, translucent and hidden parts, text.
    auto* dim = MakeImage(canvas, "Overlay", {0, 0}, {1080, 1920});
    dim->SetColor({0.1f, 0, 0.2f, 0.6f});
    auto* shadow = MakeImage(canvas, "Shadow", {0, -20}, {760, 1100});
    shadow->SetShape(engine::Shape::RoundedRect(60).WithSoftness(30));
    shadow->SetColor({0, 0, 0, 0.35f});
    // The star lies wholly behind the card, which reaches 360 pixels to each side and 530 up and
    // down.
    auto* under = MakeImage(canvas, "Hidden", {100, -100}, {200, 200});
    under->SetShape(engine::Shape::Of(ShapeKind::Star));
    under->SetColor({0, 1, 0, 1});
    auto* card = MakeImage(canvas, "Card", {0, 0}, {720, 1060});
    card->SetShape(engine::Shape::RoundedRect(50).WithBorder(8, {1, 0.5f, 0.7f, 1}));
    card->SetColor({1, 1, 1, 1});
    auto* strip = MakeImage(card->transform(), "Strip", {0, 200}, {600, 300});
    strip->SetColor({0.5f, 0.8f, 1, 1});
    strip->SetGradientBottom(Color{1, 0.7f, 0.9f, 1});
    auto* glass = MakeImage(strip->transform(), "Glass", {0, 0}, {300, 200});
    glass->SetShape(engine::Shape::RoundedRect(30));
    // Half transparent, so the strip under it still shows and must not be cut away.
    glass->SetColor({1, 1, 1, 0.5f});
    // A pill-shaped button over a translucent backing: the pill's straight middle hides it.
    auto* backing = MakeImage(card->transform(), "Backing", {0, 430}, {520, 140});
    backing->SetShape(engine::Shape::RoundedRect(20));
    backing->SetColor({0.2f, 0.6f, 1, 0.7f});
    auto* pill = MakeImage(card->transform(), "Pill", {0, 440}, {500, 120});
    // The radius is half the height, so both ends are half circles. Of the 500 pixel width, x -190
    // to 190 is the straight part that covers its full height.
    pill->SetShape(engine::Shape::RoundedRect(60).WithBorder(6, {0.1f, 0.4f, 0.2f, 1}));
    pill->SetColor({0.3f, 0.9f, 0.4f, 1});
    pill->SetGradientBottom(Color{0.2f, 0.7f, 0.3f, 1});
    auto* label = MakeRect(card->transform(), "Label", {0, -300}, {600, 200})
                      ->gameObject()
                      ->AddComponent<engine::Text>();
    label->SetText("Level Complete!");
    label->SetFontSize(70);
    label->SetColor({0.9f, 0.3f, 0.5f, 1});

    auto& ui = engine::UISystem::Get();
    // The first frame draws everything and serves as the reference for the culled one.
    ui.SetCullHidden(false);
    engine::Texture2D all(1, 1);
    all.Reinitialize(1080, 1920);
    // Copied out, since the second Frame reuses the texture this one returns.
    all.SetPixels(Frame("ui_layers_all.png").GetPixels());
    // Read before the next frame is drawn, while the count still belongs to the frame without
    // culling.
    const double allPixels = ui.stats().pixels;
    ui.SetCullHidden(true);
    auto& culled = Frame("ui_layers_culled.png");
    EXPECT_LT(ui.stats().pixels, 0.75 * allPixels) << "the dimming and the shadow under the card are cut";

    int differing = 0;
    float worst = 0;
    for (int y = 0; y < 1920; ++y)
        for (int x = 0; x < 1080; ++x) {
            const Color a = all.GetPixel(x, y), b = culled.GetPixel(x, y);
            // The largest difference among the three colour channels; alpha is not compared.
            const float d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            worst = std::max(worst, d);
            differing += d > 0;
        }
    // One step of an 8-bit channel, 1/255, passes and two steps fail.
    EXPECT_LE(worst, 1.5f / 255.0f) << "at most a rounding step (the gradient is cut in bands)";
    // One percent is 20736 pixels, far fewer than the 180000 of the strip, so the gradient may not
    // shift as a whole.
    EXPECT_LT(differing, 1080 * 1920 / 100);
    // The star's centre, where the card shows plain white: the strip starts 150 pixels higher and
    // the label ends 100 lower.
    const Color hidden = culled.GetPixel(540 + 100, 960 - 100);
    EXPECT_TRUE(hidden.r > 0.95f && hidden.g > 0.95f && hidden.b > 0.95f) << "the card hides the star";
}

}  // namespace
