#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <vector>
#include "engine/render/Bounds.h"

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ray.h"  // a plain value type shared with physics
#include "engine/core/Screen.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags : int { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

/// A view into the scene. Enabled cameras are drawn every frame in `depth` order, into
/// `targetTexture` or the screen. Screen points are pixels from the bottom-left corner of
/// the camera's target; their z is the distance in front of the camera in world units.
class Camera : public Component {
public:
    ~Camera() override;
    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    /// Half the view height in world units, for orthographic cameras.
    float orthographicSize = 5.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    /// Bit i set: objects on layer i are drawn.
    int cullingMask = ~0;
    /// Cameras draw from low to high depth.
    float depth = 0.0f;
    /// Moves the picture off centre by this fraction of its width and height (0.1: a tenth of
    /// the view up or right), without turning the camera.
    glm::vec2 lensShift{0.0f};
    /// Part of the target drawn into, as fractions (x, y, width, height).
    Rect rect{0, 0, 1, 1};
    /// Multisampled drawing where the system allows it.
    bool allowMSAA = true;

    /// The first enabled camera tagged "MainCamera", or nullptr.
    static Camera* main();
    /// Enabled cameras in depth order.
    static std::vector<Camera*> allCameras();

    const std::shared_ptr<RenderTexture>& targetTexture() const { return targetTexture_; }
    /// Draws into a texture instead of the screen (nullptr: the screen).
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { targetTexture_ = std::move(texture); }

    /// Size of the drawn area in pixels.
    int pixelWidth() const;
    int pixelHeight() const;
    /// The drawn area in target pixels.
    Rect pixelRect() const;
    float aspect() const;

    /// World to view space (left-handed, +z forward).
    glm::mat4 worldToCameraMatrix() const;
    /// View to GL clip space.
    glm::mat4 projectionMatrix() const;

    /// Draws this camera now.
    void Render();

    /// Places the camera on the line from `box`'s centre along `direction`, looking at the
    /// centre, as close as it can be with every corner of the box within `margin` (a fraction
    /// of the view, 0.5 is the edge) of the view's centre.
    void FrameBounds(const Bounds& box, const glm::vec3& direction, float margin);

    /// World point to screen pixels (z: distance in front of the camera).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    /// Screen pixels at distance z in front of the camera to a world point.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    /// World point to viewport fractions (0..1 across the camera's rect; z as above).
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    /// Ray from the near plane through a screen point.
    Ray ScreenPointToRay(const glm::vec3& screen) const;
    Ray ViewportPointToRay(const glm::vec3& viewport) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<RenderTexture> targetTexture_;
};

}  // namespace engine
