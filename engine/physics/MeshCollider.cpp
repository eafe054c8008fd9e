/*
 * Describes a shared triangle mesh to the physics world, either as it stands or as a convex hull.
 */
#include "engine/physics/MeshCollider.h"

namespace engine {

void MeshCollider::SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh) {
    mesh_ = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool value) {
    if (convex_ == value) return;
    convex_ = value;
    ShapeChanged();
}

Collider::ShapeDesc MeshCollider::Shape() const {
    ShapeDesc d;
    d.type = convex_ ? ShapeDesc::Type::ConvexMesh : ShapeDesc::Type::Mesh;
    // Shares ownership of the mesh without copying its triangles; it is null until one is set.
    d.mesh = mesh_;
    return d;
}

}  // namespace engine
