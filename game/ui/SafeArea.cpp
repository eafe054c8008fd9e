/*
 * Turns the screen's safe rectangle into anchor fractions for its own panel, polling each frame
 * and writing only when the rectangle differs from the last one applied.
 */
#include "game/ui/SafeArea.h"

namespace game {

engine::Rect SafeArea::GetSafeArea() const {
    return engine::Screen::safeArea();
}

void SafeArea::Refresh() {
    const engine::Rect r = GetSafeArea();
    const engine::Rect& l = _lastSafeArea;
    if (r.x != l.x || r.y != l.y || r.width != l.width || r.height != l.height) ApplySafeArea(r);
}

void SafeArea::ForceRefresh() {
    ApplySafeArea(GetSafeArea());
}

void SafeArea::ApplySafeArea(const engine::Rect& r) {
    if (!_panel) _panel = dynamic_cast<engine::RectTransform*>(transform());
    _lastSafeArea = r;
    auto* panel = _panel.get();
    const float w = static_cast<float>(engine::Screen::width()),
                h = static_cast<float>(engine::Screen::height());
    if (!panel || w <= 0 || h <= 0) return;
    glm::vec2 min(r.x, r.y), max(r.x + r.width, r.y + r.height);
    // Pixels become fractions of the screen: on a screen 1000 wide, x 50 and width 900 give
    // anchors 0.05 and 0.95.
    min.x /= w, max.x /= w;
    min.y /= h, max.y /= h;
    panel->SetAnchors(min, max);
}

void SafeArea::Awake() {
    Refresh();
}

void SafeArea::Update() {
    Refresh();
}

}  // namespace game
