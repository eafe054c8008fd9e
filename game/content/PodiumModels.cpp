/*
 * Turns a podium description into a mesh and puts it on a renderer. Build gets the mesh through
 * MeshFor, which names it by shape, radius and height and gives the model library a builder that
 * calls Make. Make builds the solid standing on y = 0, then paints a blend weight into the vertex
 * alpha. The two colours travel separately in a property block, so podiums that differ only in
 * colour can use the same mesh.
 */
#include "game/content/PodiumModels.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/ModelLibrary.h"

namespace game {

namespace {

using engine::MeshBuilder;
constexpr float kPi = 3.14159265f;

// Faces looking up take the base colour, the sides the secondary one, blended over the bevel.
void PaintTopAndSides(engine::Mesh& mesh) {
    for (auto& v : mesh.EditVertices()) {
        // The weight is 0 up to normal.y = 0.55 and 1 from 0.95, with a smoothstep between:
        // normal.y = 0.65 gives up = 0.25 and alpha 0.156. Faces looking down get 0, like the
        // sides.
        const float up = glm::clamp((v.normal.y - 0.55f) / 0.4f, 0.0f, 1.0f);
        v.color = glm::vec4(1.0f, 1.0f, 1.0f, up * up * (3.0f - 2.0f * up));
    }
}

// An outline in the xz plane raised to `height` with rounded rims (the inflated builder
// works in xy along z, so it is turned to lie flat).
std::shared_ptr<engine::Mesh> Slab(const std::vector<glm::vec2>& outline, float height) {
    auto flat = MeshBuilder::Inflated(outline, height, 0.0f, 6, 4);
    // The rotation applies first and takes (x, y, z) to (x, z, -y), so thickness becomes height;
    // the lift by half the height then puts the underside on y = 0.
    const glm::mat4 m = glm::translate(glm::mat4(1), {0, height * 0.5f, 0}) *
                        glm::rotate(glm::mat4(1), -kPi * 0.5f, glm::vec3(1, 0, 0));
    return MeshBuilder::Combine({{flat.get(), m, glm::vec4(1.0f), 0}});
}

std::vector<glm::vec2> Outline(int samples, const std::function<float(float)>& radius) {
    std::vector<glm::vec2> p;
    for (int i = 0; i < samples; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(samples);
        const float r = radius(a);
        p.emplace_back(std::cos(a) * r, std::sin(a) * r);
    }
    return p;
}

// Regular polygon with its corners rounded by a few smoothing passes.
std::vector<glm::vec2> RoundedPolygon(int sides, float R, int samples) {
    // `radius` is the distance to the side at each angle, with R reached at the corners. For six
    // sides, angle 0 meets the middle of a side at 0.866 R and 30 degrees meets a corner.
    const float sector = 2.0f * kPi / static_cast<float>(sides);
    auto p = Outline(samples, [&](float a) {
        const float local = std::fmod(a + sector * 0.5f, sector) - sector * 0.5f;
        return R * std::cos(sector * 0.5f) / std::cos(local);
    });
    for (int pass = 0; pass < 8; ++pass) {
        // Each pass reads a copy, so no point mixes with neighbours already moved in that pass.
        // The indices wrap because the outline is closed. Corners are pulled inside R.
        const auto q = p;
        for (std::size_t i = 0; i < q.size(); ++i)
            p[i] = (q[(i + q.size() - 1) % q.size()] + q[i] * 2.0f + q[(i + 1) % q.size()]) * 0.25f;
    }
    return p;
}

std::shared_ptr<engine::Mesh> Make(const PodiumModel& p) {
    const float R = p.radius, H = p.height;
    std::shared_ptr<engine::Mesh> m;
    switch (p.shape) {
        case PodiumShape::Round: {
            auto c = MeshBuilder::RoundedCylinder(R, H, H * 0.3f, 72, 6);
            m = MeshBuilder::Combine(
                {{c.get(), glm::translate(glm::mat4(1), {0, H * 0.5f, 0}), glm::vec4(1), 0}});
            break;
        }
        case PodiumShape::Square: {
            auto b = MeshBuilder::RoundedBox({R * 1.8f, H, R * 1.8f}, H * 0.3f, 5);
            m = MeshBuilder::Combine(
                {{b.get(), glm::translate(glm::mat4(1), {0, H * 0.5f, 0}), glm::vec4(1), 0}});
            break;
        }
        case PodiumShape::Stepped: {
            // The upper step sinks 0.001 into the lower one so no gap opens between them; the top
            // therefore ends at H - 0.001.
            const float h0 = H * 0.55f, h1 = H * 0.45f;
            auto low = MeshBuilder::RoundedCylinder(R, h0, h0 * 0.3f, 72, 5);
            auto high = MeshBuilder::RoundedCylinder(R * 0.78f, h1, h1 * 0.3f, 64, 5);
            m = MeshBuilder::Combine(
                {{low.get(), glm::translate(glm::mat4(1), {0, h0 * 0.5f, 0}), glm::vec4(1), 0},
                 {high.get(), glm::translate(glm::mat4(1), {0, h0 + h1 * 0.5f - 0.001f, 0}), glm::vec4(1),
                  0}});
            break;
        }
        case PodiumShape::Star:
            m = Slab(Outline(150,
                             [R](float a) {
                                 // One of the five tips lies at 90 degrees, which Slab turns
                                 // towards -z. The radius runs from 0.72 R in the notches to R at
                                 // the tips, and the power above 1 narrows the tips. Its base
                                 // stays within 0 to 1, as a fractional power needs.
                                 const float w =
                                     std::pow((std::cos(5.0f * (a - kPi * 0.5f)) + 1.0f) * 0.5f, 1.4f);
                                 return R * (0.72f + 0.28f * w);
                             }),
                     H);
            break;
        case PodiumShape::Flower:
            m = Slab(Outline(144, [R](float a) { return R * (0.86f + 0.14f * std::cos(6.0f * a)); }), H);
            break;
        case PodiumShape::Hexagon:
            m = Slab(RoundedPolygon(6, R, 120), H);
            break;
    }
    // Painting comes last because it needs the normals in their final, upright position. A new
    // shape needs its own case above, or `m` is still null here.
    PaintTopAndSides(*m);
    return m;
}

}  // namespace

std::shared_ptr<engine::Mesh> PodiumModels::MeshFor(const PodiumModel& podium) {
    // Whatever Make reads must be part of this key, or different podiums would share a name.
    // std::to_string keeps six decimals, so smaller differences in size do not count.
    const std::string key = "Podium/" + std::to_string(static_cast<int>(podium.shape)) + "/" +
                            std::to_string(podium.radius) + "/" + std::to_string(podium.height);
    return ModelLibrary::Get().Mesh(key, [&] { return Make(podium); });
}

engine::MeshRenderer* PodiumModels::Build(engine::GameObject& root, const PodiumModel& podium) {
    auto* r = root.AddComponent<engine::MeshRenderer>();
    r->SetMesh(MeshFor(podium));
    r->SetSharedMaterial(ModelLibrary::Get().Satin());
    // The satin material is shared, so the colours go into this renderer's block and leave other
    // users of the material unchanged.
    engine::MaterialPropertyBlock block;
    block.SetColor("_BaseColor", podium.color);
    block.SetColor("_SecondaryColor", podium.secondaryColor);
    r->SetPropertyBlock(block);
    return r;
}

}  // namespace game
