/*
 * Holds a capsule's dimensions and axis and describes them in Shape; each setter announces its
 * change through ShapeChanged.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

namespace engine {

void CapsuleCollider::SetCenter(const glm::vec3& c) {
    center_ = c;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    ShapeChanged();
}

Collider::ShapeDesc CapsuleCollider::Shape() const {
    ShapeDesc d;
    d.type = ShapeDesc::Type::Capsule;
    d.center = center_;
    d.radius = radius_;
    // The two caps alone need twice the radius: radius 1.5 with height 2 yields 3.
    d.height = std::max(height_, 2.0f * radius_);
    d.direction = direction_;
    return d;
}

}  // namespace engine
