#include "game/content/CandyModels.h"

#include <algorithm>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/ModelLibrary.h"

namespace game {

namespace {
// Candies come by the hundred: keep them smooth but light on vertices. Sizes follow the
// colliders of PhysicsShapes::CandyCollider, so piles look as tight as they are.
// Detail 0 is the full mesh; 1 and 2 are the coarser levels drawn when a candy is small on
// screen (and 2 by the shadow pass).
std::shared_ptr<engine::Mesh> Make(CandyShape shape, float s, int detail) {
    using engine::MeshBuilder;
    static constexpr int kSegments[3] = {20, 12, 8};
    static constexpr int kRings[3] = {12, 8, 5};
    const int seg = kSegments[detail], rings = kRings[detail];
    switch (shape) {
        case CandyShape::Round:
            return MeshBuilder::Sphere(s * 0.5f, seg, rings);
        case CandyShape::Lentil:
            return MeshBuilder::Ellipsoid({s * 0.47f, s * 0.24f, s * 0.47f}, seg, rings - 2);
        case CandyShape::Cube:
            return MeshBuilder::RoundedBox(glm::vec3(s * 0.72f), s * 0.16f, 3 - detail);
        case CandyShape::Star:
            return MeshBuilder::StarPrism(5, s * 0.5f, s * 0.25f, s * 0.36f, s * 0.04f, detail);
        case CandyShape::Heart:
            return MeshBuilder::HeartPrism(s, s * 0.4f, s * 0.05f, detail);
        case CandyShape::Bean: {  // lies along x, like its collider
            auto c = MeshBuilder::Capsule(s * 0.28f, s, seg - 4, std::max(2, rings / 2 - 1));
            const glm::mat4 m = glm::rotate(glm::mat4(1.0f), 1.5707963f, glm::vec3(0, 0, 1));
            return MeshBuilder::Combine({{c.get(), m, glm::vec4(1.0f), 0}});
        }
    }
    return MeshBuilder::Sphere(s * 0.5f, seg, rings);
}

// Projected sizes in pixels (about a candy's width) below which the coarser levels draw: no
// facets show at detail 1 under about 36 pixels, nor at detail 2 under about 20.
constexpr float kLodPixels[2] = {36.0f, 20.0f};
}  // namespace

std::shared_ptr<engine::Mesh> CandyModels::MeshFor(CandyShape shape, float size, int detail) {
    detail = std::clamp(detail, 0, 2);
    const std::string key = "Candy/" + std::to_string(static_cast<int>(shape)) + "/" + std::to_string(size) +
                            "/" + std::to_string(detail);
    return ModelLibrary::Get().Mesh(key, [&] { return Make(shape, size, detail); });
}

engine::MeshRenderer* CandyModels::Build(engine::GameObject& root, const CandyKind& kind) {
    auto* r = root.AddComponent<engine::MeshRenderer>();
    r->SetMesh(MeshFor(kind.shape, kind.size));
    r->SetLods({{MeshFor(kind.shape, kind.size, 1), kLodPixels[0]},
                {MeshFor(kind.shape, kind.size, 2), kLodPixels[1]}});
    r->SetSharedMaterial(ModelLibrary::Get().Candy());
    return r;
}

}  // namespace game
