#pragma once
#include <cstdint>

#include "engine/render/Texture.h"

namespace engine {

/// A texture cameras can draw into (colour RGBA8 plus a depth buffer).
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 24);
    ~RenderTexture() override;

    /// The target that ReadPixels reads from; nullptr means the screen.
    static RenderTexture* active();
    static void SetActive(RenderTexture* texture);

    int depth() const { return depthBits_; }
    /// Makes the GPU objects now (drawing does it too); false without GL.
    bool Create();
    void Release();
    bool IsCreated() const { return fbo_ != 0; }

    std::uint32_t GpuTexture() override;
    /// For the renderer: the framebuffer name (0 without GL).
    std::uint32_t GpuFramebuffer();

private:
    int depthBits_;
    std::uint32_t tex_ = 0, fbo_ = 0, depthRb_ = 0;
    std::uintptr_t context_ = 0;
    static inline RenderTexture* active_ = nullptr;
};

}  // namespace engine
