#pragma once
#include "engine/render/RenderDevice.h"

namespace engine {

class Camera;
struct CameraTarget;

/// The GL side of the still layer: one camera's still renderers drawn once into an
/// off-screen colour and depth target, copied into each frame before the rest is drawn on it.
/// Without multisampling the copy is a blit. A multisampled frame cannot be blitted into, so
/// there the layer is drawn multisampled, resolved into textures and copied by a draw.
class StillLayer {
public:
    StillLayer() = default;
    StillLayer(const StillLayer&) = delete;
    StillLayer& operator=(const StillLayer&) = delete;

    /// Binds a target for the layer (made for the screen's size and `samples`), cleared as
    /// `camera` clears; false when the driver refuses the target.
    bool BeginRedraw(RenderDevice& device, const Camera& camera, int samples);
    /// Keeps what was drawn since BeginRedraw.
    void EndRedraw();
    /// Binds a frame target holding a copy of the layer, as BeginCameraTarget would bind a
    /// cleared one; false when there is no layer of this size.
    bool BeginFrame(RenderDevice& device, const Camera& camera, int samples, CameraTarget& target);
    /// Forgets the GL objects (they died with their context).
    void Forget();
    /// Deletes the GL objects.
    void Delete();

private:
    bool MakeTextures(int width, int height);
    void Copy();

    GpuTarget target_;              // the layer without multisampling
    GpuTarget* drawing_ = nullptr;  // the multisampled target the layer is being drawn into
    int width_ = 0, height_ = 0, samples_ = -1;
    bool ready_ = false;
    // The resolved layer, for the copy into a multisampled frame.
    unsigned int resolvedFbo_ = 0, colorTex_ = 0, depthTex_ = 0, program_ = 0;
    int colorLoc_ = -1, depthLoc_ = -1;
};

}  // namespace engine
