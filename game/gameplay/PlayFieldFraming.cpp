#include "game/gameplay/PlayFieldFraming.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"
#include "game/scenes/PlayFieldLook.h"

namespace game {

namespace {
constexpr int kSettleFrames = 90;  // the field is still being set up and dropped in
}

void PlayFieldFraming::LateUpdate() {
    const int w = engine::Screen::width(), h = engine::Screen::height();
    const engine::Rect safe = engine::Screen::safeArea();
    const bool changed = w != _lastWidth || h != _lastHeight || safe.x != _lastSafe.x ||
                         safe.y != _lastSafe.y || safe.width != _lastSafe.width ||
                         safe.height != _lastSafe.height;
    if (!changed && _fits >= kSettleFrames) return;
    _lastWidth = w;
    _lastHeight = h;
    _lastSafe = safe;
    ++_fits;
    Fit();
}

void PlayFieldFraming::Fit() {
    engine::Camera* cam = camera.get();
    const float W = static_cast<float>(engine::Screen::width()),
                H = static_cast<float>(engine::Screen::height());
    if (!cam || W <= 0 || H <= 0) return;

    std::vector<engine::Bounds> all = boxes;
    for (const auto& part : parts) {
        if (!part || !part->gameObject()->activeInHierarchy()) continue;
        for (auto* r : part->gameObject()->GetComponentsInChildren<engine::Renderer>()) {
            if (!r->enabled()) continue;
            const engine::Bounds b = r->bounds();
            if (b.extents != glm::vec3(0.0f)) all.push_back(b);
        }
    }
    if (all.empty()) return;

    // Tangents of every box corner in view space: the field seen from the camera.
    const glm::mat4 view = cam->worldToCameraMatrix();
    float uMax = 0, vMin = 1e9f, vMax = -1e9f;
    for (const auto& b : all) {
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner =
                b.center + b.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
            const glm::vec4 p = view * glm::vec4(corner, 1.0f);
            if (p.z <= cam->nearClipPlane) continue;
            uMax = std::max(uMax, std::abs(p.x / p.z));
            vMin = std::min(vMin, p.y / p.z);
            vMax = std::max(vMax, p.y / p.z);
        }
    }
    if (vMax <= vMin) return;

    // The free part of the screen, in normalised device units (-1 bottom, +1 top): below the
    // HUD's band, or, when the band stands at one side (a landscape screen), beside it.
    const engine::Rect safe = engine::Screen::safeArea();
    const float safeTop = 2.0f * (safe.y + safe.height) / H - 1.0f, bottom = 2.0f * safe.y / H - 1.0f;
    const float left = 2.0f * safe.x / W - 1.0f, right = 2.0f * (safe.x + safe.width) / W - 1.0f;
    struct Room {
        float top, left, right;
    };
    std::vector<Room> rooms;
    if (auto* band = hudBand.get(); band && band->gameObject()->activeInHierarchy()) {
        float lowest = H, leftmost = W, rightmost = 0;
        for (const auto& c : band->GetWorldCorners()) {
            lowest = std::min(lowest, c.y);
            leftmost = std::min(leftmost, c.x);
            rightmost = std::max(rightmost, c.x);
        }
        rooms.push_back({std::min(safeTop, 2.0f * lowest / H - 1.0f), left, right});
        rooms.push_back({safeTop, std::max(left, 2.0f * rightmost / W - 1.0f), right});
        rooms.push_back({safeTop, left, std::min(right, 2.0f * leftmost / W - 1.0f)});
    } else {
        rooms.push_back({safeTop, left, right});
    }
    const float aspect = W / H;
    float t = 0, shiftX = 0, shiftY = 0;
    for (const Room& r : rooms) {
        const float high = (r.top - bottom) * (1.0f - margin),
                    across = (r.right - r.left) * 0.5f * (1.0f - margin);
        if (high <= 0.05f || across <= 0.05f) continue;
        // Half-height tangent: the larger of what the height and what the width need.
        const float need = std::max((vMax - vMin) / high, uMax / (aspect * across));
        if (t > 0 && need >= t) continue;
        t = need;
        // ndc of a tangent v is v / t + 2 shift: centre the field in the room.
        shiftX = (r.left + r.right) * 0.25f;
        shiftY = ((r.top + bottom) * 0.5f - (vMax + vMin) * 0.5f / t) * 0.5f;
    }
    if (t <= 0) return;
    cam->fieldOfView = glm::degrees(2.0f * std::atan(t));
    cam->lensShift = {shiftX, shiftY};

    if (auto* back = backdrop.get(); back && backdropDistance > 0) {
        // A shifted view reaches further off the axis on one side: cover as if it were centred.
        const float reach =
            t * (1.0f + 2.0f * std::max(std::abs(cam->lensShift.x), std::abs(cam->lensShift.y)));
        PlayFieldLook::FitBackdrop(*back, backdropDistance, glm::degrees(2.0f * std::atan(reach)));
    }
}

}  // namespace game
