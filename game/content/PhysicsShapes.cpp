/*
 * Supplies the physical side of candies, jars and the dispenser: collider sizes, contact
 * materials, the glass collision mesh and measures of a jar's inside. Jar data starts at
 * InnerProfile, which moves the outer profile inward by the wall thickness; the mesh, the interior
 * box and the volume are all derived from it, so they agree with each other. Glass meshes and
 * contact materials are cached in the current engine and shared by everything that asks for them.
 */
#include "game/content/PhysicsShapes.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/SphereCollider.h"
#include "game/gameplay/CollisionEvents.h"

namespace game {

namespace {

// Glass meshes by jar model, so every copy of a jar shares one search tree.
struct GlassMeshCache {
    std::map<std::string, std::shared_ptr<const engine::CollisionMesh>> meshes;
};

struct CandyMaterialSlot {
    std::shared_ptr<engine::PhysicsMaterial> material;
};

struct DispenserMaterialSlot {
    std::shared_ptr<engine::PhysicsMaterial> material;
};

std::string ProfileKey(const JarModel& jar) {
    // Wall thickness and profile are all that InnerProfile reads, so a jar whose shape changes
    // under the same title gets a new key and not a stale mesh.
    std::string key = jar.title + '|' + std::to_string(jar.wallThickness);
    for (const auto& p : jar.profile) key += '|' + std::to_string(p.radius) + ',' + std::to_string(p.height);
    return key;
}

}  // namespace

CandyColliderShape PhysicsShapes::CandyCollider(const CandyKind& kind) {
    // A kind without a usable size falls back to 0.32. With that size a round candy has radius
    // 0.16, a star or heart 0.144, a lentil about 0.134, and a cube edges of 0.224.
    const float size = kind.size > 0 ? kind.size : 0.32f;
    CandyColliderShape s;
    switch (kind.shape) {
        case CandyShape::Cube:
            // A rounded cube whose corners reach `size`: edges of about 0.7 of it.
            s.type = CandyColliderShape::Type::Box;
            s.size = glm::vec3(size * 0.7f);
            break;
        case CandyShape::Bean:
            s.type = CandyColliderShape::Type::Capsule;
            s.radius = size * 0.3f;
            s.height = size;
            s.direction = 0;
            break;
        case CandyShape::Lentil:
            // Flat candies tumble; a sphere a little smaller than their width stacks like them.
            s.radius = size * 0.42f;
            break;
        case CandyShape::Star:
        case CandyShape::Heart:
            // Like the lentil and round cases this writes only the radius and leaves the type at
            // the struct's default.
            s.radius = size * 0.45f;
            break;
        case CandyShape::Round:
            s.radius = size * 0.5f;
            break;
    }
    return s;
}

engine::Collider* PhysicsShapes::AddCandyCollider(engine::GameObject& candy, const CandyKind& kind) {
    const CandyColliderShape s = CandyCollider(kind);
    switch (s.type) {
        case CandyColliderShape::Type::Box: {
            auto* box = candy.AddComponent<engine::BoxCollider>();
            box->SetSize(s.size);
            return box;
        }
        case CandyColliderShape::Type::Capsule: {
            auto* capsule = candy.AddComponent<engine::CapsuleCollider>();
            capsule->SetRadius(s.radius);
            capsule->SetHeight(s.height);
            capsule->SetDirection(s.direction);
            return capsule;
        }
        case CandyColliderShape::Type::Sphere:
            break;
    }
    // Reached through the Sphere case, and also for a type value that matches no case, so a candy
    // never ends up without a collider.
    auto* sphere = candy.AddComponent<engine::SphereCollider>();
    sphere->SetRadius(s.radius);
    return sphere;
}

void PhysicsShapes::AddCandyPhysics(engine::GameObject& candy, const CandyKind& kind) {
    AddCandyCollider(candy, kind);
    candy.AddComponent<CollisionEvents>();
}

std::shared_ptr<engine::PhysicsMaterial> PhysicsShapes::CandyMaterial() {
    auto& slot = engine::Engine::Current().Get<CandyMaterialSlot>().material;
    // Some friction so piles settle, a little bounce so pours look lively.
    if (!slot) slot = std::make_shared<engine::PhysicsMaterial>("Candy", 0.4f, 0.1f);
    return slot;
}

std::shared_ptr<engine::PhysicsMaterial> PhysicsShapes::DispenserMaterial() {
    auto& slot = engine::Engine::Current().Get<DispenserMaterialSlot>().material;
    if (!slot) {
        // Against the candy material's friction of 0.4, the Minimum rule below picks this 0.05.
        slot = std::make_shared<engine::PhysicsMaterial>("Dispenser", 0.05f, 0.0f);
        // The slick wall decides, whatever the candy's own friction.
        slot->frictionCombine = engine::PhysicsMaterialCombine::Minimum;
    }
    return slot;
}

std::vector<ProfilePoint> PhysicsShapes::InnerProfile(const JarModel& jar) {
    const auto& p = jar.profile;
    const float t = jar.wallThickness;
    std::vector<ProfilePoint> inner;
    inner.reserve(p.size());
    // Gives one inner point per outer point, in the same order. The profile has to run from the
    // bottom centre outward and up, as the side taken as inward depends on that direction.
    for (std::size_t i = 0; i < p.size(); ++i) {
        // Inward normal of a segment going up the profile: (-dh, dr); average at the joints.
        glm::vec2 n(0.0f);
        auto add = [&](std::size_t a, std::size_t b) {
            const glm::vec2 d(p[b].radius - p[a].radius, p[b].height - p[a].height);
            const float len = glm::length(d);
            // A floor segment (1, 0) gives (0, 1), up into the jar; a wall segment (0, 1) gives
            // (-1, 0), towards the axis. Repeated points have no direction and are left out.
            if (len > 1e-6f) n += glm::vec2(-d.y, d.x) / len;
        };
        if (i > 0) add(i - 1, i);
        if (i + 1 < p.size()) add(i, i + 1);
        const float len = glm::length(n);
        // At a corner between floor and wall the two normals average to (-0.707, 0.707): with a
        // thickness of 0.1 the corner (1, 0) moves to about (0.929, 0.071). Where no segment has a
        // direction, the point is simply lifted.
        n = len > 1e-6f ? n / len : glm::vec2(0, 1);
        inner.push_back({std::max(0.0f, p[i].radius + n.x * t), p[i].height + n.y * t});
    }
    // The top stays at the rim height: the inside ends where the glass ends.
    if (!inner.empty() && !p.empty()) inner.back().height = p.back().height;
    return inner;
}

std::shared_ptr<engine::CollisionMesh> PhysicsShapes::LatheMesh(const std::vector<ProfilePoint>& profile,
                                                                int segments) {
    auto mesh = std::make_shared<engine::CollisionMesh>();
    // Too few points or segments give an empty mesh, not a null pointer.
    if (profile.size() < 2 || segments < 3) return mesh;
    const auto rings = static_cast<std::uint32_t>(profile.size());
    const auto seg = static_cast<std::uint32_t>(segments);
    for (const auto& pt : profile) {
        for (std::uint32_t s = 0; s < seg; ++s) {
            const float a = 2.0f * glm::pi<float>() * static_cast<float>(s) / static_cast<float>(seg);
            mesh->vertices.emplace_back(std::cos(a) * pt.radius, pt.height, std::sin(a) * pt.radius);
        }
    }
    for (std::uint32_t r = 0; r + 1 < rings; ++r) {
        for (std::uint32_t s = 0; s < seg; ++s) {
            // The modulo joins the last segment to the first without a second row of seam
            // vertices. With 4 segments, r = 0 and s = 3 give a = 3, b = 0, c = 7 and d = 4.
            const std::uint32_t a = r * seg + s, b = r * seg + (s + 1) % seg;
            const std::uint32_t c = a + seg, d = b + seg;
            // Rings of zero radius (the bottom centre) give degenerate triangles: skip them.
            if (profile[r].radius > 1e-6f) mesh->indices.insert(mesh->indices.end(), {a, b, d});
            if (profile[r + 1].radius > 1e-6f) mesh->indices.insert(mesh->indices.end(), {a, d, c});
        }
    }
    return mesh;
}

std::shared_ptr<const engine::CollisionMesh> PhysicsShapes::JarGlassMesh(const JarModel& jar) {
    auto& cache = engine::Engine::Current().Get<GlassMeshCache>().meshes;
    const std::string key = ProfileKey(jar);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::shared_ptr<const engine::CollisionMesh> mesh = LatheMesh(InnerProfile(jar));
    // Stored as const because all jars with this key share it; a change would reach each of them.
    cache.emplace(key, mesh);
    return mesh;
}

LocalBox PhysicsShapes::JarInterior(const JarModel& jar) {
    const auto inner = InnerProfile(jar);
    if (inner.empty()) return {};
    float widest = 0, bottom = inner.front().height, top = inner.back().height;
    // The box takes the widest radius anywhere in the jar, so it encloses the inside but its
    // corners reach beyond the round glass. A widest radius of 0.9 between heights 0.05 and 2.05
    // gives centre height 1.05 and size (1.8, 2, 1.8).
    for (const auto& p : inner) widest = std::max(widest, p.radius);
    return {glm::vec3(0, (bottom + top) * 0.5f, 0),
            glm::vec3(2 * widest, std::max(0.0f, top - bottom), 2 * widest)};
}

void PhysicsShapes::AddJarGlass(engine::GameObject& jarRoot, const JarModel& jar) {
    jarRoot.AddComponent<engine::MeshCollider>()->SetSharedMesh(JarGlassMesh(jar));
    // The box sits on a child object of its own, found by its name, apart from the solid glass
    // collider on the root.
    auto* volume = engine::GameObject::Create(kSensorVolume, jarRoot.transform());
    auto* box = volume->AddComponent<engine::BoxCollider>();
    const LocalBox interior = JarInterior(jar);
    box->SetCenter(interior.center);
    box->SetSize(interior.size);
    box->SetIsTrigger(true);
    box->SetEnabled(false);  // a description only: the bottle's sensor copies it
}

float PhysicsShapes::InnerVolume(const JarModel& jar, float height) {
    const auto inner = InnerProfile(jar);
    float volume = 0;
    for (std::size_t i = 0; i + 1 < inner.size(); ++i) {
        float h0 = inner[i].height, h1 = inner[i + 1].height;
        // Flat steps enclose no volume, and skipping them also keeps the division below from being
        // by zero. height is measured in jar space, not from the inner floor.
        if (h1 <= h0 || h0 >= height) continue;
        float r0 = inner[i].radius, r1 = inner[i + 1].radius;
        if (h1 > height) {  // cut the frustum at `height`
            // r1 has to be computed before h1 is overwritten. Radii 1 and 2 at heights 0 and 2,
            // cut at 1, give r1 = 1.5 and a volume of about 4.97.
            r1 = r0 + (r1 - r0) * (height - h0) / (h1 - h0);
            h1 = height;
        }
        volume += glm::pi<float>() * (h1 - h0) * (r0 * r0 + r0 * r1 + r1 * r1) / 3.0f;
    }
    return volume;
}

}  // namespace game
