#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A capsule along one local axis.
class CapsuleCollider : public Collider {
public:
    glm::vec3 center() const { return center_; }
    void SetCenter(const glm::vec3& c);
    /// Radius in local units.
    float radius() const { return radius_; }
    void SetRadius(float r);
    /// Total height including both caps, local units; never less than twice the radius.
    float height() const { return height_; }
    void SetHeight(float h);
    /// 0 x, 1 y, 2 z.
    int direction() const { return direction_; }
    void SetDirection(int axis);

    ShapeDesc Shape() const override;

private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
