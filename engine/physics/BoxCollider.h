#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// An axis-aligned box in the object's local space.
class BoxCollider : public Collider {
public:
    glm::vec3 center() const { return center_; }
    void SetCenter(const glm::vec3& c);
    /// Full size in local units.
    glm::vec3 size() const { return size_; }
    void SetSize(const glm::vec3& s);

    ShapeDesc Shape() const override;

private:
    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
};

}  // namespace engine
