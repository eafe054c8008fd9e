#include "game/content/JarModels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/ModelLibrary.h"
#include "game/content/PhysicsShapes.h"

namespace game {

namespace {

constexpr float kPi = 3.14159265f;

std::vector<glm::vec2> Outer(const JarModel& jar) {
    std::vector<glm::vec2> p;
    for (const auto& q : jar.profile) p.emplace_back(std::max(q.radius, 0.0f), q.height);
    if (p.size() < 2) p = {{0, 0}, {1, 0}, {1, 3}};
    if (p.front().x > 1e-4f) p.insert(p.begin(), glm::vec2(0, p.front().y));
    return p;
}

std::shared_ptr<engine::Mesh> MakeGlass(const JarModel& jar) {
    const auto outer = Outer(jar);
    const float t = std::clamp(jar.wallThickness, 0.01f, 0.2f);
    // The inner wall is the very surface the candies rest on, walked from the rim down.
    std::vector<glm::vec2> inner;
    for (const auto& q : PhysicsShapes::InnerProfile(jar)) inner.emplace_back(q.radius, q.height);
    if (inner.size() < 2) inner = {{0, t}, {std::max(outer.back().x - t, 0.0f), outer.back().y}};
    std::reverse(inner.begin(), inner.end());
    inner.back().x = 0.0f;
    // A round lip over the rim joins the two walls.
    std::vector<glm::vec2> shell = outer;
    const glm::vec2 rim = outer.back(), in = inner.front();
    const glm::vec2 mid = (rim + in) * 0.5f;
    const float r = glm::distance(rim, in) * 0.5f;
    for (int i = 1; i < 6; ++i) {
        const float a = kPi * static_cast<float>(i) / 6.0f;
        shell.push_back(mid + glm::vec2(std::cos(a) * r, std::sin(a) * r));
    }
    shell.push_back(in);
    const auto innerMesh = engine::MeshBuilder::Lathe(inner, 56, 50.0f);
    const auto outerMesh = engine::MeshBuilder::Lathe(shell, 56, 50.0f);
    return engine::MeshBuilder::Combine({{innerMesh.get(), glm::mat4(1.0f), glm::vec4(1.0f), 0},
                                         {outerMesh.get(), glm::mat4(1.0f), glm::vec4(1.0f), 0}});
}

}  // namespace

std::shared_ptr<engine::Mesh> JarModels::GlassMesh(const JarModel& jar) {
    return ModelLibrary::Get().Mesh("Jar/" + jar.title, [&] { return MakeGlass(jar); });
}

engine::MeshRenderer* JarModels::Build(engine::GameObject& root, const JarModel& jar) {
    auto* r = root.AddComponent<engine::MeshRenderer>();
    r->SetMesh(GlassMesh(jar));
    r->SetSharedMaterial(ModelLibrary::Get().Glass());
    r->castShadows = false;
    auto* animator = engine::GameObject::Create(kLidAnimator, root.transform());
    animator->transform()->SetLocalPosition(jar.lidAnchor);
    engine::Transform* anchor = root.transform()->Find(kLidAnchor);
    if (!anchor) anchor = engine::GameObject::Create(kLidAnchor, root.transform())->transform();
    anchor->SetParent(animator->transform(), false);
    anchor->SetLocalPosition(glm::vec3(0.0f));
    return r;
}

}  // namespace game
