/*
 * Holds a box's center and size and hands them over through Shape; each setter calls ShapeChanged
 * to announce the new values.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetCenter(const glm::vec3& c) {
    center_ = c;
    ShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& s) {
    size_ = s;
    ShapeChanged();
}

Collider::ShapeDesc BoxCollider::Shape() const {
    ShapeDesc d;
    d.type = ShapeDesc::Type::Box;
    d.center = center_;
    d.size = size_;
    return d;
}

}  // namespace engine
