/*
 * Turns a jar's profile into its glass mesh, puts that mesh on a game object and works out where
 * candies sit inside. Mesh and candy spots both start from PhysicsShapes::InnerProfile, so the
 * drawn inner wall and the filling agree with each other. Build gets its mesh through GlassMesh,
 * which calls MakeGlass only when the library has none for that jar. FillPositions needs no scene
 * objects and just returns points in jar space.
 */
#include "game/content/JarModels.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <random>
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

// The outer wall from the bottom up. Negative radii become 0, a profile of fewer than two points
// is replaced by a plain cylinder, and a point on the axis is put in front when needed, so that
// the turned bottom is a closed disc.
std::vector<glm::vec2> Outer(const JarModel& jar) {
    std::vector<glm::vec2> p;
    for (const auto& q : jar.profile) p.emplace_back(std::max(q.radius, 0.0f), q.height);
    if (p.size() < 2) p = {{0, 0}, {1, 0}, {1, 3}};
    if (p.front().x > 1e-4f) p.insert(p.begin(), glm::vec2(0, p.front().y));
    return p;
}

std::shared_ptr<engine::Mesh> MakeGlass(const JarModel& jar) {
    const auto outer = Outer(jar);
    // Used only by the fallback inner wall below.
    const float t = std::clamp(jar.wallThickness, 0.01f, 0.2f);
    // The inner wall is the very surface the candies rest on, walked from the rim down.
    std::vector<glm::vec2> inner;
    for (const auto& q : PhysicsShapes::InnerProfile(jar)) inner.emplace_back(q.radius, q.height);
    if (inner.size() < 2) inner = {{0, t}, {std::max(outer.back().x - t, 0.0f), outer.back().y}};
    std::reverse(inner.begin(), inner.end());
    // After the reversal the last point is the lowest one; on the axis it closes the inner bottom.
    inner.back().x = 0.0f;
    // A round lip over the rim joins the two walls.
    std::vector<glm::vec2> shell = outer;
    const glm::vec2 rim = outer.back(), in = inner.front();
    const glm::vec2 mid = (rim + in) * 0.5f;
    const float r = glm::distance(rim, in) * 0.5f;
    // Five points of a half circle, from the outer wall over to the inner one; the end points are
    // the walls' own. With radii 1.0 and 0.9 at one height, mid is 0.95 and r 0.05, so i = 3 lies
    // 0.05 above the rim.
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

// Radius inside the glass at height y.
float InnerRadiusAt(const std::vector<ProfilePoint>& inner, float y) {
    if (inner.empty()) return 0.0f;
    if (y <= inner.front().height) return inner.front().radius;
    for (std::size_t i = 1; i < inner.size(); ++i) {
        if (y <= inner[i].height) {
            // The earlier tests leave y above point i - 1, so t is above 0 and at most 1. Between
            // (radius 0.8, height 0) and (1.0, 2), y = 0.5 gives t = 0.25 and radius 0.85.
            const float t =
                (y - inner[i - 1].height) / std::max(inner[i].height - inner[i - 1].height, 1e-5f);
            return inner[i - 1].radius + (inner[i].radius - inner[i - 1].radius) * t;
        }
    }
    return inner.back().radius;
}

}  // namespace

// May return fewer than `count` spots when `fillTop` is reached first. `size` must be above zero,
// because the radius is divided by a step derived from it.
std::vector<glm::vec3> JarModels::FillPositions(const JarModel& jar, float size, int count, float fillTop) {
    const auto inner = PhysicsShapes::InnerProfile(jar);
    std::vector<glm::vec3> out;
    const float step = size * 0.93f;
    const float floor = inner.empty() ? 0.0f : inner.front().height;
    const float rim = inner.empty() ? 3.0f : inner.back().height;
    const float rimRadius = InnerRadiusAt(inner, rim);
    // A generator of its own: a picture built in the middle of a level (a missing target
    // picture's preview) must not move the level's own random draws.
    std::mt19937 random(0x6a6172u);
    // Maps the generator's full 32-bit range onto -1 to 1.
    auto unit = [&random] { return static_cast<float>(random()) * (2.0f / 4294967295.0f) - 1.0f; };
    // Draws points in a cube until one falls inside the unit ball, so no direction is favoured.
    auto jitter = [&unit] {
        for (;;) {
            const glm::vec3 p(unit(), unit(), unit());
            if (glm::dot(p, p) <= 1.0f) return p;
        }
    };
    for (int layer = 0; static_cast<int>(out.size()) < count && layer < 4000; ++layer) {
        // Spots are centres, hence the half size above the floor. For size 0.4 the layers lie
        // about 0.305 apart, closer than a candy's size, as each settles into the gaps of the one
        // below.
        const float y = floor + size * 0.5f + static_cast<float>(layer) * step * 0.82f;
        if (y > fillTop) break;
        float radius = InnerRadiusAt(inner, std::min(y, rim)) - size * 0.5f;
        // The heap loses a tenth of the rim radius per candy size of height and stops at 0.4 of
        // it, six sizes up.
        if (y > rim) radius = rimRadius * std::max(0.4f, 1.0f - (y - rim) / (size * 10.0f)) - size * 0.5f;
        // Keeps at least one spot per layer: the nearest grid point is at the axis in even layers
        // and about 0.56 step from it in odd ones.
        radius = std::max(radius, step * 0.6f);
        std::vector<glm::vec3> ring;
        const float off = (layer % 2) ? step * 0.5f : 0.0f;
        const int n = static_cast<int>(radius / step) + 1;
        for (int j = -n; j <= n; ++j)
            for (int i = -n - 1; i <= n + 1; ++i) {
                // Odd rows shift by half a step and rows lie 0.866 step apart, which makes a
                // triangular grid with neighbours one step away. Odd layers shift as a whole by
                // `off`; the extra i on each side covers both shifts.
                const float x = (static_cast<float>(i) + ((j % 2) ? 0.5f : 0.0f)) * step + off;
                const float z = static_cast<float>(j) * step * 0.866f + off * 0.5f;
                if (x * x + z * z > radius * radius) continue;
                ring.push_back(glm::vec3(x, y, z) + jitter() * (size * 0.09f));
            }
        // A random order makes the top layer end unevenly, like a real pour.
        for (std::size_t k = ring.size(); k > 1; --k) std::swap(ring[k - 1], ring[random() % k]);
        for (const auto& p : ring) {
            if (static_cast<int>(out.size()) >= count) break;
            out.push_back(p);
        }
    }
    return out;
}

std::shared_ptr<engine::Mesh> JarModels::GlassMesh(const JarModel& jar) {
    // The title is the key, so jars with equal titles share the first one's mesh.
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
    // Keeps the local pose; the zero position below then puts the anchor exactly on the animator,
    // and it follows when the animator moves.
    anchor->SetParent(animator->transform(), false);
    anchor->SetLocalPosition(glm::vec3(0.0f));
    return r;
}

}  // namespace game
