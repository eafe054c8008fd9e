#pragma once
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/Shader.h"

namespace engine {

/// A linked program of a shader and the locations of the uniforms the renderer sets.
struct GpuProgram {
    unsigned int id = 0;
    bool failed = false;
    std::vector<std::pair<const Shader::Property*, int>> props;
    int viewProj = -1, cameraPos = -1, view = -1, lightViewProj = -1, normalBias = -1, lightDir = -1,
        lightColor = -1, ambSky = -1, ambEq = -1, ambGround = -1, shadowMap = -1, liveShadowMap = -1,
        liveShadows = -1, shadowStrength = -1, shadowTexel = -1;
};

/// An off-screen colour and depth target (multisampled when `samples` > 0).
struct GpuTarget {
    int width = 0, height = 0, samples = 0;
    unsigned int fbo = 0, color = 0, depth = 0;
};

/// The GL objects the 3D renderer keeps between frames: programs, the shadow map and the
/// multisampled camera targets, all of one GL context.
class RenderDevice {
public:
    RenderDevice() = default;
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    /// True when the context changed since the last call: every name was forgotten.
    bool UseCurrentContext();
    /// True when the objects' context is the current one.
    bool OwnsCurrentContext() const;
    /// Deletes every object, if their context is current.
    void DeleteAll();
    /// Deletes buffers of this context.
    void DeleteBuffers(const std::vector<unsigned int>& names);

    GpuProgram& ProgramFor(const Shader* shader);
    /// Programs built so far.
    int programsBuilt() const { return programsBuilt_; }
    /// A 1x1 depth texture that shadows nothing.
    unsigned int DummyShadow();
    /// Shadow maps kept apart: the frame's, the still layer's and what the layer lacks.
    static constexpr int kShadowMaps = 3;
    /// Shadow map `slot` of side `res`, made or remade; false when the driver refuses it.
    bool ShadowTarget(int res, int slot = 0);
    unsigned int shadowFbo(int slot = 0) const { return shadows_[slot].fbo; }
    unsigned int shadowTexture(int slot = 0) const { return shadows_[slot].tex; }

    /// A multisampled colour+depth target of this size, or nullptr when unavailable.
    GpuTarget* Msaa(int width, int height, int samples);

private:
    std::uintptr_t context_ = 0;
    int programsBuilt_ = 0;
    std::unordered_map<const Shader*, GpuProgram> programs_;
    std::vector<GpuTarget> msaa_;
    struct ShadowMap {
        unsigned int fbo = 0, tex = 0;
        int res = 0;
    };
    ShadowMap shadows_[kShadowMaps];
    unsigned int dummyShadow_ = 0;
};

/// Makes a colour+depth target (RGBA8, 24-bit depth; multisampled when `samples` > 0);
/// false, with nothing left behind, when the driver refuses it.
bool MakeGpuTarget(GpuTarget& target, int width, int height, int samples);
void DeleteGpuTarget(GpuTarget& target);

}  // namespace engine
