/*
 * Makes the coin mesh and puts a renderer for it on a game object. Build gets the mesh from
 * MeshFor, which asks ModelLibrary for it under a name made from the size, and pairs it with the
 * library's gold material. A coin is a disc and one star placed twice, merged into a single mesh.
 */
#include "game/content/CoinModels.h"

#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/ModelLibrary.h"

namespace game {

std::shared_ptr<engine::Mesh> CoinModels::MeshFor(float size) {
    // std::to_string writes six decimals, so sizes that differ only beyond them share a key.
    return ModelLibrary::Get().Mesh("Coin/" + std::to_string(size), [size] {
        using engine::MeshBuilder;
        const float r = size * 0.5f, t = size * 0.16f;
        auto disc = MeshBuilder::Coin(r, t, 40);
        // A low star on each face, in the deeper gold.
        auto star = MeshBuilder::StarPrism(5, r * 0.55f, r * 0.26f, t * 0.5f, 0.0f);
        // Matrices apply right to left: the star turns its +Z side up, then rises by 0.28 of the
        // thickness, about 0.015 at size 0.34.
        const glm::mat4 up = glm::translate(glm::mat4(1), {0, t * 0.28f, 0}) *
                             glm::rotate(glm::mat4(1), -1.5707963f, glm::vec3(1, 0, 0));
        const glm::mat4 down = glm::translate(glm::mat4(1), {0, -t * 0.28f, 0}) *
                               glm::rotate(glm::mat4(1), 1.5707963f, glm::vec3(1, 0, 0));
        return MeshBuilder::Combine({{disc.get(), glm::mat4(1), glm::vec4(1), 0},
                                     {star.get(), up, glm::vec4(1, 1, 1, 0), 0},
                                     {star.get(), down, glm::vec4(1, 1, 1, 0), 0}});
    });
}

engine::MeshRenderer* CoinModels::Build(engine::GameObject& root, float size) {
    auto* r = root.AddComponent<engine::MeshRenderer>();
    r->SetMesh(MeshFor(size));
    r->SetSharedMaterial(ModelLibrary::Get().Gold());
    return r;
}

}  // namespace game
