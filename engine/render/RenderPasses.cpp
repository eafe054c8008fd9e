/*
 * Turns sorted batches into GL draws for one camera. A PassState carries the matrices and light
 * values: CameraPassState fills it, ShadowPass adds the shadow map's texture, matrix and bias, and
 * the opaque and transparent passes hand it to the BatchDrawer with each batch. ShadowPass rebinds
 * the framebuffer and viewport and switches the scissor test off, so it has to run before
 * BeginCameraTarget, whose bindings the later draws rely on. EndCameraTarget comes last, because a
 * multisampled image reaches its destination only there.
 */
#include "engine/render/RenderPasses.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

namespace engine {

PassState CameraPassState(const Camera& camera, const Light* light) {
    PassState ps;
    ps.view = camera.worldToCameraMatrix();
    ps.viewProj = camera.projectionMatrix() * ps.view;
    ps.cameraPos = camera.transform()->position();
    if (light) {
        // Points from the surface towards the light, hence the negated forward. Without a light,
        // both light fields keep the defaults of PassState.
        ps.lightDir = -light->transform()->forward();
        ps.lightColor = glm::vec3(light->color) * light->intensity;
    }
    return ps;
}

bool FitShadow(const Light& light, const std::vector<RenderBatch*>& casters, ShadowFit& fit) {
    const glm::vec3 f = light.transform()->forward();
    // A light looking almost straight up or down is nearly parallel to the Y axis, which would
    // leave lookAtLH no usable sideways direction, so Z serves as up there.
    const glm::vec3 up = std::abs(f.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    fit.view = glm::lookAtLH(glm::vec3(0), f, up);
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (RenderBatch* b : casters)
        for (const RenderSlot& s : b->members) {
            const Bounds lb = s.renderer->bounds().Transformed(fit.view);
            lo = glm::min(lo, lb.min());
            hi = glm::max(hi, lb.max());
        }
    // With no members the bounds keep their inverted start values, so this test detects an empty
    // fit and leaves the box and viewProj unset.
    if (lo.x > hi.x) return false;
    const float side = std::max(hi.x - lo.x, hi.y - lo.y);
    const float pad = 0.05f * side + 0.05f;
    lo -= glm::vec3(pad, pad, pad);
    hi += glm::vec3(pad, pad, pad);
    // Room towards the light, so what later lands on top of the casters still casts in a fit
    // that is kept; the far side reaches whatever stands behind them.
    lo.z -= side;
    hi.z += 20.0f;
    fit.lo = lo;
    fit.hi = hi;
    // The NO variant maps depth to -1..1, the clip range GL expects. The view sits at the world
    // origin, so lo.z may well be negative, which an orthographic projection allows.
    fit.viewProj = glm::orthoLH_NO(lo.x, hi.x, lo.y, hi.y, lo.z, hi.z) * fit.view;
    return true;
}

void ShadowPass(RenderDevice& device, BatchDrawer& drawer, const Light* light,
                const std::vector<RenderBatch*>& casters, PassState& ps, int slot, const ShadowFit* given,
                int from) {
    // An empty caster list still goes on when `from` names a map, since its contents are worth
    // sampling; that case needs a given fit, because FitShadow fails without casters. Each early
    // return leaves `ps` without shadow values.
    if (!light || light->shadows == LightShadows::None || light->shadowStrength <= 0 ||
        (casters.empty() && from < 0))
        return;
    ShadowFit fitted;
    if (!given && !FitShadow(*light, casters, fitted)) return;
    const ShadowFit& fit = given ? *given : fitted;
    const glm::vec3 lo = fit.lo, hi = fit.hi;
    const int res = std::clamp(light->shadowResolution, 256, 4096);
    if (!device.ShadowTarget(res, slot)) return;
    PassState sp;
    sp.depthOnly = true;
    sp.viewProj = fit.viewProj;
    glBindFramebuffer(GL_FRAMEBUFFER, device.shadowFbo(slot));
    glViewport(0, 0, res, res);
    // Clears and blits obey the scissor rectangle, and a depth clear also obeys the depth mask, so
    // both are set before the map is filled.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    if (from == slot) {
        // Drawn over what it holds.
    } else if (from >= 0 && device.ShadowTarget(res, from)) {
        // A depth blit needs matching formats and GL_NEAREST; both maps are requested with the
        // same `res`, so texels copy one to one.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, device.shadowFbo(from));
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, device.shadowFbo(slot));
        glBlitFramebuffer(0, 0, res, res, 0, 0, res, res, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, device.shadowFbo(slot));
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    // Pushes the stored depth slightly away from the light, more on steep slopes, so lit surfaces
    // do not shadow themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    for (RenderBatch* b : casters) drawer.Draw(*b, sp);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // From clip space to shadow-map texture space happens in the shader.
    ps.lightViewProj = sp.viewProj;
    ps.shadowMap = device.shadowTexture(slot);
    ps.shadowStrength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
    ps.texel = light->shadows == LightShadows::Hard ? 0.0f : 1.0f / static_cast<float>(res);
    // The offset is 3.5 texels in world units. Casters 10 units wide get 0.55 of padding on each
    // side, so 11.1 units over 2048 texels give 11.1 / 2048 * 3.5, about 0.019.
    ps.normalBias = std::max(hi.x - lo.x, hi.y - lo.y) / static_cast<float>(res) * 3.5f;
}

bool BeginCameraTarget(RenderDevice& device, const Camera& camera, int msaaSamples, CameraTarget& t) {
    const auto& texture = camera.targetTexture();
    const int tw = texture ? texture->width() : Screen::width();
    const int th = texture ? texture->height() : Screen::height();
    t.destination = texture ? texture->GpuFramebuffer() : 0;
    if (texture && !t.destination) return false;
    // When the device has no multisampled target to offer, the camera draws straight into the
    // destination.
    t.msaa = (camera.allowMSAA && msaaSamples > 1) ? device.Msaa(tw, th, msaaSamples) : nullptr;
    glBindFramebuffer(GL_FRAMEBUFFER, t.msaa ? t.msaa->fbo : t.destination);
    const Rect pr = camera.pixelRect();
    t.x = static_cast<int>(pr.x);
    t.y = static_cast<int>(pr.y);
    t.width = static_cast<int>(pr.width);
    t.height = static_cast<int>(pr.height);
    glViewport(t.x, t.y, t.width, t.height);
    // glClear ignores the viewport, so the scissor keeps a camera covering part of the target from
    // wiping the rest.
    glEnable(GL_SCISSOR_TEST);
    glScissor(t.x, t.y, t.width, t.height);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (camera.clearFlags == CameraClearFlags::SolidColor || camera.clearFlags == CameraClearFlags::Skybox) {
        const Color c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    return true;
}

void EndCameraTarget(const CameraTarget& t) {
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    if (t.msaa) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, t.msaa->fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.destination);
        // Resolving requires identical source and destination rectangles. Only colour is copied;
        // the multisampled depth stays behind.
        glBlitFramebuffer(t.x, t.y, t.x + t.width, t.y + t.height, t.x, t.y, t.x + t.width, t.y + t.height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void OpaquePass(BatchDrawer& drawer, const std::vector<RenderBatch*>& batches, const PassState& pass) {
    for (RenderBatch* b : batches) drawer.Draw(*b, pass);
}

void TransparentPass(BatchDrawer& drawer, const std::vector<RenderBatch*>& runs, const PassState& pass) {
    // Blending depends on what is already drawn, so the runs must keep the order they arrive in.
    for (RenderBatch* b : runs) drawer.Draw(*b, pass);
}

}  // namespace engine
