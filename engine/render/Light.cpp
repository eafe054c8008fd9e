/*
 * Adds lights to the render system when enabled and removes them when disabled or destroyed;
 * main() returns the first active and enabled light in the render system's list.
 */
#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Light::~Light() {
    if (Engine::Exists())
        if (auto* rs = RenderSystem::Find()) rs->Remove(this);
}

void Light::OnEnable() {
    RenderSystem::Get().Add(this);
}

void Light::OnDisable() {
    if (auto* rs = RenderSystem::Find()) rs->Remove(this);
}

Light* Light::main() {
    auto* rs = RenderSystem::Find();
    if (!rs) return nullptr;
    for (Light* l : rs->lights())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

}  // namespace engine
