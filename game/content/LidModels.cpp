/*
 * Shapes a lid mesh from its shape, radius and height, and puts it on an object with the shared
 * plastic material. Make draws each shape as a profile turned around the vertical axis, and adds
 * extra parts to some of them through MeshBuilder::Combine. Height 0 is the jar's rim, so the
 * negative heights reach below it. MeshFor caches the result in ModelLibrary, so lids with equal
 * measures share one mesh.
 */
#include "game/content/LidModels.h"

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/ModelLibrary.h"

namespace game {

namespace {

using engine::MeshBuilder;
constexpr float kPi = 3.14159265f;
const glm::vec4 kBase(1.0f);
// Both colours are white and differ only in alpha: 1 marks the parts that take the lid's tint, 0
// those that stay white.
const glm::vec4 kSecondary(1.0f, 1.0f, 1.0f, 0.0f);

// Quarter arc from angle a0 to a1 (radians) around `c`, appended to a lathe profile.
void Arc(std::vector<glm::vec2>& p, glm::vec2 c, float r, float a0, float a1, int steps) {
    // Both ends are included, so 3 steps append 4 points. steps must be above 0, as it is the
    // divisor.
    for (int i = 0; i <= steps; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
        p.push_back(c + glm::vec2(std::cos(a), std::sin(a)) * r);
    }
}

// A cap from the skirt's bottom (below the rim) to a rounded top edge at `top`.
std::vector<glm::vec2> Cap(float R, float bottom, float top, float bevel) {
    std::vector<glm::vec2> p = {{0, bottom}, {R - bevel * 0.5f, bottom}};
    // The lower edge is rounded with half the bevel and the upper edge with the full one; the
    // straight wall is simply the line between the two arcs. The bevel must not exceed R, or the
    // upper arc would cross the axis.
    Arc(p, {R - bevel * 0.5f, bottom + bevel * 0.5f}, bevel * 0.5f, -kPi * 0.5f, 0.0f, 3);
    Arc(p, {R - bevel, top - bevel}, bevel, 0.0f, kPi * 0.5f, 5);
    p.push_back({0, top});
    return p;
}

std::shared_ptr<engine::Mesh> Make(const LidModel& lid) {
    const float R = lid.radius, H = lid.height;
    const float skirt = -H * 0.3f;
    switch (lid.shape) {
        case LidShape::Flat:
            // For H = 1 the skirt is at -0.3 and the top at 0.7, so the cap is exactly H tall,
            // with 0.3 of it below the rim.
            return MeshBuilder::Lathe(Cap(R, skirt, H * 0.7f, H * 0.3f), 56, 45.0f);
        case LidShape::Dome: {
            std::vector<glm::vec2> p = {{0, skirt}, {R, skirt}, {R, H * 0.25f}};
            // Starts at i = 1 because the shoulder point at 0.25 H is already in the list. The
            // last step reaches 0.25 H + 0.75 H = H.
            for (int i = 1; i <= 10; ++i) {  // flattened half dome
                const float a = kPi * 0.5f * static_cast<float>(i) / 10.0f;
                p.push_back({R * 0.97f * std::cos(a), H * 0.25f + (H * 0.75f) * std::sin(a)});
            }
            // The cosine of a rounded quarter turn is not exactly 0; the top must lie on the axis
            // to close.
            p.back().x = 0;
            auto cap = MeshBuilder::Lathe(p, 56, 45.0f);
            auto band = MeshBuilder::Torus(R * 0.99f, H * 0.07f, 56, 10);
            // The parts hold raw pointers, so cap and band have to stay alive until Combine
            // returns. The same holds for the knob and the crown.
            return MeshBuilder::Combine(
                {{cap.get(), glm::mat4(1), kBase, 0},
                 {band.get(), glm::translate(glm::mat4(1), {0, H * 0.22f, 0}), kSecondary, 0}});
        }
        case LidShape::Knob: {
            auto cap = MeshBuilder::Lathe(Cap(R, skirt, H * 0.55f, H * 0.25f), 56, 45.0f);
            // The knob's centre lies 0.2 R above the cap's top while its radius is 0.22 R, so it
            // sinks slightly into the cap instead of floating over it.
            auto knob = MeshBuilder::Sphere(R * 0.22f, 24, 14);
            auto stem = MeshBuilder::Cylinder(R * 0.1f, H * 0.3f, 20, false);
            return MeshBuilder::Combine(
                {{cap.get(), glm::mat4(1), kBase, 0},
                 {stem.get(), glm::translate(glm::mat4(1), {0, H * 0.65f, 0}), kSecondary, 0},
                 {knob.get(), glm::translate(glm::mat4(1), {0, H * 0.55f + R * 0.2f, 0}), kSecondary, 0}});
        }
        case LidShape::Cork: {
            // Tapered into the neck, wider crown on top.
            std::vector<glm::vec2> p = {{0, -H * 0.55f}, {R * 0.86f, -H * 0.55f}, {R * 0.92f, 0}};
            // Starting a little below the horizontal, at -0.2 radians, the arc lets the side flare
            // from 0.92 R at the rim to almost R at about 0.86 H before it rounds off into the
            // top.
            Arc(p, {R - H * 0.12f, H - H * 0.12f}, H * 0.12f, -0.2f, kPi * 0.5f, 5);
            p.push_back({0, H});
            return MeshBuilder::Lathe(p, 48, 40.0f);
        }
        case LidShape::Screw: {
            // Grooved band like a screw cap's grip.
            std::vector<glm::vec2> p = {{0, skirt}, {R, skirt}};
            const int grooves = 5;
            const float y0 = skirt + H * 0.1f, y1 = H * 0.75f;
            for (int i = 0; i <= grooves * 4; ++i) {
                const float y = y0 + (y1 - y0) * static_cast<float>(i) / static_cast<float>(grooves * 4);
                // There are 21 points, and i = 2, 6, 10, 14 and 18 are drawn in by 3.5 percent,
                // which gives the five grooves. The wall ends at 0.75 H, where the arc below
                // begins.
                const float groove = (i % 4 == 2) ? 0.035f : 0.0f;
                p.push_back({R * (1.0f - groove), y});
            }
            Arc(p, {R - H * 0.25f, H - H * 0.25f}, H * 0.25f, 0.0f, kPi * 0.5f, 5);
            p.push_back({0, H});
            return MeshBuilder::Lathe(p, 64, 30.0f);
        }
        case LidShape::Crown: {
            auto cap = MeshBuilder::Lathe(Cap(R, skirt, H * 0.5f, H * 0.2f), 56, 45.0f);
            std::vector<MeshBuilder::Part> parts = {{cap.get(), glm::mat4(1), kBase, 0}};
            auto spike = MeshBuilder::Capsule(R * 0.09f, H * 0.7f, 12, 4);
            auto jewel = MeshBuilder::Sphere(R * 0.1f, 14, 8);
            const int points = 8;
            // One spike mesh and one jewel mesh are placed eight times, 45 degrees apart, on a
            // circle of 0.78 R. Each jewel sits 0.35 H above its spike's centre, at 0.97 H.
            for (int i = 0; i < points; ++i) {
                const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(points);
                const glm::vec3 at(std::cos(a) * R * 0.78f, H * 0.62f, std::sin(a) * R * 0.78f);
                parts.push_back({spike.get(), glm::translate(glm::mat4(1), at), kBase, 0});
                parts.push_back({jewel.get(), glm::translate(glm::mat4(1), at + glm::vec3(0, H * 0.35f, 0)),
                                 kSecondary, 0});
            }
            auto dome = MeshBuilder::Ellipsoid({R * 0.55f, H * 0.45f, R * 0.55f}, 32, 12);
            parts.push_back({dome.get(), glm::translate(glm::mat4(1), {0, H * 0.45f, 0}), kBase, 0});
            return MeshBuilder::Combine(parts);
        }
    }
    // A shape value without a case gets the flat lid, so the function still returns a mesh.
    return MeshBuilder::Lathe(Cap(R, skirt, H * 0.7f, H * 0.3f), 56, 45.0f);
}

}  // namespace

std::shared_ptr<engine::Mesh> LidModels::MeshFor(const LidModel& lid) {
    // The key must name each value that Make reads; a new field that changes the geometry belongs
    // here too. Numbers are written with six decimals, as in 1.000000, so lids that differ by less
    // than that share a mesh.
    const std::string key = "Lid/" + std::to_string(static_cast<int>(lid.shape)) + "/" +
                            std::to_string(lid.radius) + "/" + std::to_string(lid.height);
    return ModelLibrary::Get().Mesh(key, [&] { return Make(lid); });
}

engine::MeshRenderer* LidModels::Build(engine::GameObject& root, const LidModel& lid) {
    auto* r = root.AddComponent<engine::MeshRenderer>();
    r->SetMesh(MeshFor(lid));
    r->SetSharedMaterial(ModelLibrary::Get().Plastic());
    return r;
}

}  // namespace game
