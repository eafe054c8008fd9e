/*
 * Checks how UI graphics are gathered into draw calls and how one batch is split into runs by
 * shader. Each test fills a canvas, calls BuildDrawList and then reads the statistics or the list;
 * the figures describe the last build, so every change to the canvas needs another one before it
 * is checked.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Texture2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UISystem.h"
#include "tests/support/UiTest.h"

namespace {

class BatchingTest : public test::UiTest {};

TEST_F(BatchingTest, ShapesAndTextShareOneDrawCallUntilATextureComesBetween) {
    auto* canvas = MakeCanvas();
    for (int i = 0; i < 50; ++i) {
        auto* img = MakeImage(canvas, "Card", {0, i * 10.0f}, {300, 100});
        img->SetShape(i % 2 ? engine::Shape::RoundedRect(20) : engine::Shape::Of(engine::ShapeKind::Star));
        auto* t = MakeRect(img->transform(), "Label", {0, 0}, {300, 100})
                      ->gameObject()
                      ->AddComponent<engine::Text>();
        t->SetText("Card");
    }
    auto& ui = engine::UISystem::Get();
    ui.BuildDrawList();
    EXPECT_EQ(ui.stats().drawCalls, 1);
    // 50 cards and 50 labels, which shows that the single call really holds them all.
    EXPECT_EQ(ui.stats().graphics, 100);

    auto* raw = MakeRect(canvas, "Picture", {0, 0}, {64, 64})->gameObject()->AddComponent<engine::RawImage>();
    raw->SetTexture(std::make_shared<engine::Texture2D>(4, 4));
    MakeImage(canvas, "After", {0, 0}, {10, 10});
    ui.BuildDrawList();
    // One call for what comes before the picture, one for the picture and one for what comes
    // after. The last image cannot join the first call, as it would then be drawn beneath the
    // picture.
    EXPECT_EQ(ui.stats().drawCalls, 3);

    // An invisible group is not drawn at all.
    canvas->gameObject()->AddComponent<engine::CanvasGroup>()->SetAlpha(0);
    ui.BuildDrawList();
    EXPECT_EQ(ui.stats().quads, 0);
}

TEST_F(BatchingTest, LargeShapesKeepTheirOwnShaderAndSmallMixedOnesShareOneCall) {
    auto* canvas = MakeCanvas();
    MakeImage(canvas, "Backdrop", {0, 0}, {1080, 1920})->SetShape(engine::Shape::RoundedRect(40));
    for (int i = 0; i < 20; ++i)
        MakeImage(canvas, "Icon", {0, i * 40.0f}, {40, 40})
            ->SetShape(engine::Shape::Of(i % 2 ? engine::ShapeKind::Circle : engine::ShapeKind::Star));
    MakeImage(canvas, "Badge", {0, 0}, {600, 600})->SetShape(engine::Shape::Of(engine::ShapeKind::Star));
    auto& ui = engine::UISystem::Get();
    ui.BuildDrawList();
    ASSERT_EQ(ui.drawList().batches().size(), 1u);
    const auto runs = engine::UIRenderer::Runs(ui.drawList(), 0);
    // The backdrop's edge bands keep the rounded rectangle's shader; its plain inside gets the
    // plain-colour one.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].variant, static_cast<int>(engine::ShapeKind::RoundedRect));
    // Four edge bands, each a quad of 6 indices.
    EXPECT_EQ(runs[0].count, 4u * 6u);
    EXPECT_EQ(runs[1].variant, 1);
    EXPECT_EQ(runs[2].variant, engine::UIRenderer::kFillVariant);
    // All 20 icons form one run although circles and stars alternate; a shader per shape would
    // break it at every icon.
    EXPECT_EQ(runs[2].count, 20u * 6u);
    // The 600 by 600 badge is large enough to get the star's own shader, unlike the 40 by 40 stars
    // before it.
    EXPECT_EQ(runs[3].variant, static_cast<int>(engine::ShapeKind::Star));
    // Runs follow each other without a gap: the badge begins 20 * 6 = 120 indices after the first
    // icon.
    EXPECT_EQ(runs[3].first, runs[2].first + runs[2].count);
}

}  // namespace
