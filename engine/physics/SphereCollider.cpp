/*
 * Describes a sphere in local units for the shared collider code; each setter calls ShapeChanged
 * after storing, so the new value is what gets read.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

void SphereCollider::SetCenter(const glm::vec3& c) {
    center_ = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

Collider::ShapeDesc SphereCollider::Shape() const {
    ShapeDesc d;
    d.type = ShapeDesc::Type::Sphere;
    d.center = center_;
    d.radius = radius_;
    return d;
}

}  // namespace engine
