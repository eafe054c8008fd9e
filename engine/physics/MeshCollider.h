#pragma once
#include <memory>

#include "engine/physics/Collider.h"

namespace engine {

/// Triangles as a collider: concave for static and kinematic use, or their convex hull
/// (`convex`), which a dynamic body needs.
class MeshCollider : public Collider {
public:
    const std::shared_ptr<const CollisionMesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh);
    bool convex() const { return convex_; }
    void SetConvex(bool value);

    ShapeDesc Shape() const override;

private:
    std::shared_ptr<const CollisionMesh> mesh_;
    bool convex_ = false;
};

}  // namespace engine
