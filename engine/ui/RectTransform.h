#pragma once
#include <array>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Transform.h"

namespace engine {

/// An axis-aligned rectangle: `x`, `y` is its minimum corner.
struct RectF {
    float x = 0, y = 0, width = 0, height = 0;
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    friend bool operator==(const RectF&, const RectF&) = default;
};

/// The transform of an interface object: a rectangle placed by anchors (fractions of the
/// parent's rectangle), a pivot (fraction of its own) and an offset of the pivot from the
/// anchors. Its local position follows from these; setting the local position directly
/// moves the anchored position by the same amount.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    /// Makes an interface object (a GameObject with a RectTransform) under `parent`.
    static RectTransform* Create(std::string name, Transform* parent = nullptr);

    glm::vec2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(glm::vec2 v);
    glm::vec2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(glm::vec2 v);
    /// Sets both anchors at once.
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    glm::vec2 pivot() const { return pivot_; }
    void SetPivot(glm::vec2 v);
    /// Pivot position relative to the anchors' reference point, in parent units.
    glm::vec2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(glm::vec2 v);
    /// Size minus the size of the anchor rectangle.
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(glm::vec2 v);
    /// Lower-left corner relative to the lower-left anchor.
    glm::vec2 offsetMin() const;
    void SetOffsetMin(glm::vec2 v);
    /// Upper-right corner relative to the upper-right anchor.
    glm::vec2 offsetMax() const;
    void SetOffsetMax(glm::vec2 v);
    /// Sets the size along one axis, keeping anchors and pivot.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    /// Own rectangle in local units, relative to the pivot.
    RectF rect() const;
    /// The four corners in world space (canvas pixels): bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> GetWorldCorners() const;
    /// True when a screen point (world space of screen canvases) lies inside the rectangle.
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;
    /// A screen point in this rectangle's local units (relative to the pivot).
    glm::vec2 ScreenToLocal(glm::vec2 screenPoint) const;

    /// Stretch to the parent's rectangle: anchors (0,0)-(1,1), no offsets.
    void StretchToParent();

protected:
    void OnTransformChanged() override;

private:
    RectF ParentRect() const;
    /// Recomputes the local position from the layout values, then the children's.
    void Apply(bool childrenToo);
    void ApplyChildren();

    glm::vec2 anchorMin_{0.5f}, anchorMax_{0.5f}, pivot_{0.5f};
    glm::vec2 anchoredPosition_{0.0f}, sizeDelta_{100.0f};
    glm::vec2 applied_{0.0f};
    const void* appliedParent_ = nullptr;
    bool applying_ = false;
};

}  // namespace engine
