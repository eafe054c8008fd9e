#pragma once
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/physics/PhysicsMaterial.h"

namespace engine {

class Rigidbody;

/// Base of the collider shapes. A collider under an active Rigidbody (on its object or a
/// descendant) is part of that body; one without a body is static and follows its transform.
/// Triggers report OnTriggerEnter / OnTriggerExit instead of colliding. Which body a collider
/// belongs to, and its place on it, are taken when it is enabled or its shape changes.
class Collider : public Component {
public:
    /// What the physics world builds, in the collider's local space (its transform's scale
    /// is applied on top).
    struct ShapeDesc {
        enum class Type { Box, Sphere, Capsule, Mesh, ConvexMesh };
        Type type = Type::Box;
        glm::vec3 center{0.0f};
        /// Box: full size.
        glm::vec3 size{1.0f};
        float radius = 0.5f;
        /// Capsule: total height, caps included.
        float height = 2.0f;
        /// Capsule axis: 0 x, 1 y, 2 z.
        int direction = 1;
        std::shared_ptr<const CollisionMesh> mesh;
    };

    ~Collider() override;

    /// A trigger reports overlaps and lets bodies pass.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);
    /// The surface material; nullptr for the default one.
    const std::shared_ptr<PhysicsMaterial>& sharedMaterial() const { return material_; }
    /// Assigns the material (nullptr: the default one); its current values are applied.
    void SetSharedMaterial(std::shared_ptr<PhysicsMaterial> material);
    /// The body this collider is part of, or nullptr when static (or not in the world).
    Rigidbody* attachedRigidbody() const;

    /// The shape to build, in local units.
    virtual ShapeDesc Shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Subclasses call this after changing their shape values.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    std::shared_ptr<PhysicsMaterial> material_;
    void* slot_ = nullptr;  // the world's record of this collider; opaque here
    int childIndex_ = -1;   // position inside its body's compound, -1 when static
};

}  // namespace engine
