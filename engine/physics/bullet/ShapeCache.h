#pragma once
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine::bullet {

/// Identical shapes are shared between bodies (as Bullet intends): a jar of candies then
/// reads one sphere instead of hundreds scattered through memory. Triangle meshes are kept
/// while a shape draws on them.
class ShapeCache {
public:
    ShapeCache() = default;
    ShapeCache(const ShapeCache&) = delete;
    ShapeCache& operator=(const ShapeCache&) = delete;

    /// The shape of `d` at the object's world `scale`, shared with every equal request while
    /// one holds it; nullptr when it has none (a mesh without triangles). `forBody` turns a
    /// triangle mesh into its hull (a moving body needs a convex shape); `name` is for the log.
    std::shared_ptr<btCollisionShape> Shared(const Collider::ShapeDesc& d, const glm::vec3& scale,
                                             bool forBody, const std::string& name);

    /// Entries of the cache (some may have expired) and triangle meshes held.
    int size() const { return static_cast<int>(shapes_.size()); }
    int meshCount() const { return static_cast<int>(meshes_.size()); }

private:
    struct MeshData {
        std::shared_ptr<const CollisionMesh> mesh;  // keeps the arrays alive
        std::unique_ptr<btTriangleIndexVertexArray> arrays;
        std::unique_ptr<btBvhTriangleMeshShape> bvh;
        std::vector<int> indices;
        std::vector<btScalar> vertices;
        /// Live shapes drawing on `bvh`. Without users the data stays while someone else
        /// still holds the mesh (the next scene builds the same one), and goes once only
        /// this cache does.
        int users = 0;
        std::uint64_t idleSince = 0;
    };
    /// Idle meshes kept at most, the longest idle going first.
    static constexpr int kIdleMeshes = 16;

    struct Key {
        int type;
        bool forBody;
        std::array<float, 9> values;
        const CollisionMesh* mesh;
        bool operator<(const Key& o) const {
            return std::tie(type, forBody, values, mesh) < std::tie(o.type, o.forBody, o.values, o.mesh);
        }
    };

    MeshData* Mesh(const std::shared_ptr<const CollisionMesh>& mesh);
    void DropIdleMeshes();
    /// A shape for one collider with its object's world scale; nullptr when it has none.
    std::unique_ptr<btCollisionShape> Make(const Collider::ShapeDesc& d, const glm::vec3& scale, bool forBody,
                                           const std::string& name);
    static bool MeshUsable(const Collider::ShapeDesc& d);

    std::unordered_map<const CollisionMesh*, MeshData> meshes_;
    std::map<Key, std::weak_ptr<btCollisionShape>> shapes_;
    std::size_t sweptSize_ = 0;
    std::uint64_t idleClock_ = 0;
};

}  // namespace engine::bullet
