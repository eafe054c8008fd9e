/*
 * Draws each camera by sorting the registered renderers into batches, uploading their data,
 * running a shadow pass and then the colour passes. Renderers, cameras and lights are held as
 * plain pointers that they do not own, so each must be removed before it dies. GL state lives in
 * one Gpu object shared by all cameras. For the main camera, the still set decides whether the
 * picture of unmoving renderers can be reused, must be redrawn or is off, and any failure there
 * falls back to drawing those batches live.
 */
#include "engine/render/RenderSystem.h"

#include <GLES3/gl3.h>

#include <algorithm>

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

// Folds one value into a running hash. The old hash is shifted and added in, so the same values in
// another order give another result.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

// Hashes the raw bytes of a value, so T must have no padding: stray padding bytes would change the
// key while the value stayed the same.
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
    // Width fills the upper 32 bits and height the lower: 1280x720 becomes 1280 * 2^32 + 720,
    // which differs from 720x1280.
    h = Mix(h,
            static_cast<std::uint64_t>(Screen::width()) << 32 | static_cast<std::uint32_t>(Screen::height()));
    h = MixBytes(h, settings);
    // Without a light the key covers the camera, screen and settings only.
    if (!light) return h;
    h = Mix(h, light->transform()->version());
    h = MixBytes(h, light->color);
    h = MixBytes(h, light->intensity);
    h = MixBytes(h, light->shadowStrength);
    h = Mix(h, static_cast<std::uint64_t>(light->shadows));
    h = Mix(h, static_cast<std::uint64_t>(light->shadowResolution));
    return Mix(h, static_cast<std::uint64_t>(light->shadowCasterMask));
}

}  // namespace

struct RenderSystem::Gpu {
    RenderDevice device;
    RenderQueue queue;
    StillSet still;
    StillLayer layer;
    const Camera* stillCamera = nullptr;

    // What the still layer does for `camera` this frame: only the main camera drawing the
    // whole screen keeps one.
    StillSet::Action StillAction(const Camera& camera, const Light* light, const RenderSystem& rs) {
        const bool clears = camera.clearFlags == CameraClearFlags::SolidColor ||
                            camera.clearFlags == CameraClearFlags::Skybox;
        if (!rs.stillLayer() || camera.targetTexture() || !clears || &camera != Camera::main())
            return StillSet::Action::Off;
        // What the still set has learned belongs to one camera, so a change of main camera starts
        // it afresh.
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
    // Renderers may outlive this system; -1 tells their destructors that there is no list slot
    // left to give up.
    for (Renderer* r : renderers_) r->registryIndex = -1;
    gpu_->device.DeleteBuffers(gpu_->queue.GpuBuffers());
    gpu_->device.DeleteAll();
    // GL names mean something only in the context that made them, so the layer is deleted only
    // while that context is current.
    if (gpu_->device.OwnsCurrentContext()) gpu_->layer.Delete();
}

void RenderSystem::Add(Renderer* r) {
    if (r->registryIndex >= 0) return;
    r->registryIndex = static_cast<int>(renderers_.size());
    renderers_.push_back(r);
}

// Removes in constant time by moving the last renderer into the gap, so list order is not kept.
// Removing A from [A, B, C] leaves [C, B] with C's index set to 0. An unregistered renderer is
// ignored.
void RenderSystem::Remove(Renderer* r) {
    const int i = r->registryIndex;
    if (i < 0 || i >= static_cast<int>(renderers_.size()) || renderers_[static_cast<std::size_t>(i)] != r)
        return;
    renderers_[static_cast<std::size_t>(i)] = renderers_.back();
    renderers_[static_cast<std::size_t>(i)]->registryIndex = i;
    renderers_.pop_back();
    // Must come last: when r is itself the last entry, the line that updates the moved renderer
    // has just written r's old index back.
    r->registryIndex = -1;
}

void RenderSystem::Add(Camera* c) {
    if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}
void RenderSystem::Remove(Camera* c) {
    std::erase(cameras_, c);
    gpu_->queue.Remove(c);
    // The still camera is known by address alone, so it is cleared here before a new camera can
    // reuse that address.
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

// Materials are cached by the shader found, not by the name asked for, so an unknown name gets the
// very material that "Lit" gets. Changing it affects every renderer that shares it.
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
    for (Camera* c : Camera::allCameras()) RenderCamera(*c);
}

void RenderSystem::RenderCamera(Camera& camera) {
    if (!Screen::graphicsAvailable()) return;
    Gpu& g = *gpu_;
    // After a context switch the old GL names are forgotten, not deleted, because the same numbers
    // could belong to other objects in the new context.
    if (g.device.UseCurrentContext()) {
        g.queue.ForgetGpuNames();
        g.layer.Forget();
        g.still.Reset();
    }
    ++stats_.camerasRendered;
    Light* light = Light::main();
    // 0 means no multisampling: a setting of 4 gives 4 if the camera allows it, while a setting of
    // 1 gives 0.
    const int samples = camera.allowMSAA && msaaSamples_ > 1 ? msaaSamples_ : 0;
    // Decided before Build, which takes the still set's generation, or 0 when the layer is off.
    const StillSet::Action still = g.StillAction(camera, light, *this);
    g.queue.Build(camera, renderers_, still == StillSet::Action::Off ? 0 : g.still.generation());
    g.device.DeleteBuffers(g.queue.TakeFreedBuffers());
    BatchDrawer drawer(g.device, stats_, settings_, instancing_);
    // Still batches are uploaded even when the layer is reused, since a failure below makes them
    // draw live.
    for (RenderBatch* b : g.queue.still()) drawer.Upload(*b);
    for (RenderBatch* b : g.queue.opaque()) drawer.Upload(*b);
    for (RenderBatch* b : g.queue.transparent()) drawer.Upload(*b);

    drawer.Begin();
    const auto casterMask = light ? static_cast<unsigned>(light->shadowCasterMask) : 0u;
    bool layered = still != StillSet::Action::Off;
    if (still == StillSet::Action::Redraw) {
        // The layer's own shadows come from still casters only: a moving one would leave its
        // shadow behind in the picture.
        PassState sp = CameraPassState(camera, light);
        ShadowPass(g.device, drawer, light, g.queue.ShadowCasters(casterMask, true), sp);
        layered = g.layer.BeginRedraw(g.device, camera, samples);
        if (layered) {
            OpaquePass(drawer, g.queue.still(), sp);
            g.layer.EndRedraw();
        }
        ++stats_.stillLayerRedraws;
    }
    // A fresh state and a second shadow pass, so the live passes do not use the shadows made for
    // the layer from still casters only.
    PassState pass = CameraPassState(camera, light);
    ShadowPass(g.device, drawer, light, g.queue.ShadowCasters(casterMask), pass);
    CameraTarget target;
    // This can fail as well; layered then turns false and the next line sets up the ordinary
    // camera target instead.
    if (layered) layered = g.layer.BeginFrame(g.device, camera, samples, target);
    if (layered || BeginCameraTarget(g.device, camera, msaaSamples_, target)) {
        if (layered) {
            for (const RenderBatch* b : g.queue.still())
                stats_.stillLayerItems += static_cast<int>(b->members.size());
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
