#pragma once
#include <glm/glm.hpp>

#include "engine/ui/LayoutGroup.h"

namespace engine {

/// Places children in a grid of equal cells, filling rows first from the upper left.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    glm::vec2 cellSize{100, 100};
    glm::vec2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;
    float minWidth() const override;
    float preferredWidth() const override;
    float minHeight() const override;
    float preferredHeight() const override;

    /// Columns the grid uses for `count` children at its current width.
    int ColumnCount(int count) const;
};

}  // namespace engine
