/*
 * Gives a texture its own framebuffer, so that it can be drawn into and then sampled. GL objects
 * are made on first use and tied to the context current at that moment; when Create finds another
 * context it drops the old names and builds new ones. The active target is a single pointer shared
 * by the whole process.
 */
#include "engine/render/RenderTexture.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/GpuContext.h"

namespace engine {

// Sizes below 1 are raised to 1, so a 0x256 request makes a 1x256 texture.
RenderTexture::RenderTexture(int width, int height, int depthBits)
    : Texture(std::max(width, 1), std::max(height, 1)), depthBits_(depthBits) {}

RenderTexture::~RenderTexture() {
    // Keeps the shared pointer from dangling once this texture is gone.
    if (active_ == this) active_ = nullptr;
    Release();
}

RenderTexture* RenderTexture::active() {
    return active_;
}
void RenderTexture::SetActive(RenderTexture* texture) {
    active_ = texture;
}

void RenderTexture::Release() {
    // Deletes only in the context that made the names; elsewhere they could refer to unrelated
    // objects, so they are just zeroed.
    if (fbo_ && context_ != 0 && context_ == gpu::CurrentContext()) {
        GLuint f = fbo_, t = tex_, d = depthRb_;
        glDeleteFramebuffers(1, &f);
        glDeleteTextures(1, &t);
        if (d) glDeleteRenderbuffers(1, &d);
    }
    fbo_ = tex_ = depthRb_ = 0;
}

bool RenderTexture::Create() {
    const std::uintptr_t ctx = gpu::CurrentContext();
    if (ctx != context_) {
        fbo_ = tex_ = depthRb_ = 0;
        context_ = ctx;
    }
    if (fbo_) return true;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint t = 0, f = 0, d = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The filter is read only here, so a later change of filterMode takes effect when the texture
    // is next created.
    const GLint filter = filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &f);
    glBindFramebuffer(GL_FRAMEBUFFER, f);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t, 0);
    if (depthBits_ > 0) {
        glGenRenderbuffers(1, &d);
        glBindRenderbuffer(GL_RENDERBUFFER, d);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, d);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Puts the caller's framebuffer back, so creating a texture on demand does not redirect its
    // drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // Stored before the status check because Release deletes what these fields name.
    tex_ = t;
    fbo_ = f;
    depthRb_ = d;
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("RenderTexture {0}x{1} is incomplete (status {2})", width_, height_, status);
        Release();
        return false;
    }
    return true;
}

std::uint32_t RenderTexture::GpuTexture() {
    Create();
    return tex_;
}

std::uint32_t RenderTexture::GpuFramebuffer() {
    Create();
    return fbo_;
}

}  // namespace engine
