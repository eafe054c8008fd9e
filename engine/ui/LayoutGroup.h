#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

/// Base of the layout groups: places the active children (not ignoring layout) of its object.
class LayoutGroup : public Component, public ILayoutElement {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    /// Sets the children's rectangles; the interface system calls this each frame.
    virtual void SetLayout() = 0;

    RectTransform* rectTransform() const;
    /// The children that take part, in sibling order.
    std::vector<RectTransform*> rectChildren() const;

protected:
    /// 0..1 position of the alignment along an axis (0 left/top, 1 right/bottom).
    float AlignmentOnAxis(int axis) const;
    /// Offset from the left/top edge for content of `required` size (padding excluded).
    float StartOffset(int axis, float required) const;
    /// Places a child from the left (axis 0) or top (axis 1) edge, with a size or keeping it.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos);
};

}  // namespace engine
