#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "game/content/Catalogue.h"

namespace engine {
class GameObject;
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace game {

/// The look of jars: thick clear glass turned from the catalogue profile. The jar stands on
/// its origin; the guide lines of the glass shader are measured from there.
class JarModels {
public:
    /// Names of the objects Build makes.
    static constexpr const char* kLidAnimator = "LeadAnimator";
    static constexpr const char* kLidAnchor = "LeadSpawn";

    /// The shared glass mesh of a jar: inner surface first, then the outer one, so one draw
    /// shows the far wall behind the near one.
    static std::shared_ptr<engine::Mesh> GlassMesh(const JarModel& jar);
    /// Adds the glass renderer to `root` itself and the lid animator object at the lid anchor;
    /// an existing lid anchor ("LeadSpawn") is moved under the animator, otherwise one is made.
    static engine::MeshRenderer* Build(engine::GameObject& root, const JarModel& jar);
    /// Where `count` candies of about `size` sit in the jar as if poured in, bottom first:
    /// jittered layers inside the glass up to `fillTop` (jar space); past the rim the layers
    /// narrow into a heap. The same arguments give the same spots.
    static std::vector<glm::vec3> FillPositions(const JarModel& jar, float size, int count,
                                                float fillTop = 1e9f);
};

}  // namespace game
