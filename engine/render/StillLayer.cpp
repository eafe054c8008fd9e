/*
 * Draws a picture of still renderers into a colour and a depth texture and puts it back at the
 * start of each frame. A redraw runs BeginRedraw, the caller's draws, then EndRedraw; a partial
 * one runs BeginAdd, Clear per rectangle, the draws, then EndRedraw. BeginFrame then copies the
 * textures into the frame's target, and ShadeFrame or ShadeLayer can lay shadows on the result.
 * The methods share `ready_`, the stored size and sample count, and GL state that each step leaves
 * bound for the next.
 */
#include "engine/render/StillLayer.h"

#include <GLES3/gl3.h>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuContext.h"
#include "engine/render/RenderPasses.h"
#include "engine/render/ShaderSources.h"

namespace engine {

namespace {

// Fractions are cut off, so a rectangle starting at 10.7 starts at pixel 10. The scissor matters
// as much as the viewport: glClear ignores the viewport and is held to the camera's rectangle by
// the scissor alone.
void SetCameraRect(const Camera& camera, CameraTarget& t) {
    const Rect pr = camera.pixelRect();
    t.x = static_cast<int>(pr.x);
    t.y = static_cast<int>(pr.y);
    t.width = static_cast<int>(pr.width);
    t.height = static_cast<int>(pr.height);
    glViewport(t.x, t.y, t.width, t.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(t.x, t.y, t.width, t.height);
}

// Source and destination rectangles are identical, which resolving a multisampled source requires,
// and depth can be blitted only with GL_NEAREST. The scissor test clips a blit, so callers turn it
// off first. Both framebuffer bindings are changed on return.
void Blit(GLuint from, GLuint to, const CameraTarget& t, GLbitfield mask) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(t.x, t.y, t.x + t.width, t.y + t.height, t.x, t.y, t.x + t.width, t.y + t.height, mask,
                      GL_NEAREST);
}

GLuint MakeTexture(GLenum internalFormat, GLenum format, GLenum type, int w, int h) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), w, h, 0, format, type, nullptr);
    // There is only level 0, and the default minifying filter expects mipmaps, which would leave
    // the texture incomplete. Depth textures need nearest filtering too.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return tex;
}

GLuint ColourTarget(GLuint tex) {
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    return fbo;
}

}  // namespace

// Setting `samples_` to -1 makes the next Prepare build everything again even at an unchanged
// size, and the zeroed programs get their uniform locations looked up anew.
void StillLayer::Forget() {
    drawing_ = nullptr;
    fbo_ = colorTex_ = shadeTex_ = asideTex_ = depthTex_ = copy_ = shade_ = colorFbo_ = asideFbo_ = 0;
    samples_ = -1;
    ready_ = false;
}

void StillLayer::Delete() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    for (GLuint* f : {&colorFbo_, &asideFbo_})
        if (*f) glDeleteFramebuffers(1, f);
    if (colorTex_) glDeleteTextures(1, &colorTex_);
    if (shadeTex_) glDeleteTextures(1, &shadeTex_);
    if (asideTex_) glDeleteTextures(1, &asideTex_);
    if (depthTex_) glDeleteTextures(1, &depthTex_);
    if (copy_) glDeleteProgram(copy_);
    if (shade_) glDeleteProgram(shade_);
    Forget();
}

bool StillLayer::Make(int w, int h) {
    colorTex_ = MakeTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, w, h);
    depthTex_ = MakeTexture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, w, h);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex_, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTex_, 0);
    if (!copy_) {
        copy_ =
            gpu::BuildProgram(shader_sources::kCopyVertex, shader_sources::kCopyFragment, "still layer copy");
        colorLoc_ = copy_ ? glGetUniformLocation(copy_, "u_color") : -1;
        depthLoc_ = copy_ ? glGetUniformLocation(copy_, "u_depth") : -1;
    }
    // Make has left `fbo_` bound, so this checks the layer's own framebuffer.
    return copy_ && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool StillLayer::Fits(int samples) const {
    return fbo_ && Screen::width() == width_ && Screen::height() == height_ && samples == samples_;
}

bool StillLayer::Prepare(int samples) {
    const int w = Screen::width(), h = Screen::height();
    if (w != width_ || h != height_ || samples != samples_) {
        Delete();
        width_ = w;
        height_ = h;
        samples_ = samples;
        if (!Make(w, h)) {
            Log::Warning("Still layer {0}x{1} is not available; drawing everything each frame", w, h);
            Delete();
            // Delete has reset `samples_` to -1. Storing the refused values again makes the next
            // Prepare with the same ones skip Make and return false from the zero `fbo_`, instead
            // of retrying and warning every frame.
            width_ = w;
            height_ = h;
            samples_ = samples;
        }
    }
    return fbo_ != 0;
}

// The draw buffer list is state of the bound framebuffer, so it is set once here and holds
// whenever `fbo_` is bound. `colorFbo_` carries the lit colour alone, so ShadeLayer can write it
// while reading the depth and full-shadow textures.
void StillLayer::KeepShades() {
    shadeTex_ = MakeTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, shadeTex_, 0);
    const GLenum both[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    glDrawBuffers(2, both);
    colorFbo_ = ColourTarget(colorTex_);
}

bool StillLayer::BeginRedraw(RenderDevice& device, const Camera& camera, int samples) {
    const int w = Screen::width(), h = Screen::height();
    // Stays false on every early return below, so BeginAdd and BeginFrame refuse the layer after a
    // failed redraw.
    ready_ = false;
    drawing_ = nullptr;
    if (!Prepare(samples)) return false;
    // Made with the first picture rather than at start-up, which pays for every texture.
    if (samples == 0 && !shadeTex_) KeepShades();
    if (samples != 0 && !(drawing_ = device.Msaa(w, h, samples))) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, drawing_ ? drawing_->fbo : fbo_);
    CameraTarget rect;
    SetCameraRect(camera, rect);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const Color c = camera.backgroundColor;
    glClearColor(c.r, c.g, c.b, c.a);
    // Clearing obeys the write masks, hence the two calls above. Without multisampling it fills
    // both colour attachments, so empty background has the same colour lit and in full shadow.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    ready_ = true;
    return true;
}

bool StillLayer::BeginAdd(const Camera& camera, int samples) {
    if (!ready_ || !Fits(samples)) return false;
    // The draws go straight into the textures, and a null `drawing_` makes EndRedraw return
    // without a resolve.
    drawing_ = nullptr;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    CameraTarget rect;
    SetCameraRect(camera, rect);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    return true;
}

void StillLayer::Clear(const Camera& camera, const glm::ivec4& r) {
    // Stays in force after the clear, confining the following draws until Scissor or another Clear
    // replaces it.
    glScissor(r.x, r.y, r.z, r.w);
    const Color c = camera.backgroundColor;
    glClearColor(c.r, c.g, c.b, c.a);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void StillLayer::EndRedraw() {
    if (!drawing_) return;
    // The whole target: the frame's viewport and scissor are set again by BeginFrame.
    glDisable(GL_SCISSOR_TEST);
    Blit(drawing_->fbo, fbo_, CameraTarget{nullptr, 0, 0, 0, width_, height_},
         GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawing_ = nullptr;
}

void StillLayer::Copy() {
    // The triangle is drawn without vertex data, so arrays left enabled by earlier draws must not
    // be read.
    for (GLuint a = 0; a < 10; ++a) glDisableVertexAttribArray(a);
    glUseProgram(copy_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colorTex_);
    glUniform1i(colorLoc_, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, depthTex_);
    glUniform1i(depthLoc_, 1);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // The target was not cleared, so its old depth must not reject the copy. The test stays
    // enabled, because disabling it would also stop depth writes.
    glDepthFunc(GL_ALWAYS);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glActiveTexture(GL_TEXTURE0);
}

bool StillLayer::BeginFrame(RenderDevice& device, const Camera& camera, int samples, CameraTarget& t) {
    if (!ready_ || !Fits(samples)) return false;
    // Without multisampling the copy is drawn straight onto the screen: a frame target in
    // between would cost a second copy, and the screen's own format a converting one. A
    // multisampled frame target has the layer's formats, so the copy carries over as it is.
    t.destination = 0;
    t.msaa = samples == 0 ? nullptr : device.Msaa(width_, height_, samples);
    if (samples != 0 && !t.msaa) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, t.msaa ? t.msaa->fbo : t.destination);
    SetCameraRect(camera, t);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    Copy();
    // Live renderers are now tested against the layer's copied depth, so still objects in front
    // hide them.
    glDepthFunc(GL_LEQUAL);
    return true;
}

bool StillLayer::ShadeFrame(const Camera& camera, const Shadows& sh, const std::vector<glm::ivec4>& rects) {
    return Shade(camera, sh, rects, colorTex_);
}

bool StillLayer::ShadeLayer(const Camera& camera, const Shadows& sh, const std::vector<glm::ivec4>& rects) {
    if (!CanShade() || rects.empty()) return false;
    // The lit colour cannot be read where it is written: the rectangles are copied aside first
    // (into a texture made when first needed: start-up pays for every one).
    if (!asideTex_) {
        asideTex_ = MakeTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, width_, height_);
        asideFbo_ = ColourTarget(asideTex_);
    }
    // The scissor would clip the blits; SetCameraRect turns it on again below.
    glDisable(GL_SCISSOR_TEST);
    for (const glm::ivec4& r : rects)
        Blit(colorFbo_, asideFbo_, CameraTarget{nullptr, 0, r.x, r.y, r.z, r.w}, GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, colorFbo_);
    CameraTarget rect;
    SetCameraRect(camera, rect);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    return Shade(camera, sh, rects, asideTex_);
}

// Draws into whatever target the caller has bound, so `lit` must not be attached to it. An empty
// `rects` still builds the program and returns true.
bool StillLayer::Shade(const Camera& camera, const Shadows& sh, const std::vector<glm::ivec4>& rects,
                       unsigned int lit) {
    if (!shadeTex_ || !sh.shadowMap) return false;
    if (!shade_) {
        shade_ = gpu::BuildProgram(shader_sources::kCopyVertex, shader_sources::kShadeFragment,
                                   "still layer shadows");
        if (!shade_) return false;
        glUseProgram(shade_);
        const int units[4] = {0, 1, 2, 3};
        const char* names[4] = {"u_color", "u_shade", "u_depth", "u_shadowMap"};
        // Sampler units are kept in the program, so setting them once after the build is enough.
        for (int i = 0; i < 4; ++i) glUniform1i(glGetUniformLocation(shade_, names[i]), units[i]);
        auto loc = [this](const char* name) { return glGetUniformLocation(shade_, name); };
        shadeLoc_ = {loc("u_clipToWorld"), loc("u_lightViewProj"),    loc("u_viewport"),
                     loc("u_cameraPos"),   loc("u_shadowNormalBias"), loc("u_shadowStrength"),
                     loc("u_shadowTexel")};
    }
    if (rects.empty()) return true;
    for (GLuint a = 0; a < 10; ++a) glDisableVertexAttribArray(a);
    glUseProgram(shade_);
    const GLuint textures[4] = {lit, shadeTex_, depthTex_, sh.shadowMap};
    for (GLuint i = 0; i < 4; ++i) {
        glActiveTexture(GL_TEXTURE0 + i);
        glBindTexture(GL_TEXTURE_2D, textures[i]);
    }
    const Rect pr = camera.pixelRect();
    const glm::mat4 clipToWorld = glm::inverse(sh.viewProj);
    glUniformMatrix4fv(shadeLoc_.clipToWorld, 1, GL_FALSE, &clipToWorld[0][0]);
    glUniformMatrix4fv(shadeLoc_.lightViewProj, 1, GL_FALSE, &sh.lightViewProj[0][0]);
    glUniform4f(shadeLoc_.viewport, pr.x, pr.y, pr.width, pr.height);
    glUniform3f(shadeLoc_.cameraPos, sh.cameraPos.x, sh.cameraPos.y, sh.cameraPos.z);
    glUniform1f(shadeLoc_.normalBias, sh.normalBias);
    glUniform1f(shadeLoc_.strength, sh.strength);
    glUniform2f(shadeLoc_.texel, sh.texel, sh.texel);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // The target's depth must survive for later draws, while GL_ALWAYS lets the triangle pass
    // whatever depth is there.
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_ALWAYS);
    // The same triangle is drawn for each rectangle and the scissor picks the pixels. Colours come
    // from `lit`, not the target, and blending is off, so a pixel in two overlapping rectangles is
    // not darkened twice.
    for (const glm::ivec4& r : rects) {
        glScissor(r.x, r.y, r.z, r.w);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glActiveTexture(GL_TEXTURE0);
    // Otherwise the last rectangle would clip everything drawn afterwards.
    Scissor(camera);
    return true;
}

// Cuts off fractions just as SetCameraRect does, so both give the same pixels. It neither enables
// the scissor test nor touches the viewport.
void StillLayer::Scissor(const Camera& camera) {
    const Rect pr = camera.pixelRect();
    glScissor(static_cast<GLint>(pr.x), static_cast<GLint>(pr.y), static_cast<GLsizei>(pr.width),
              static_cast<GLsizei>(pr.height));
}

}  // namespace engine
