/*
 * Lists the camera with the RenderSystem while it is enabled, and converts between world, viewport
 * and screen positions. Matrices are worked out anew on each call from the transform and the
 * public fields, so nothing needs refreshing after a change. View space is left-handed with z as
 * the depth ahead, and viewport positions run from 0 to 1 across pixelRect. The conversions back
 * to the world undo the projection by hand, so a change to projectionMatrix has to be matched in
 * ViewportToWorldPoint.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

namespace engine {

Camera::~Camera() {
    // A camera can outlive the engine, so the engine is checked before the render system is looked
    // up.
    if (Engine::Exists())
        if (auto* rs = RenderSystem::Find()) rs->Remove(this);
}

void Camera::OnEnable() {
    RenderSystem::Get().Add(this);
}

void Camera::OnDisable() {
    if (auto* rs = RenderSystem::Find()) rs->Remove(this);
}

Camera* Camera::main() {
    auto* rs = RenderSystem::Find();
    if (!rs) return nullptr;
    for (Camera* c : rs->cameras())
        if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    if (auto* rs = RenderSystem::Find())
        for (Camera* c : rs->cameras())
            if (c->isActiveAndEnabled()) out.push_back(c);
    // The stable sort keeps cameras of equal depth in the render system's order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(targetTexture_ ? targetTexture_->width() : Screen::width());
    const float h = static_cast<float>(targetTexture_ ? targetTexture_->height() : Screen::height());
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f),
                y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    // The rect is cut to the target before scaling: x 0.5 and width 0.75 on an 800 pixel target
    // end at 1, not 1.25, giving x 400 and width 400.
    return {std::round(x0 * w), std::round(y0 * h), std::round((x1 - x0) * w), std::round((y1 - y0) * h)};
}

int Camera::pixelWidth() const {
    return static_cast<int>(pixelRect().width);
}
int Camera::pixelHeight() const {
    return static_cast<int>(pixelRect().height);
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    // An empty rect gives 1, which keeps the projection free of a division by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // The transform's scale is left out, so a scaled object does not stretch the view.
    const glm::mat4 camToWorld =
        glm::translate(glm::mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
    return glm::inverse(camToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
    // Keeps the depth range from collapsing: near 0 and far 0 become 0.0001 and 0.0011.
    const float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        // orthographicSize is half the height: 5 at aspect 2 shows 20 by 10 units.
        const float h = orthographicSize, w = h * aspect();
        glm::mat4 m = glm::orthoLH_NO(-w, w, -h, h, n, f);
        // Clip w is 1 here, so the shift goes in the translation column. The full view is 2 wide
        // in clip space, so a lensShift of 0.25 moves the picture by a quarter of its width.
        m[3][0] += 2.0f * lensShift.x;
        m[3][1] += 2.0f * lensShift.y;
        return m;
    }
    glm::mat4 m = glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1e-2f, 179.0f)), aspect(), n, f);
    // Clip w is the view depth, so a depth-scaled offset is a constant shift on screen.
    m[2][0] += 2.0f * lensShift.x;
    m[2][1] += 2.0f * lensShift.y;
    return m;
}

void Camera::Render() {
    RenderSystem::Get().RenderCamera(*this);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix() * view;
    // Avoids dividing by zero for a point level with the camera. The z returned is the view depth,
    // not the clip depth: it is negative behind the camera and is what ViewportToWorldPoint takes
    // back.
    const float w = std::abs(clip.w) > 1e-9f ? clip.w : 1e-9f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& vp) const {
    // Takes the lens shift off again: x 0.75 with a shift of 0.1 is 0.5 - 0.2 = 0.3.
    const glm::vec2 ndc = glm::vec2(vp.x * 2.0f - 1.0f, vp.y * 2.0f - 1.0f) - 2.0f * lensShift;
    glm::vec3 view;
    if (orthographic) {
        view = {ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize, vp.z};
    } else {
        // Half the visible height is depth times this tangent: at 90 degrees and depth 10 it is 10
        // units.
        const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
        view = {ndc.x * vp.z * t * aspect(), ndc.y * vp.z * t, vp.z};
    }
    return glm::vec3(glm::inverse(worldToCameraMatrix()) * glm::vec4(view, 1.0f));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& s) const {
    const Rect r = pixelRect();
    const float w = r.width > 0 ? r.width : 1.0f, h = r.height > 0 ? r.height : 1.0f;
    return ViewportToWorldPoint({(s.x - r.x) / w, (s.y - r.y) / h, s.z});
}

Ray Camera::ViewportPointToRay(const glm::vec3& vp) const {
    // Two points one unit of depth apart give the direction in both projections: spreading rays in
    // perspective, parallel ones in orthographic. The ray starts on the near plane, and vp.z is
    // not used.
    const glm::vec3 a = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
    const glm::vec3 b = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane + 1.0f});
    return {a, glm::normalize(b - a)};
}

Ray Camera::ScreenPointToRay(const glm::vec3& s) const {
    const Rect r = pixelRect();
    const float w = r.width > 0 ? r.width : 1.0f, h = r.height > 0 ? r.height : 1.0f;
    return ViewportPointToRay({(s.x - r.x) / w, (s.y - r.y) / h, 0});
}

}  // namespace engine

namespace engine {

// Finds by halving the nearest distance along `direction` (from the box towards the camera) at
// which the whole box stays in view. `margin` is measured from the viewport's centre: 0.5 reaches
// the edges, 0.45 leaves 5% free on each side.
void Camera::FrameBounds(const Bounds& box, const glm::vec3& direction, float margin) {
    const glm::vec3 dir = glm::normalize(direction);
    // Moves the camera itself to test a distance, and leaves it there.
    auto fits = [&](float distance) {
        transform()->SetPosition(box.center + dir * distance);
        transform()->LookAt(box.center);
        for (int i = 0; i < 8; ++i) {
            // The bits of i pick the signs: 5 is (1, -1, 1).
            const glm::vec3 corner =
                box.center + box.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
            const glm::vec3 v = WorldToViewportPoint(corner);
            if (v.z <= nearClipPlane || std::abs(v.x - 0.5f) > margin || std::abs(v.y - 0.5f) > margin)
                return false;
        }
        return true;
    };
    const float radius = std::max(glm::length(box.extents), 1e-3f);
    // With radius 1 and a 60 degree view the search runs from 0.5 to 3. The far end is taken to
    // fit without a test.
    float lo = radius * 0.5f, hi = radius / std::sin(glm::radians(fieldOfView * 0.5f)) * 1.5f;
    for (int i = 0; i < 24; ++i) {
        const float mid = (lo + hi) * 0.5f;
        (fits(mid) ? hi : lo) = mid;
    }
    // The last distance tried may have been too near, so the camera is put back at the nearest one
    // known to fit.
    fits(hi);
}

}  // namespace engine
