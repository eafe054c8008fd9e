/*
 * Places children in equal cells, row by row, and reports the sizes such a grid needs. `SetLayout`
 * and `preferredHeight` both take their columns from `ColumnCount`. Without a fixed count that
 * depends on the current width, so the width must be settled before the height is asked for.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

int GridLayoutGroup::ColumnCount(int count) const {
    if (constraint == Constraint::FixedColumnCount) return std::max(1, constraintCount);
    // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
    if (constraint == Constraint::FixedRowCount)
        return std::max(1, (count + std::max(1, constraintCount) - 1) / std::max(1, constraintCount));
    auto* rt = rectTransform();
    const float width = rt ? rt->rect().width : 0.0f;
    // One spacing is added because n columns have only n - 1 gaps: width 320, cells of 100 and
    // spacing 10 give 330 / 110 = 3. The small term keeps float rounding from losing an exact fit.
    const int fit = static_cast<int>(
        std::floor((width - padding.horizontal() + spacing.x + 0.001f) / (cellSize.x + spacing.x)));
    return std::max(1, fit);
}

void GridLayoutGroup::SetLayout() {
    auto kids = rectChildren();
    const int n = static_cast<int>(kids.size());
    if (n == 0) return;
    // No more columns than children, so alignment works with the cells in use rather than empty
    // ones.
    const int cols = std::clamp(ColumnCount(n), 1, n);
    const int rows = (n + cols - 1) / cols;
    const glm::vec2 required(cols * cellSize.x + (cols - 1) * spacing.x,
                             rows * cellSize.y + (rows - 1) * spacing.y);
    const glm::vec2 start(StartOffset(0, required.x), StartOffset(1, required.y));
    for (int i = 0; i < n; ++i) {
        const int x = i % cols, y = i / cols;
        SetChildAlongAxis(kids[i], 0, start.x + (cellSize.x + spacing.x) * x, cellSize.x);
        SetChildAlongAxis(kids[i], 1, start.y + (cellSize.y + spacing.y) * y, cellSize.y);
    }
}

float GridLayoutGroup::minWidth() const {
    // Unless the columns are fixed, the children can wrap down to a single column.
    const int cols = constraint == Constraint::FixedColumnCount ? std::max(1, constraintCount) : 1;
    return padding.horizontal() + cols * cellSize.x + (cols - 1) * spacing.x;
}

float GridLayoutGroup::preferredWidth() const {
    const int n = static_cast<int>(rectChildren().size());
    // With no constraint it aims for a square: 10 children give 4 columns. It does not read the
    // current width.
    int cols = constraint == Constraint::FixedColumnCount ? std::max(1, constraintCount)
               : constraint == Constraint::FixedRowCount
                   ? (n + std::max(1, constraintCount) - 1) / std::max(1, constraintCount)
                   : static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    cols = std::max(1, cols);
    return padding.horizontal() + cols * cellSize.x + (cols - 1) * spacing.x;
}

float GridLayoutGroup::minHeight() const {
    return preferredHeight();
}

float GridLayoutGroup::preferredHeight() const {
    const int n = static_cast<int>(rectChildren().size());
    // An empty grid still counts as one column and one row, so it asks for one cell plus padding.
    const int cols = std::max(1, std::min(ColumnCount(n), std::max(n, 1)));
    const int rows = std::max(1, (n + cols - 1) / cols);
    return padding.vertical() + rows * cellSize.y + (rows - 1) * spacing.y;
}

}  // namespace engine
