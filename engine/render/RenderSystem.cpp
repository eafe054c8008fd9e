#include "engine/render/RenderSystem.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/render/BatchDrawer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPasses.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

namespace engine {

struct RenderSystem::Gpu {
    RenderDevice device;
    RenderQueue queue;
};

RenderSystem::RenderSystem() : gpu_(std::make_unique<Gpu>()) {
    Engine::Current().AddHooks(this);
}

RenderSystem::~RenderSystem() {
    if (Engine::Exists()) Engine::Current().RemoveHooks(this);
    for (Renderer* r : renderers_) r->registryIndex = -1;
    gpu_->device.DeleteBuffers(gpu_->queue.GpuBuffers());
    gpu_->device.DeleteAll();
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
    for (Camera* c : Camera::allCameras()) RenderCamera(*c);
}

void RenderSystem::RenderCamera(Camera& camera) {
    if (!Screen::graphicsAvailable()) return;
    Gpu& g = *gpu_;
    if (g.device.UseCurrentContext()) g.queue.ForgetGpuNames();
    ++stats_.camerasRendered;

    g.queue.Build(camera, renderers_);
    g.device.DeleteBuffers(g.queue.TakeFreedBuffers());
    BatchDrawer drawer(g.device, stats_, settings_, instancing_);
    for (RenderBatch* b : g.queue.opaque()) drawer.Upload(*b);
    for (RenderBatch* b : g.queue.transparent()) drawer.Upload(*b);

    drawer.Begin();
    Light* light = Light::main();
    PassState pass = CameraPassState(camera, light);
    const auto casterMask = light ? static_cast<unsigned>(light->shadowCasterMask) : 0u;
    ShadowPass(g.device, drawer, light, g.queue.ShadowCasters(casterMask), pass);
    CameraTarget target;
    if (BeginCameraTarget(g.device, camera, msaaSamples_, target)) {
        OpaquePass(drawer, g.queue.opaque(), pass);
        TransparentPass(drawer, g.queue.transparent(), pass);
        EndCameraTarget(target);
    }
    drawer.End();
}

}  // namespace engine
