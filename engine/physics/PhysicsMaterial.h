#pragma once
#include <string>

namespace engine {

/// How two materials' values are combined; when they differ the later one in this list wins.
enum class PhysicsMaterialCombine : int { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

/// Surface values of a collider, shared between colliders. Changes reach colliders when the
/// material is (re)assigned to them.
class PhysicsMaterial {
public:
    PhysicsMaterial() = default;
    PhysicsMaterial(std::string n, float friction, float bounce)
        : name(std::move(n)), dynamicFriction(friction), staticFriction(friction), bounciness(bounce) {}

    std::string name;
    /// Friction while sliding, 0 and up.
    float dynamicFriction = 0.6f;
    /// Friction at rest; the solver uses one coefficient, so this only documents intent.
    float staticFriction = 0.6f;
    /// 0 (no bounce) to 1 (elastic).
    float bounciness = 0.0f;
    PhysicsMaterialCombine frictionCombine = PhysicsMaterialCombine::Average;
    PhysicsMaterialCombine bounceCombine = PhysicsMaterialCombine::Average;
};

}  // namespace engine
