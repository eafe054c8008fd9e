#include "engine/render/RenderSystem.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/BatchDrawer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPasses.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/StillLayer.h"
#include "engine/render/StillSet.h"

namespace engine {

namespace {

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

template <typename T>
std::uint64_t MixBytes(std::uint64_t h, const T& value) {
    const auto* p = reinterpret_cast<const unsigned char*>(&value);
    for (std::size_t i = 0; i < sizeof(T); ++i) h = Mix(h, p[i]);
    return h;
}

// Everything but the renderers that the still layer's picture depends on.
std::uint64_t ViewKey(const Camera& camera, const Light* light, const RenderSettings& settings) {
    std::uint64_t h = MixBytes(0, camera.worldToCameraMatrix());
    h = MixBytes(h, camera.projectionMatrix());
    h = MixBytes(h, camera.pixelRect());
    h = MixBytes(h, camera.backgroundColor);
    h = Mix(h, static_cast<std::uint64_t>(camera.cullingMask));
    h = Mix(h,
            static_cast<std::uint64_t>(Screen::width()) << 32 | static_cast<std::uint32_t>(Screen::height()));
    h = MixBytes(h, settings);
    if (!light) return h;
    h = Mix(h, light->transform()->version());
    h = MixBytes(h, light->color);
    h = MixBytes(h, light->intensity);
    h = MixBytes(h, light->shadowStrength);
    h = Mix(h, static_cast<std::uint64_t>(light->shadows));
    h = Mix(h, static_cast<std::uint64_t>(light->shadowResolution));
    return Mix(h, static_cast<std::uint64_t>(light->shadowCasterMask));
}

constexpr int kLayerShadows = 1, kLackingShadows = 2;

float Luminance(const glm::vec3& c) {
    return glm::dot(c, glm::vec3(0.3f, 0.59f, 0.11f));
}

float DirectOverAmbient(const Light& light, const RenderSettings& settings) {
    const float ambient =
        Luminance((glm::vec3(settings.ambientSkyColor) + glm::vec3(settings.ambientEquatorColor)) * 0.5f);
    return Luminance(glm::vec3(light.color) * light.intensity) / std::max(ambient, 0.05f);
}

Bounds Around(const std::vector<RenderBatch*>& batches) {
    Bounds box;
    bool any = false;
    for (const RenderBatch* b : batches)
        for (const RenderSlot& s : b->members) {
            const Bounds rb = s.renderer->bounds();
            if (any) {
                box.Encapsulate(rb);
            } else {
                box = rb;
                any = true;
            }
        }
    return box;
}

// The pixels of the still layer that the shadows of `casters` can fall on: the casters' box
// swept along the light, cut to the layer's box, as the camera sees it.
glm::ivec4 ShadowRect(const Camera& camera, const Light& light, const std::vector<RenderBatch*>& casters,
                      const std::vector<RenderBatch*>& layer) {
    const Bounds cast = Around(casters), onto = Around(layer);
    Bounds swept = cast;
    const float reach = 2.0f * glm::length(onto.extents) + glm::length(cast.extents);
    swept.Encapsulate(Bounds{cast.center + light.transform()->forward() * reach, cast.extents});
    const glm::vec3 lo = glm::max(swept.min(), onto.min()), hi = glm::min(swept.max(), onto.max());
    if (glm::any(glm::greaterThan(lo, hi))) return glm::ivec4(0);
    const Rect pr = camera.pixelRect();
    const glm::mat4 vp = camera.projectionMatrix() * camera.worldToCameraMatrix();
    glm::vec2 a(1e9f), b(-1e9f);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        const glm::vec4 c = vp * glm::vec4(corner, 1.0f);
        if (c.w <= 1e-4f) return {pr.x, pr.y, pr.width, pr.height};  // around the camera: all of it
        const glm::vec2 ndc = glm::vec2(c) / c.w;
        a = glm::min(a, ndc);
        b = glm::max(b, ndc);
    }
    a = glm::clamp(a, glm::vec2(-1), glm::vec2(1));
    b = glm::clamp(b, glm::vec2(-1), glm::vec2(1));
    const int x0 = static_cast<int>(std::floor(pr.x + (a.x * 0.5f + 0.5f) * pr.width)) - 1;
    const int y0 = static_cast<int>(std::floor(pr.y + (a.y * 0.5f + 0.5f) * pr.height)) - 1;
    const int x1 = static_cast<int>(std::ceil(pr.x + (b.x * 0.5f + 0.5f) * pr.width)) + 1;
    const int y1 = static_cast<int>(std::ceil(pr.y + (b.y * 0.5f + 0.5f) * pr.height)) + 1;
    const int px = static_cast<int>(pr.x), py = static_cast<int>(pr.y);
    const int cx0 = std::max(x0, px), cy0 = std::max(y0, py);
    const int cx1 = std::min(x1, px + static_cast<int>(pr.width)), cy1 = std::min(y1, py + static_cast<int>(pr.height));
    return {cx0, cy0, std::max(0, cx1 - cx0), std::max(0, cy1 - cy0)};
}

}  // namespace

struct RenderSystem::Gpu {
    RenderDevice device;
    RenderQueue queue;
    StillSet still;
    StillLayer layer;
    const Camera* stillCamera = nullptr;
    // How the layer was lit when it was drawn: newcomers are drawn into it the same way.
    PassState baked;

    // What the still layer does for `camera` this frame: only the main camera drawing the
    // whole screen keeps one.
    StillSet::Action StillAction(const Camera& camera, const Light* light, const RenderSystem& rs) {
        const bool clears = camera.clearFlags == CameraClearFlags::SolidColor ||
                            camera.clearFlags == CameraClearFlags::Skybox;
        if (!rs.stillLayer() || camera.targetTexture() || !clears || &camera != Camera::main())
            return StillSet::Action::Off;
        if (stillCamera != &camera) {
            still.Reset();
            stillCamera = &camera;
        }
        return still.Update(camera, rs.renderers(), ViewKey(camera, light, rs.settings_),
                            static_cast<std::uint64_t>(Time::frameCount()));
    }
};

RenderSystem::RenderSystem() : gpu_(std::make_unique<Gpu>()) {
    Engine::Current().AddHooks(this);
}

RenderSystem::~RenderSystem() {
    if (Engine::Exists()) Engine::Current().RemoveHooks(this);
    for (Renderer* r : renderers_) r->registryIndex = -1;
    gpu_->device.DeleteBuffers(gpu_->queue.GpuBuffers());
    gpu_->device.DeleteAll();
    if (gpu_->device.OwnsCurrentContext()) gpu_->layer.Delete();
}

void RenderSystem::Add(Renderer* r) {
    if (r->registryIndex >= 0) return;
    r->registryIndex = static_cast<int>(renderers_.size());
    renderers_.push_back(r);
}

void RenderSystem::Remove(Renderer* r) {
    const int i = r->registryIndex;
    if (i < 0 || i >= static_cast<int>(renderers_.size()) || renderers_[static_cast<std::size_t>(i)] != r)
        return;
    renderers_[static_cast<std::size_t>(i)] = renderers_.back();
    renderers_[static_cast<std::size_t>(i)]->registryIndex = i;
    renderers_.pop_back();
    r->registryIndex = -1;
}

void RenderSystem::Add(Camera* c) {
    if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}
void RenderSystem::Remove(Camera* c) {
    std::erase(cameras_, c);
    gpu_->queue.Remove(c);
    if (gpu_->stillCamera == c) {
        gpu_->stillCamera = nullptr;
        gpu_->still.Reset();
    }
}
void RenderSystem::Add(Light* l) {
    if (std::find(lights_.begin(), lights_.end(), l) == lights_.end()) lights_.push_back(l);
}
void RenderSystem::Remove(Light* l) {
    std::erase(lights_, l);
}

std::shared_ptr<Material> RenderSystem::DefaultMaterial(std::string_view shaderName) {
    const Shader* s = Shader::Find(shaderName);
    if (!s) s = Shader::Find("Lit");
    for (auto& [k, m] : defaults_)
        if (k == s) return m;
    auto m = std::make_shared<Material>(s, "Default-" + s->name());
    defaults_.emplace_back(s, m);
    return m;
}

void RenderSystem::BeginFrame() {
    stats_ = {};
}

void RenderSystem::WaitForGpu() {
    if (Screen::graphicsAvailable()) glFinish();
}

void RenderSystem::Render() {
    if (!Screen::graphicsAvailable()) return;
    static const bool diag = std::getenv("CONFETTO_RENDER_LOG") != nullptr;
    const auto t0 = std::chrono::steady_clock::now();
    for (Camera* c : Camera::allCameras()) RenderCamera(*c);
    if (diag) {
        glFinish();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        std::fprintf(stderr, "RLOG %d %.2f redraw=%d add=%d shpx=%d items=%d still=%d dc=%d tri=%zu cams=%d\n", Time::frameCount(), ms, stats_.stillLayerRedraws, stats_.stillLayerAdded, stats_.stillLayerShadowPixels,
                     stats_.itemsDrawn, stats_.stillLayerItems, stats_.drawCalls,
                     stats_.triangles, stats_.camerasRendered);
    }
}

void RenderSystem::RenderCamera(Camera& camera) {
    if (!Screen::graphicsAvailable()) return;
    Gpu& g = *gpu_;
    if (g.device.UseCurrentContext()) {
        g.queue.ForgetGpuNames();
        g.layer.Forget();
        g.still.Reset();
    }
    ++stats_.camerasRendered;
    Light* light = Light::main();
    const int samples = camera.allowMSAA && msaaSamples_ > 1 ? msaaSamples_ : 0;
    const StillSet::Action still = g.StillAction(camera, light, *this);
    g.queue.Build(camera, renderers_, still == StillSet::Action::Off ? StillMembers{} : g.still.layer());
    g.device.DeleteBuffers(g.queue.TakeFreedBuffers());
    BatchDrawer drawer(g.device, stats_, settings_, instancing_);
    for (RenderBatch* b : g.queue.still()) drawer.Upload(*b);
    for (RenderBatch* b : g.queue.opaque()) drawer.Upload(*b);
    for (RenderBatch* b : g.queue.transparent()) drawer.Upload(*b);

    drawer.Begin();
    using Casters = RenderQueue::Casters;
    const auto casterMask = light ? static_cast<unsigned>(light->shadowCasterMask) : 0u;
    bool layered = still != StillSet::Action::Off;
    if (still == StillSet::Action::Redraw) {
        // The layer's own shadows come from its members only: a moving caster would leave its
        // shadow behind in the picture.
        g.baked = CameraPassState(camera, light);
        ShadowPass(g.device, drawer, light, g.queue.ShadowCasters(casterMask, Casters::Baked), g.baked,
                   kLayerShadows);
        layered = g.layer.BeginRedraw(g.device, camera, samples);
        if (layered) {
            OpaquePass(drawer, g.queue.still(), g.baked);
            g.layer.EndRedraw();
        }
        ++stats_.stillLayerRedraws;
    } else if (still == StillSet::Action::Add) {
        // Newcomers are lit as the layer was; the shadows they cast come with those of what
        // moves, below.
        layered = g.layer.BeginAdd(camera, samples);
        if (layered) {
            OpaquePass(drawer, g.queue.joining(), g.baked);
            g.layer.EndRedraw();
            for (const RenderBatch* b : g.queue.joining())
                stats_.stillLayerAdded += static_cast<int>(b->members.size());
        }
    }
    PassState pass = CameraPassState(camera, light);
    ShadowPass(g.device, drawer, light, g.queue.ShadowCasters(casterMask), pass);
    PassState lacking;
    glm::ivec4 lackingRect{0};
    if (layered) {
        const auto casters = g.queue.ShadowCasters(casterMask, Casters::Unbaked);
        if (!casters.empty()) {
            lacking = CameraPassState(camera, light);
            ShadowPass(g.device, drawer, light, casters, lacking, kLackingShadows);
            if (lacking.shadowMap) lackingRect = ShadowRect(camera, *light, casters, g.queue.still());
        }
    }
    CameraTarget target;
    if (layered) layered = g.layer.BeginFrame(g.device, camera, samples, target);
    if (layered || BeginCameraTarget(g.device, camera, msaaSamples_, target)) {
        if (layered) {
            for (const RenderBatch* b : g.queue.still())
                stats_.stillLayerItems += static_cast<int>(b->members.size());
            if (lackingRect.z > 0 && lackingRect.w > 0) {
                g.layer.Shade(camera, lacking, lackingRect, DirectOverAmbient(*light, settings_));
                stats_.stillLayerShadowPixels += lackingRect.z * lackingRect.w;
            }
        } else {
            OpaquePass(drawer, g.queue.still(), pass);
        }
        OpaquePass(drawer, g.queue.opaque(), pass);
        TransparentPass(drawer, g.queue.transparent(), pass);
        EndCameraTarget(target);
    }
    if (!layered) g.still.Reset();
    drawer.End();
}

}  // namespace engine
