#pragma once
#include "engine/render/RenderDevice.h"

namespace engine {

class Camera;
struct CameraTarget;

/// The GL side of the still layer: one camera's still renderers drawn once into an
/// off-screen colour and depth target, copied into each frame before the rest is drawn on it.
class StillLayer {
public:
    StillLayer() = default;
    StillLayer(const StillLayer&) = delete;
    StillLayer& operator=(const StillLayer&) = delete;

    /// Binds the layer's target (made for the screen's size and `samples`) cleared as
    /// `camera` clears; false when the driver refuses the target.
    bool BeginRedraw(const Camera& camera, int samples);
    /// Binds a frame target holding a copy of the layer, as BeginCameraTarget would bind a
    /// cleared one; false when there is no layer of this size.
    bool BeginFrame(RenderDevice& device, const Camera& camera, int samples, CameraTarget& target);
    /// Forgets the target (it died with its context).
    void Forget() { target_ = {}; }
    /// Deletes the target.
    void Delete() { DeleteGpuTarget(target_); }

private:
    GpuTarget target_;
};

}  // namespace engine
