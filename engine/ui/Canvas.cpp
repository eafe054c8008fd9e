/*
 * Fits interface surfaces to the screen and answers questions about nested ones by walking up the
 * parents. A root canvas computes its own scale from the screen size and the reference resolution,
 * then applies it to its RectTransform in FitToScreen; nested canvases take the root's scale.
 * Enabling and disabling a canvas adds it to and removes it from UISystem.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/UISystem.h"

namespace engine {

float Canvas::scaleFactor() const {
    if (!isRootCanvas()) {
        Canvas* root = rootCanvas();
        return root && root != this ? root->scaleFactor() : 1.0f;
    }
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0 || w <= 0 || h <= 0) return 1.0f;
    if (shrinkToFit_) return std::min(w / referenceResolution_.x, h / referenceResolution_.y);
    // Blending logarithms balances opposite ratios: twice the width and half the height give 1 and
    // -1, so a match of 0.5 yields a scale of 1, where a plain average would give 1.25.
    const float lw = std::log2(w / referenceResolution_.x), lh = std::log2(h / referenceResolution_.y);
    return std::exp2(lw + (lh - lw) * match_);
}

bool Canvas::isRootCanvas() const {
    GameObject* p = gameObject()->parent();
    return !p || !p->GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (GameObject* g = gameObject()->parent(); g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>()) root = c;
    return root;
}

int Canvas::effectiveSortingOrder() const {
    if (isRootCanvas() || overrideSorting_) return sortingOrder_;
    return rootCanvas()->sortingOrder_;
}

void Canvas::FitToScreen() {
    if (!isRootCanvas()) return;
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    const float s = scaleFactor();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // The size is in interface units: a screen 2160 wide at scale 2 makes the canvas 1080 wide,
    // and the local scale brings it back to 2160.
    const glm::vec2 size(w / s, h / s);
    // Each value is compared before it is set, so a frame without changes calls no setters.
    if (rt->anchorMin() != glm::vec2(0.5f) || rt->anchorMax() != glm::vec2(0.5f) ||
        rt->pivot() != glm::vec2(0.5f))
        rt->SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f)), rt->SetPivot(glm::vec2(0.5f));
    if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
    // Without a parent rectangle the anchored position is the local position: the centre.
    if (rt->anchoredPosition() != glm::vec2(w * 0.5f, h * 0.5f))
        rt->SetAnchoredPosition({w * 0.5f, h * 0.5f});
    if (rt->localScale() != glm::vec3(s, s, 1.0f)) rt->SetLocalScale({s, s, 1.0f});
    if (rt->localRotation() != glm::quat(1, 0, 0, 0)) rt->SetLocalRotation(glm::quat(1, 0, 0, 0));
}

void Canvas::Awake() {
    // Must come first, as FitToScreen does nothing without a RectTransform.
    if (!dynamic_cast<RectTransform*>(transform())) gameObject()->ReplaceTransform<RectTransform>();
    FitToScreen();
}

void Canvas::OnEnable() {
    UISystem::Get().Register(this);
}

void Canvas::OnDisable() {
    // Find may return null, and then there is nothing to unregister from.
    if (auto* s = UISystem::Find()) s->Unregister(this);
}

}  // namespace engine
