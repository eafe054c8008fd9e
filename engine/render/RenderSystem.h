#pragma once
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Engine.h"

namespace engine {

class Camera;
class Light;
class Material;
class Renderer;

/// What the renderer did since the last reset (the start of each frame).
struct RenderStats {
    /// Every GL draw call, shadow pass included.
    int drawCalls = 0;
    int shadowDrawCalls = 0;
    /// Per-instance data (matrices and colours) sent to the GPU.
    std::size_t instanceBytes = 0;
    int camerasRendered = 0;
    /// Renderer slots (renderer x material) drawn by the main passes.
    int itemsDrawn = 0;
    /// Triangles drawn by every pass, shadow pass included.
    std::size_t triangles = 0;
    /// Renderer slots shown from the still layer instead of being drawn, and the layer's
    /// whole redraws.
    int stillLayerItems = 0;
    int stillLayerRedraws = 0;
    /// Pixels of the still layer drawn again where renderers joined or left it.
    int stillLayerPatchPixels = 0;
    /// Shader programs built (a first use: it costs the frame a compile).
    int programsBuilt = 0;
    /// Pixels of the layer over which the shadows of live renderers were laid.
    int stillLayerShadowPixels = 0;
};

/// Ambient light of the scene: a sky, horizon and ground colour.
struct RenderSettings {
    Color ambientSkyColor{0.56f, 0.58f, 0.66f, 1.0f};
    Color ambientEquatorColor{0.44f, 0.43f, 0.47f, 1.0f};
    Color ambientGroundColor{0.30f, 0.27f, 0.30f, 1.0f};
};

/// The engine's 3D renderer: draws every enabled camera in depth order after LateUpdate.
/// Renderers that share mesh, material and layer are drawn in one instanced call; per-instance
/// data is re-sent only for renderers that moved or changed. Transparent renderers are drawn
/// after the opaque ones, back to front. Does nothing while graphics are unavailable.
class RenderSystem final : public FrameHooks {
public:
    RenderSystem();
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    /// The live engine's renderer, made on first use.
    static RenderSystem& Get() { return Engine::Current().Get<RenderSystem>(); }
    /// The live engine's renderer if one was made, else nullptr.
    static RenderSystem* Find() {
        return Engine::Exists() ? Engine::Current().Find<RenderSystem>() : nullptr;
    }

    void BeginFrame() override;
    void Render() override;
    /// 3D draws before the interface (which should use a higher order).
    int Order() const override { return 100; }

    /// Builds the program of every built-in shader, so that no frame has to, and with the still
    /// layer on makes its targets and the copies between them once.
    void WarmUp();

    /// Draws one camera now, into its target texture or the screen.
    void RenderCamera(Camera& camera);

    /// Blocks until the GPU has finished every command so far (benchmarks and captures).
    void WaitForGpu();

    const RenderStats& stats() const { return stats_; }
    void ResetStats() { stats_ = {}; }
    /// Instancing on (default) or one draw call per renderer, for comparison.
    bool instancing() const { return instancing_; }
    void SetInstancing(bool on) { instancing_ = on; }
    /// Multisampling of camera targets (1 turns it off).
    int msaaSamples() const { return msaaSamples_; }
    void SetMsaaSamples(int samples) { msaaSamples_ = samples < 1 ? 1 : samples; }
    RenderSettings& settings() { return settings_; }
    /// The still layer on (default) or off: renderers that stand still are drawn once into an
    /// off-screen picture the main camera copies each frame, and only the rest is drawn live.
    bool stillLayer() const { return stillLayer_; }
    void SetStillLayer(bool on) { stillLayer_ = on; }

    /// A material of a built-in shader shared by renderers that were given none.
    std::shared_ptr<Material> DefaultMaterial(std::string_view shaderName);

    void Add(Renderer* renderer);
    void Remove(Renderer* renderer);
    void Add(Camera* camera);
    void Remove(Camera* camera);
    void Add(Light* light);
    void Remove(Light* light);
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<Renderer*>& renderers() const { return renderers_; }

private:
    struct Gpu;
    /// The GPU side, its names forgotten when the current GL context is not the one they
    /// were made in.
    Gpu& CurrentGpu();
    std::unique_ptr<Gpu> gpu_;
    std::vector<Renderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<std::pair<const void*, std::shared_ptr<Material>>> defaults_;
    RenderStats stats_;
    RenderSettings settings_;
    bool instancing_ = true;
    bool stillLayer_ = true;
    int msaaSamples_ = 4;
};

}  // namespace engine
