/*
 * Builds Bullet shapes from collider descriptions and shares equal ones. Shared looks a shape up
 * by its dimensions, absolute scale, use and mesh, and calls Make on a miss; for a static triangle
 * mesh, Make gets the geometry and its tree from Mesh. Shapes are held weakly and die with their
 * last user, while mesh data is counted by users and may stay idle for a while. The deleter of a
 * triangle mesh shape calls back into the cache, so the cache must outlive those shapes.
 */
#include "engine/physics/bullet/ShapeCache.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/bullet/Entry.h"

namespace engine::bullet {

// Finds or builds the vertex and index arrays and the tree for a mesh. Bullet keeps pointers into
// these arrays instead of copying them, so they live in MeshData beside the tree and must not be
// resized while it exists.
ShapeCache::MeshData* ShapeCache::Mesh(const std::shared_ptr<const CollisionMesh>& mesh) {
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end()) return &it->second;
    // Runs before the insertion: the new entry gets its first user only later, in Shared, and
    // could otherwise be dropped as idle.
    DropIdleMeshes();
    MeshData& d = meshes_[mesh.get()];
    d.mesh = mesh;
    d.vertices.reserve(mesh->vertices.size() * 3);
    for (const auto& v : mesh->vertices) d.vertices.insert(d.vertices.end(), {v.x, v.y, v.z});
    d.indices.assign(mesh->indices.begin(), mesh->indices.end());
    btIndexedMesh part;
    // Integer division ignores leftover indices: 7 indices make 2 triangles.
    part.m_numTriangles = static_cast<int>(d.indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(d.indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(mesh->vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(d.vertices.data());
    part.m_vertexStride = 3 * sizeof(btScalar);
    part.m_indexType = PHY_INTEGER;
    d.arrays = std::make_unique<btTriangleIndexVertexArray>();
    d.arrays->addIndexedMesh(part, PHY_INTEGER);
    d.bvh = std::make_unique<btBvhTriangleMeshShape>(d.arrays.get(), true, true);
    return &d;
}

// Meshes that a shape still uses are never dropped. Of the idle ones, those held by nobody else go
// first, then the longest idle, one per pass, until at most kIdleMeshes remain.
void ShapeCache::DropIdleMeshes() {
    // Only this cache holds the mesh: nobody can ask for it again.
    std::erase_if(meshes_,
                  [](const auto& m) { return m.second.users <= 0 && m.second.mesh.use_count() == 1; });
    for (;;) {
        auto oldest = meshes_.end();
        int idle = 0;
        for (auto it = meshes_.begin(); it != meshes_.end(); ++it) {
            if (it->second.users > 0) continue;
            ++idle;
            if (oldest == meshes_.end() || it->second.idleSince < oldest->second.idleSince) oldest = it;
        }
        if (idle <= kIdleMeshes) return;
        meshes_.erase(oldest);
    }
}

std::shared_ptr<btCollisionShape> ShapeCache::Shared(const Collider::ShapeDesc& d, const glm::vec3& scale,
                                                     bool forBody, const std::string& name) {
    // The sign of the scale is dropped, so mirrored colliders share a shape with unmirrored ones.
    const glm::vec3 s = glm::abs(scale);
    const Key key{
        static_cast<int>(d.type),
        forBody,
        {d.size.x, d.size.y, d.size.z, d.radius, d.height, static_cast<float>(d.direction), s.x, s.y, s.z},
        d.mesh.get()};
    auto& slot = shapes_[key];
    // An expired entry yields null here, and its slot is filled again below.
    if (auto shared = slot.lock()) return shared;
    std::shared_ptr<btCollisionShape> made;
    if (d.type == Collider::ShapeDesc::Type::Mesh && !forBody && MeshUsable(d)) {
        // A triangle mesh is kept while a shape uses it: every level builds its own jar.
        const CollisionMesh* mesh = d.mesh.get();
        btCollisionShape* raw = Make(d, scale, forBody, name).release();
        // Counted after Make, which is what puts the mesh into meshes_. The MeshUsable test above
        // ensures that Make got that far, so at() finds it.
        ++meshes_.at(mesh).users;
        made = std::shared_ptr<btCollisionShape>(raw, [this, mesh](btCollisionShape* shape) {
            // The shape goes first because it points to the tree that DropIdleMeshes may free. The
            // mesh becomes idle only when its last shape is gone, and the clock value orders it by
            // age.
            delete shape;
            auto it = meshes_.find(mesh);
            if (it == meshes_.end() || --it->second.users > 0) return;
            it->second.idleSince = ++idleClock_;
            DropIdleMeshes();
        });
    } else {
        made = std::shared_ptr<btCollisionShape>(Make(d, scale, forBody, name));
    }
    slot = made;
    // Shapes of scenes gone leave expired entries: sweep them once the map has doubled.
    if (shapes_.size() > 2 * sweptSize_ + 64) {
        std::erase_if(shapes_, [](const auto& entry) { return entry.second.expired(); });
        sweptSize_ = shapes_.size();
    }
    return made;
}

bool ShapeCache::MeshUsable(const Collider::ShapeDesc& d) {
    return d.mesh && d.mesh->indices.size() >= 3 && !d.mesh->vertices.empty();
}

// Returns null for a mesh without a full triangle or without vertices, and callers of Shared
// receive that null. Tiny or zero sizes of the primitive shapes are raised to 1e-4.
std::unique_ptr<btCollisionShape> ShapeCache::Make(const Collider::ShapeDesc& d, const glm::vec3& scale,
                                                   bool forBody, const std::string& name) {
    using T = Collider::ShapeDesc::Type;
    const glm::vec3 s = glm::abs(scale);
    switch (d.type) {
        case T::Box: {
            const glm::vec3 half = glm::max(glm::abs(d.size) * s * 0.5f, glm::vec3(1e-4f));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // The margin shrinks with thin boxes: a smallest half extent of 0.5 gives 0.04, one of
            // 0.05 gives 0.01.
            box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
            return box;
        }
        case T::Sphere:
            return std::make_unique<btSphereShape>(std::max(1e-4f, std::abs(d.radius) * MaxAbs(s)));
        case T::Capsule: {
            const int axis = std::clamp(d.direction, 0, 2);
            float across = 0;
            for (int i = 0; i < 3; ++i)
                if (i != axis) across = std::max(across, s[i]);
            const float r = std::max(1e-4f, std::abs(d.radius) * across);
            // The described height includes the caps, while Bullet wants only the straight part.
            // Height 2 and radius 0.5 at scale (1, 2, 3) along y give r = 1.5 and 4 - 3 = 1. A
            // height below the diameter leaves a sphere.
            const float straight = std::max(0.0f, std::abs(d.height) * s[axis] - 2.0f * r);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
            return std::make_unique<btCapsuleShape>(r, straight);
        }
        case T::Mesh:
        case T::ConvexMesh: {
            if (!MeshUsable(d)) return nullptr;
            if (d.type == T::Mesh && forBody) {
                // Logged only when the hull is built, not when a cached one is returned.
                Log::Warning("MeshCollider on '{0}': a moving body needs a convex mesh; using its hull",
                             name);
            }
            if (d.type == T::ConvexMesh || forBody) {
                auto hull = std::make_unique<btConvexHullShape>();
                // Passing false postpones the bounds, which are then computed once for all points.
                for (const auto& v : d.mesh->vertices) hull->addPoint(ToBt(v), false);
                hull->recalcLocalAabb();
                hull->setLocalScaling(ToBt(s));
                return hull;
            }
            MeshData* m = Mesh(d.mesh);
            // The scale sits in a thin wrapper, so differently scaled colliders share one tree.
            return std::make_unique<btScaledBvhTriangleMeshShape>(m->bvh.get(), ToBt(s));
        }
    }
    return nullptr;
}

}  // namespace engine::bullet
