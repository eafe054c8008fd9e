/*
 * Drives a toggle, a slider, a paged scroll view and a filled image, and checks their state and
 * the change events they send. Each test builds its widget on its own canvas, and those with
 * pointer input step a frame before the first click or drag. Pointer positions are screen pixels,
 * where a widget placed at {0, 0} has its centre at {540, 960}.
 */
#include <gtest/gtest.h>

#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/support/UiTest.h"

namespace {

class WidgetsTest : public test::UiTest {};

TEST_F(WidgetsTest, ToggleFlipsOnClickAndReportsOnlyChanges) {
    auto* canvas = MakeCanvas();
    auto* img = MakeImage(canvas, "Toggle", {0, 0}, {200, 100});
    auto* check = MakeImage(img->transform(), "Check", {0, 0}, {50, 50});
    auto* t = img->gameObject()->AddComponent<engine::Toggle>();
    t->SetGraphic(check);
    std::vector<bool> seen;
    t->onValueChanged.AddListener(&seen, [&seen](bool v) { seen.push_back(v); });
    StepFrames(1);
    Click({540, 960});
    EXPECT_FALSE(t->isOn());
    EXPECT_FALSE(check->enabled());
    // The toggle is already off, so this call adds nothing to seen. The silent switch on that
    // follows adds nothing either, which leaves one false per effective click.
    t->SetIsOn(false);
    t->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(check->enabled());
    Click({540, 960});
    EXPECT_EQ(seen, (std::vector<bool>{false, false}));
    t->SetInteractable(false);
    Click({540, 960});
    EXPECT_FALSE(t->isOn());
}

TEST_F(WidgetsTest, SliderClampsRoundsAndFollowsThePointer) {
    auto* canvas = MakeCanvas();
    auto* img = MakeImage(canvas, "Slider", {0, 0}, {400, 60});
    auto* fill = MakeRect(img->transform(), "Fill", {0, 0}, {0, 0});
    auto* s = img->gameObject()->AddComponent<engine::Slider>();
    s->SetFillRect(fill);
    s->SetRange(0, 10);
    s->SetWholeNumbers(true);
    int changes = 0;
    s->onValueChanged.AddListener(&changes, [&changes](float) { ++changes; });
    s->SetValue(42);
    EXPECT_FLOAT_EQ(s->value(), 10);
    s->SetValue(3.4f);
    EXPECT_FLOAT_EQ(s->value(), 3);
    // The fill follows the rounded value: 3 on a range of 0 to 10 puts the anchor at 0.3, where
    // 3.4 would give 0.34.
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.3f);
    s->SetValue(3.2f);
    EXPECT_EQ(changes, 2) << "a value that rounds to the same number is no change";
    StepFrames(1);
    // The 400 wide slider spans x 340 to 740. The drag ends at 640, which is 300 / 400 = 0.75 of
    // the range, or 7.5, and rounds to 8.
    Drag({540 - 200 + 40, 960}, {540 + 100, 960});
    EXPECT_FLOAT_EQ(s->value(), 8);
}

TEST_F(WidgetsTest, ScrollRectPagesSnapAndFlick) {
    auto* canvas = MakeCanvas();
    auto* view = MakeImage(canvas, "View", {0, 0}, {600, 400});
    auto* content = MakeRect(view->transform(), "Content", {0, 0}, {1800, 400});
    // With anchor and pivot on the left edge, page n rests at x = -600 * n, and 1800 / 600 gives
    // three pages.
    content->SetAnchors({0, 0.5f}, {0, 0.5f});
    content->SetPivot({0, 0.5f});
    content->SetAnchoredPosition({0, 0});
    auto* sr = view->gameObject()->AddComponent<engine::ScrollRect>();
    sr->content = content;
    sr->vertical = false;
    sr->pageSnap = true;
    std::vector<int> pages;
    sr->onPageChanged.AddListener(&pages, [&pages](int p) { pages.push_back(p); });
    StepFrames(1);
    EXPECT_EQ(sr->pageCount(), 3);

    // A slow drag past half a page settles on the next page.
    Drag({700, 960}, {360, 960}, 30);
    StepSeconds(0.5f);
    EXPECT_EQ(sr->currentPage(), 1);
    EXPECT_NEAR(content->anchoredPosition().x, -600, 0.5f);
    // A short slow drag goes back to where it was.
    Drag({540, 960}, {480, 960}, 30);
    StepSeconds(0.5f);
    EXPECT_EQ(sr->currentPage(), 1);
    EXPECT_NEAR(content->anchoredPosition().x, -600, 0.5f);
    // A quick flick turns the page though it moved less than half.
    Drag({540, 960}, {420, 960}, 2);
    StepSeconds(0.5f);
    EXPECT_EQ(sr->currentPage(), 2);
    // Beyond the last page it stays on the last.
    sr->GoToPage(7, false);
    EXPECT_EQ(sr->currentPage(), 2);
    EXPECT_NEAR(content->anchoredPosition().x, -1200, 0.5f);
    sr->GoToPage(0, false);
    EXPECT_NEAR(sr->normalizedPosition().x, 0, 1e-3f);
    // The drag that falls back to page 1 and the jump clamped from 7 to 2 leave no entry, since
    // the page stays the same.
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 0}));
}

TEST_F(WidgetsTest, ImageFillAmountStaysInRange) {
    auto* canvas = MakeCanvas();
    auto* img = MakeImage(canvas, "Bar", {0, 0}, {100, 10});
    img->SetType(engine::Image::Type::Filled);
    img->SetFillAmount(1.7f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1);
    img->SetFillAmount(-2);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0);
}

}  // namespace
