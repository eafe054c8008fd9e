/*
 * Checks the sizes and positions that layout groups give their children, against numbers worked
 * out by hand. Each test builds a parent with a group, adds children and runs one frame so that
 * the layout is applied before the rectangles are read. Positions are compared as distances from
 * the parent's top-left corner, whatever the pivots are.
 */
#include <gtest/gtest.h>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/support/UiTest.h"

using engine::LayoutElement;
using engine::RectTransform;

namespace {

class LayoutGroupTest : public test::UiTest {
protected:
    // The default flexible size of -1 takes no share of the leftover space, so such a child stays
    // at its preferred size unless the group forces it to expand.
    RectTransform* Child(RectTransform* parent, float prefW, float prefH, float flexW = -1,
                         float flexH = -1) {
        auto* rt = RectTransform::Create("Item", parent);
        auto* e = rt->gameObject()->AddComponent<LayoutElement>();
        e->SetPreferredWidth(prefW);
        e->SetPreferredHeight(prefH);
        e->SetFlexibleWidth(flexW);
        e->SetFlexibleHeight(flexH);
        return rt;
    }
    // Left edge and top edge of a child inside its parent, from the parent's top-left corner.
    static glm::vec2 TopLeft(RectTransform* rt) {
        // The cast relies on the parent being a RectTransform too, which holds for the children
        // made in these tests.
        auto* p = static_cast<RectTransform*>(rt->parent());
        const engine::RectF pr = p->rect(), r = rt->rect();
        const glm::vec3 lp = rt->localPosition();
        // y points up, so the distance from the top is the parent's top edge minus the child's top
        // edge. For a 1000 wide parent with a centred pivot, pr.x is -500, and a child whose left
        // edge is at -490 gives 10.
        return {lp.x + r.x - pr.x, (pr.y + pr.height) - (lp.y + r.y + r.height)};
    }
};

TEST_F(LayoutGroupTest, HorizontalGroupSharesLeftoverSpaceByFlexibleWeights) {
    auto* canvas = MakeCanvas();
    auto* row = MakeRect(canvas, "Row", {0, 0}, {1000, 200});
    auto* g = row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    // Left and right come first, then top and bottom: 10 at each end of the row and 20 above and
    // below.
    g->padding = {10, 10, 20, 20};
    g->spacing = 20;
    // With forced expansion off, only children with a flexible weight grow.
    g->childForceExpandWidth = false;
    auto* a = Child(row, 100, 50);
    auto* b = Child(row, 100, 50, 1);
    auto* c = Child(row, 100, 50, 3);
    auto* ignored = Child(row, 500, 50);
    ignored->gameObject()->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    StepFrames(1);
    // 1000 - 20 padding - 40 spacing - 300 preferred = 640 left: 160 to b, 480 to c.
    EXPECT_FLOAT_EQ(a->rect().width, 100);
    // The weights add up to 4, so one unit is 640 / 4 = 160: b gets 100 + 160 and c gets 100 + 3 *
    // 160.
    EXPECT_FLOAT_EQ(b->rect().width, 260);
    EXPECT_FLOAT_EQ(c->rect().width, 580);
    EXPECT_FLOAT_EQ(TopLeft(a).x, 10);
    // Each child starts after the one before it plus the spacing: 10 + 100 + 20 = 130, then 130 +
    // 260 + 20 = 410. c ends at 990, which leaves the right padding of 10.
    EXPECT_FLOAT_EQ(TopLeft(b).x, 130);
    EXPECT_FLOAT_EQ(TopLeft(c).x, 410);
    // Across the row children get the inner height (force expand height is on).
    EXPECT_FLOAT_EQ(a->rect().height, 160);
    EXPECT_FLOAT_EQ(TopLeft(a).y, 20);
    EXPECT_FLOAT_EQ(ignored->rect().width, 100) << "ignored children keep their own rectangle";
}

TEST_F(LayoutGroupTest, VerticalGroupStacksFromTheTopAndAlignsWhenNothingIsFlexible) {
    auto* canvas = MakeCanvas();
    auto* col = MakeRect(canvas, "Column", {0, 0}, {300, 1000});
    auto* g = col->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    g->spacing = 10;
    g->childForceExpandHeight = false;
    g->childForceExpandWidth = false;
    g->childAlignment = engine::TextAnchor::LowerCenter;
    auto* a = Child(col, 100, 200);
    auto* b = Child(col, 300, 100);
    StepFrames(1);
    EXPECT_FLOAT_EQ(a->rect().height, 200);
    // The content is 200 + 10 + 100 = 310 high. Nothing takes up the other 690, so lower alignment
    // leaves that space above the first child.
    EXPECT_FLOAT_EQ(TopLeft(a).y, 1000 - 310);
    EXPECT_FLOAT_EQ(TopLeft(b).y, 1000 - 100);
    EXPECT_FLOAT_EQ(TopLeft(a).x, 100) << "centred across the column";
    EXPECT_FLOAT_EQ(g->preferredHeight(), 310);
}

TEST_F(LayoutGroupTest, GridFillsRowsAndTheFitterSizesTheContent) {
    auto* canvas = MakeCanvas();
    auto* grid = MakeRect(canvas, "Grid", {0, 0}, {700, 100});
    auto* g = grid->gameObject()->AddComponent<engine::GridLayoutGroup>();
    g->cellSize = {200, 150};
    g->spacing = {20, 30};
    auto* fit = grid->gameObject()->AddComponent<engine::ContentSizeFitter>();
    fit->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) cells.push_back(RectTransform::Create("Cell", grid));
    StepFrames(1);
    // Three columns need 3 * 200 + 2 * 20 = 640 of the 700 available; a fourth would need 860.
    EXPECT_EQ(g->ColumnCount(7), 3);
    // Index 4 is the second cell of the second row, so it is one cell and one gap in each
    // direction: 200 + 20 and 150 + 30.
    EXPECT_FLOAT_EQ(TopLeft(cells[4]).x, 220);
    EXPECT_FLOAT_EQ(TopLeft(cells[4]).y, 180);
    EXPECT_FLOAT_EQ(cells[6]->rect().width, 200);
    // The grid started 100 high. Seven cells in three columns make three rows, and the fitter sets
    // the height to 510.
    EXPECT_FLOAT_EQ(grid->rect().height, 3 * 150 + 2 * 30) << "three rows";
}

}  // namespace
