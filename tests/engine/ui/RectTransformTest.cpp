/*
 * Checks how anchors, pivot, size and offsets turn into a rectangle, and how a canvas scales to
 * the screen. Most results are read straight after a setter with no frame in between, so the
 * rectangles have to follow changes at once. Tests that use a canvas run a frame first, because
 * the canvas takes its scale from the screen there.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/UiTest.h"

using engine::RectTransform;

namespace {

class RectTransformTest : public test::UiTest {};

// The size is the parent's size times the anchor span, plus sizeDelta: stretched over 1000 with
// -80 gives 920. The position is the anchor point measured from the parent's centre, plus the
// anchored offset: the top-left corner is (-500, 300), and (20, -30) from there is (-480, 270).
struct Placement {
    glm::vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    glm::vec2 wantSize, wantLocal;  // size and local position inside a 1000x600 parent (pivot centre)
};

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    const Placement cases[] = {
        // centred, fixed size
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {100, 50}, {10, 20}},
        // stretched with a 40 inset on each side
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -80}, {920, 520}, {0, 0}},
        // top-left corner, pivot top-left, moved in by (20, -30)
        {{0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 100}, {200, 100}, {-480, 270}},
        // bottom strip, full width, 120 high, pivot bottom
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 120}, {1000, 120}, {0, -300}},
    };
    auto* parent = RectTransform::Create("Parent");
    parent->SetSizeDelta({1000, 600});
    for (const auto& c : cases) {
        auto* rt = RectTransform::Create("Child", parent);
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchored);
        EXPECT_FLOAT_EQ(rt->rect().width, c.wantSize.x);
        EXPECT_FLOAT_EQ(rt->rect().height, c.wantSize.y);
        EXPECT_FLOAT_EQ(rt->localPosition().x, c.wantLocal.x);
        EXPECT_FLOAT_EQ(rt->localPosition().y, c.wantLocal.y);
    }
}

TEST_F(RectTransformTest, ParentResizeMovesAnchoredChildrenAndLocalMovesFollowBack) {
    auto* parent = RectTransform::Create("Parent");
    parent->SetSizeDelta({400, 400});
    auto* corner = RectTransform::Create("Corner", parent);
    // Both anchors are on the parent's top-right corner, half the parent's width from its centre:
    // 200 at first, 400 once the parent is 800 wide.
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetSizeDelta({50, 50});
    EXPECT_FLOAT_EQ(corner->localPosition().x, 200);

    parent->SetSizeDelta({800, 400});
    EXPECT_FLOAT_EQ(corner->localPosition().x, 400);

    // Setting the local position (as an animator does) moves the anchored position with it.
    corner->SetLocalPosition({390, 200, 0});
    // The corner is at 400, so a local x of 390 is stored as an offset of -10. With a parent 1000
    // wide the corner moves to 500 and the child to 490.
    EXPECT_FLOAT_EQ(corner->anchoredPosition().x, -10);
    parent->SetSizeDelta({1000, 400});
    EXPECT_FLOAT_EQ(corner->localPosition().x, 490);
}

TEST_F(RectTransformTest, OffsetsAndScreenPointsRoundTrip) {
    auto* canvas = MakeCanvas();
    StepFrames(1);
    auto* rt = RectTransform::Create("Box", canvas);
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsetMin({100, 200});
    rt->SetOffsetMax({-100, -200});
    // The canvas is 1080x1920 here, so insets of 100 and 200 on both sides leave 880 and 1520.
    EXPECT_FLOAT_EQ(rt->rect().width, 880);
    EXPECT_FLOAT_EQ(rt->rect().height, 1520);
    EXPECT_TRUE(rt->ContainsScreenPoint({101, 201}));
    EXPECT_FALSE(rt->ContainsScreenPoint({99, 960}));
    rt->SetLocalScale({0.5f, 0.5f, 1});
    // Half scale shrinks the box around its centre at x = 540 to the range 320 to 760, so 200 is
    // now outside although the rectangle itself has not changed.
    EXPECT_FALSE(rt->ContainsScreenPoint({200, 960}));
    EXPECT_TRUE(rt->ContainsScreenPoint({540, 960}));
}

TEST_F(RectTransformTest, CanvasScalesFromTheReferenceResolution) {
    struct Case {
        int w, h;
        // match chooses between the width ratio (0) and the height ratio (1) to the 1080x1920
        // reference. A screen of 1080x2340 has ratios 1 and about 1.219, so the two ends give
        // different scales; at 540x960 both ratios are 0.5.
        float match, scale;
    } cases[] = {{1080, 1920, 0.5f, 1.0f},
                 {540, 960, 0.5f, 0.5f},
                 {1080, 2340, 0.0f, 1.0f},
                 {1080, 2340, 1.0f, 2340.0f / 1920}};
    for (const auto& c : cases) {
        SetScreen(c.w, c.h);
        auto* canvasRt = MakeCanvas();
        auto* canvas = canvasRt->gameObject()->GetComponent<engine::Canvas>();
        canvas->SetMatchWidthOrHeight(c.match);
        StepFrames(1);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        // The canvas covers the screen: its corners land on the screen corners.
        auto corners = canvasRt->GetWorldCorners();
        // Corner 0 is the bottom left and corner 2 the top right.
        EXPECT_NEAR(corners[0].x, 0, 1e-2f);
        EXPECT_NEAR(corners[2].x, c.w, 1e-2f);
        EXPECT_NEAR(corners[2].y, c.h, 1e-2f);
        // Each case makes its own canvas, so this one is removed before the next screen size is
        // set.
        engine::DestroyImmediate(canvasRt->gameObject());
    }
}

}  // namespace
