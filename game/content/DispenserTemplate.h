#pragma once
#include "game/content/DispenserGeometry.h"

namespace engine {
class GameObject;
}

namespace game {

/// Builds a dispenser's physical side on a template root: the named hierarchy, the funnel
/// colliders, the handle and the spawn point, the CandySpawner and the JarController wired to
/// them. Models are added to the same objects by name.
class DispenserTemplate {
public:
    /// Call from a Template builder: the components take their references when they wake.
    static void Build(engine::GameObject& root, const DispenserGeometry& geometry = {});
};

}  // namespace game
