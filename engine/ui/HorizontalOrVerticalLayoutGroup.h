#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

/// Stacks children in a row (horizontal) or a column (vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    /// The group sets the children's sizes (else it only places them).
    bool childControlWidth = true;
    bool childControlHeight = true;
    /// Leftover space goes to children without flexible sizes too.
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    void SetLayout() override;
    float minWidth() const override { return Calc(0).min; }
    float preferredWidth() const override { return Calc(0).preferred; }
    float flexibleWidth() const override { return Calc(0).flexible; }
    float minHeight() const override { return Calc(1).min; }
    float preferredHeight() const override { return Calc(1).preferred; }
    float flexibleHeight() const override { return Calc(1).flexible; }

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    struct Totals {
        float min = 0, preferred = 0, flexible = 0;
    };
    struct ChildSizes {
        float min, preferred, flexible;
    };
    Totals Calc(int axis) const;
    ChildSizes Sizes(RectTransform* child, int axis) const;
    void SetAlongAxis(int axis);
    bool vertical_;
};

}  // namespace engine
