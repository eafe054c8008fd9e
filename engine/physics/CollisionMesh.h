#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

/// Triangles for a MeshCollider, in the collider's local space. Share one instance between
/// colliders: the physics world builds its search tree once per mesh.
struct CollisionMesh {
    std::vector<glm::vec3> vertices;
    /// Three indices per triangle.
    std::vector<std::uint32_t> indices;

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

}  // namespace engine
