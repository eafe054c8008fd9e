#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/platform/GraphicsContext.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Missing.h"

namespace test {

/// A fresh headless engine with real GL: one offscreen GL ES context serves the whole test
/// program; each test gets a clean engine that sees graphics as available.
class RenderTest : public EngineTest {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 480;

    void SetUp() override {
        EngineTest::SetUp();
        static std::unique_ptr<engine::GraphicsContext> context = engine::GraphicsContext::Create(
            engine::GraphicsContext::Mode::Offscreen, kWidth, kHeight, "render tests");
        if (!context) CONFETTO_MISSING() << "no offscreen GL ES context";
        auto& s = engine::Screen::state();
        s.width = kWidth;
        s.height = kHeight;
        s.safeArea = {0, 0, kWidth, kHeight};
        s.graphicsAvailable = true;
    }

    /// A camera at `position` looking at `target`, clearing to `background`.
    engine::Camera* MakeCamera(const glm::vec3& position, const glm::vec3& target,
                               const engine::Color& background = engine::Color(0, 0, 0, 1)) {
        auto* go = engine::GameObject::Create("Camera");
        go->transform()->SetPosition(position);
        go->transform()->LookAt(target);
        auto* cam = go->AddComponent<engine::Camera>();
        cam->backgroundColor = background;
        return cam;
    }

    /// A directional light shining along `direction`.
    engine::Light* MakeLight(const glm::vec3& direction) {
        auto* go = engine::GameObject::Create("Light");
        go->transform()->LookAt(direction);
        return go->AddComponent<engine::Light>();
    }

    /// An object at `position` drawing `mesh` with `material`, tinted `color` through a block.
    engine::MeshRenderer* MakeRenderer(std::shared_ptr<engine::Mesh> mesh,
                                       std::shared_ptr<engine::Material> material, const glm::vec3& position,
                                       const engine::Color& color = engine::Color(1.0f)) {
        auto* go = engine::GameObject::Create("Renderer");
        go->transform()->SetPosition(position);
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->SetMesh(std::move(mesh));
        r->SetSharedMaterial(std::move(material));
        engine::MaterialPropertyBlock block;
        block.SetColor("_BaseColor", color);
        r->SetPropertyBlock(block);
        return r;
    }

    const engine::RenderStats& stats() { return engine::RenderSystem::Get().stats(); }

    /// The screen as drawn by the last frame.
    std::shared_ptr<engine::Texture2D> ReadScreen() {
        auto t = std::make_shared<engine::Texture2D>(kWidth, kHeight);
        t->ReadPixels({0, 0, kWidth, kHeight}, 0, 0);
        return t;
    }
};

}  // namespace test
