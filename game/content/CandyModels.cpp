#include "game/content/CandyModels.h"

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
std::shared_ptr<engine::Mesh> Make(CandyShape shape, float s) {
    using engine::MeshBuilder;
    switch (shape) {
        case CandyShape::Round: return MeshBuilder::Sphere(s * 0.5f, 20, 12);
        case CandyShape::Lentil: return MeshBuilder::Ellipsoid({s * 0.47f, s * 0.24f, s * 0.47f}, 20, 10);
        case CandyShape::Cube: return MeshBuilder::RoundedBox(glm::vec3(s * 0.72f), s * 0.16f, 3);
        case CandyShape::Star: return MeshBuilder::StarPrism(5, s * 0.5f, s * 0.25f, s * 0.36f, s * 0.04f);
        case CandyShape::Heart: return MeshBuilder::HeartPrism(s, s * 0.4f, s * 0.05f);
        case CandyShape::Bean: {  // lies along x, like its collider
            auto c = MeshBuilder::Capsule(s * 0.28f, s, 16, 5);
            const glm::mat4 m = glm::rotate(glm::mat4(1.0f), 1.5707963f, glm::vec3(0, 0, 1));
            return MeshBuilder::Combine({{c.get(), m, glm::vec4(1.0f), 0}});
        }
    }
    return MeshBuilder::Sphere(s * 0.5f, 20, 12);
}
}  // namespace

std::shared_ptr<engine::Mesh> CandyModels::MeshFor(CandyShape shape, float size) {
    const std::string key = "Candy/" + std::to_string(static_cast<int>(shape)) + "/" + std::to_string(size);
    return ModelLibrary::Get().Mesh(key, [&] { return Make(shape, size); });
}

engine::MeshRenderer* CandyModels::Build(engine::GameObject& root, const CandyKind& kind) {
    auto* r = root.AddComponent<engine::MeshRenderer>();
    r->SetMesh(MeshFor(kind.shape, kind.size));
    r->SetSharedMaterial(ModelLibrary::Get().Candy());
    return r;
}

}  // namespace game
