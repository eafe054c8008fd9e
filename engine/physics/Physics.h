#pragma once
#include <glm/glm.hpp>
#include <limits>

#include "engine/core/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

/// Scene queries and settings of the current engine's physics world.
class Physics {
public:
    static constexpr int kDefaultRaycastLayers = ~0;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// World gravity, units per second squared; (0, -9.81, 0) by default.
    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& g);

    /// Nearest collider (triggers included) hit within `maxDistance` on the layers of `layerMask`.
    static bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers);
    /// The same without the hit details.
    static bool Raycast(const Ray& ray, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers);

    /// Layer collision matrix: whether colliders on the two layers (0..31) pass through each other.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    /// Pushes moved transforms and new colliders into the world now (ray casts do it themselves).
    static void SyncTransforms();
};

}  // namespace engine
