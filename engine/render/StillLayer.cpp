#include "engine/render/StillLayer.h"

#include <GLES3/gl3.h>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPasses.h"

namespace engine {

namespace {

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

}  // namespace

bool StillLayer::BeginRedraw(const Camera& camera, int samples) {
    const int w = Screen::width(), h = Screen::height();
    if (target_.fbo && (target_.width != w || target_.height != h || target_.samples != samples))
        DeleteGpuTarget(target_);
    if (!target_.fbo && !MakeGpuTarget(target_, w, h, samples)) {
        Log::Warning("Still layer {0}x{1} is not available; drawing everything each frame", w, h);
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
    CameraTarget rect;
    SetCameraRect(camera, rect);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const Color c = camera.backgroundColor;
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    return true;
}

bool StillLayer::BeginFrame(RenderDevice& device, const Camera& camera, int samples, CameraTarget& t) {
    const int w = Screen::width(), h = Screen::height();
    if (!target_.fbo || target_.width != w || target_.height != h || target_.samples != samples) return false;
    // The same formats and samples as the layer, so colour and depth copy over as they are.
    t.msaa = device.Msaa(w, h, samples);
    t.destination = 0;
    if (!t.msaa) return false;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.msaa->fbo);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.fbo);
    SetCameraRect(camera, t);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBlitFramebuffer(t.x, t.y, t.x + t.width, t.y + t.height, t.x, t.y, t.x + t.width, t.y + t.height,
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, t.msaa->fbo);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    return true;
}

}  // namespace engine
