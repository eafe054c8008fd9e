#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

/// A screen-space surface for interface objects. A root canvas covers the screen and scales
/// its contents from `referenceResolution` (blending the width and height ratios by
/// `matchWidthOrHeight` in log space). A canvas under another one draws with its parent
/// unless `overrideSorting` gives it a sorting order of its own.
class Canvas : public Component {
public:
    /// Higher orders draw later (on top) and get pointer rays first.
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool v) { overrideSorting_ = v; }
    glm::vec2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(glm::vec2 r) { referenceResolution_ = r; }
    /// 0 matches the width, 1 the height.
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m) { match_ = m; }
    /// The whole reference area stays on screen: the smaller of the two ratios scales, so
    /// cards laid out for the reference width fit narrow phones too (overrides the match).
    bool shrinkToFit() const { return shrinkToFit_; }
    void SetShrinkToFit(bool on) { shrinkToFit_ = on; }

    /// Screen pixels per interface unit.
    float scaleFactor() const;
    /// No canvas above it.
    bool isRootCanvas() const;
    /// Draws as a canvas of its own (a root, or one overriding the sorting).
    bool drawsSeparately() const { return isRootCanvas() || overrideSorting_; }
    /// The root canvas above (or this one).
    Canvas* rootCanvas() const;
    /// Order used for drawing and rays, inherited from the root when not overridden.
    int effectiveSortingOrder() const;

    /// Fits a root canvas to the screen; the interface system calls this each frame.
    void FitToScreen();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    glm::vec2 referenceResolution_{1080.0f, 1920.0f};
    float match_ = 0.5f;
    bool shrinkToFit_ = false;
};

}  // namespace engine
