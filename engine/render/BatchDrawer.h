#pragma once
#include <cstddef>

#include <glm/glm.hpp>

namespace engine {

class Mesh;
class RenderDevice;
class Shader;
struct RenderBatch;
struct RenderSettings;
struct RenderStats;

/// What every draw of one pass shares: the camera's or the light's matrices, the light, the
/// shadow map's use.
struct PassState {
    glm::mat4 viewProj{1};
    glm::mat4 view{1};
    glm::vec3 cameraPos{0};
    glm::mat4 lightViewProj{1};
    glm::vec3 lightDir{0, 1, 0};
    glm::vec3 lightColor{0};
    float shadowStrength = 0;
    float normalBias = 0;
    float texel = 0;
    /// The shadow map to sample (0: none), or drawing depth only (the shadow pass).
    unsigned int shadowMap = 0;
    /// What moves, drawn apart in the same fit (0: none): receivers take both maps' shadows.
    unsigned int liveShadowMap = 0;
    bool depthOnly = false;
};

/// Sends batches' per-instance data and draws them with GL: one instanced call per batch, or
/// one call per renderer with instancing off.
class BatchDrawer {
public:
    BatchDrawer(RenderDevice& device, RenderStats& stats, const RenderSettings& settings, bool instancing);
    /// Sends the instances of `batch` that changed since it was last sent.
    void Upload(RenderBatch& batch);
    /// Sets the fixed state the draws expect (winding, no vertex array, no stencil).
    void Begin();
    void Draw(RenderBatch& batch, const PassState& pass);
    /// Leaves the instance attributes off for other modules.
    void End();

private:
    void SetUniforms(const struct GpuProgram& program, const struct RenderSlot* first, bool receives,
                     const PassState& pass);
    void DrawInstances(Mesh& mesh, int submesh, unsigned int instances, std::size_t count);

    RenderDevice& device_;
    RenderStats& stats_;
    const RenderSettings& settings_;
    bool instancing_;
};

}  // namespace engine
