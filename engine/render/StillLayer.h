#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/RenderDevice.h"

namespace engine {

class Camera;
struct CameraTarget;

/// The GL side of the still layer: one camera's still renderers drawn once into an
/// off-screen colour and depth texture, copied into each frame before the rest is drawn on it.
/// The copy is a draw (colour and depth from the textures), straight onto the screen without
/// multisampling. A multisampled layer is drawn multisampled, resolved into the textures and
/// copied by the same draw into a multisampled frame target. One without multisampling also
/// keeps each pixel's colour in full shadow, so shadows can be laid on it by a screen pass.
class StillLayer {
public:
    StillLayer() = default;
    StillLayer(const StillLayer&) = delete;
    StillLayer& operator=(const StillLayer&) = delete;

    /// Makes the layer's target for the screen's size and `samples` (once); false when the
    /// driver refuses it. Its framebuffer is then `framebuffer()`.
    bool Prepare(int samples);
    unsigned int framebuffer() const { return fbo_; }
    /// Binds a target for the layer (made for the screen's size and `samples`), cleared as
    /// `camera` clears; false when the driver refuses the target.
    bool BeginRedraw(RenderDevice& device, const Camera& camera, int samples);
    /// Binds the layer as it stands, to draw parts of it again (without multisampling: their
    /// edges stay rough until the next redraw); false when there is no layer of this size.
    bool BeginAdd(const Camera& camera, int samples);
    /// Clears `rect` (x, y, width, height in pixels) of the bound layer as `camera` clears, and
    /// keeps what is drawn next inside it.
    void Clear(const Camera& camera, const glm::ivec4& rect);
    /// Keeps what was drawn since BeginRedraw or BeginAdd.
    void EndRedraw();
    /// Binds a frame target holding a copy of the layer, as BeginCameraTarget would bind a
    /// cleared one; false when there is no layer of this size.
    bool BeginFrame(RenderDevice& device, const Camera& camera, int samples, CameraTarget& target);
    /// Lays the shadows of `shadowMap` (drawn by the pass of `lightViewProj`) on the copy bound by
    /// BeginFrame, in `rects`: the layer keeps each pixel's colour in full shadow beside its lit one.
    /// Only without multisampling (the kept colours are not multisampled); false otherwise.
    struct Shadows {
        unsigned int shadowMap = 0;
        glm::mat4 lightViewProj{1}, viewProj{1};
        glm::vec3 cameraPos{0};
        float strength = 0, texel = 0, normalBias = 0;
    };
    bool ShadeFrame(const Camera& camera, const Shadows& shadows, const std::vector<glm::ivec4>& rects);
    /// The same shadows laid on the layer itself, for good (what newcomers cast on it).
    bool ShadeLayer(const Camera& camera, const Shadows& shadows, const std::vector<glm::ivec4>& rects);
    /// Whether the layer keeps its colours in full shadow (it is not multisampled).
    bool CanShade() const { return ready_ && shadeTex_ != 0; }
    /// Sets the scissor back to `camera`'s rectangle.
    void Scissor(const Camera& camera);
    /// Forgets the GL objects (they died with their context).
    void Forget();
    /// Deletes the GL objects.
    void Delete();

private:
    bool Make(int width, int height);
    void KeepShades();  // the full-shadow colours beside the lit ones, without multisampling
    bool Fits(int samples) const;
    void Copy();
    // Shades `rects` of the bound target from the lit colour in texture `lit`.
    bool Shade(const Camera& camera, const Shadows& shadows, const std::vector<glm::ivec4>& rects,
               unsigned int lit);

    GpuTarget* drawing_ = nullptr;  // the multisampled target the layer is being drawn into
    int width_ = 0, height_ = 0, samples_ = -1;
    bool ready_ = false;
    unsigned int fbo_ = 0, colorTex_ = 0, shadeTex_ = 0, depthTex_ = 0, copy_ = 0, shade_ = 0;
    // The lit colour alone, and a copy aside of it, to shade the layer from its own textures.
    unsigned int colorFbo_ = 0, asideTex_ = 0, asideFbo_ = 0;
    int colorLoc_ = -1, depthLoc_ = -1;
    struct ShadeUniforms {
        int clipToWorld = -1, lightViewProj = -1, viewport = -1, cameraPos = -1, normalBias = -1,
            strength = -1, texel = -1;
    } shadeLoc_;
};

}  // namespace engine
