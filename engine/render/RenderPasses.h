#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/BatchDrawer.h"

// The GL passes of one camera, in drawing order: the shadow map, the camera's target, the
// opaque batches, the transparent runs, the resolve.
namespace engine {

class Camera;
class Light;
class RenderDevice;
struct GpuTarget;
struct RenderBatch;

/// The pass state of `camera` lit by `light` (or by nothing), without shadows yet.
PassState CameraPassState(const Camera& camera, const Light* light);

/// Where a light's shadow map looks: a box in the light's view around the casters.
struct ShadowFit {
    glm::mat4 view{1};  // world to the light's view
    glm::mat4 viewProj{1};
    glm::vec3 lo{0}, hi{0};
};
/// The fit of `light`'s shadow map around `casters`; false when there are none.
bool FitShadow(const Light& light, const std::vector<RenderBatch*>& casters, ShadowFit& fit);

/// Draws `casters` into shadow map `slot` of `light`, fitted around them (or as `fit` says),
/// and lets `pass` sample it. With `from` >= 0 the map starts as a copy of map `from` (of the
/// same fit) instead of empty; with `from` == `slot` it keeps what it holds. Does nothing when the light
/// casts no shadows or nothing casts one.
void ShadowPass(RenderDevice& device, BatchDrawer& drawer, const Light* light,
                const std::vector<RenderBatch*>& casters, PassState& pass, int slot = 0,
                const ShadowFit* fit = nullptr, int from = -1);

/// Where a camera draws: its target texture or the screen, through a multisampled target
/// when it multisamples.
struct CameraTarget {
    GpuTarget* msaa = nullptr;
    unsigned int destination = 0;  // framebuffer
    int x = 0, y = 0, width = 0, height = 0;
};

/// Binds the camera's target, sets its viewport and clears it as the camera asks; false when
/// its target texture cannot be drawn into.
bool BeginCameraTarget(RenderDevice& device, const Camera& camera, int msaaSamples, CameraTarget& target);
/// Resolves a multisampled target into the destination and unbinds it.
void EndCameraTarget(const CameraTarget& target);

void OpaquePass(BatchDrawer& drawer, const std::vector<RenderBatch*>& batches, const PassState& pass);
void TransparentPass(BatchDrawer& drawer, const std::vector<RenderBatch*>& runs, const PassState& pass);

}  // namespace engine
