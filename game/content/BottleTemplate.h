#pragma once

namespace engine {
class GameObject;
}

namespace game {

/// Builds the bottle (the jar being filled) on a root: the BottleController, the jar model
/// slot "JarRef", the candy sensor "Sensor" (a trigger box that freezes landed candies; it
/// takes the room of each jar model shown) and a kill volume "KillZone" below for candies that
/// miss. The jar models bring their glass and lid anchor.
class BottleTemplate {
public:
    static constexpr const char* kJarRef = "JarRef";
    static constexpr const char* kSensor = "Sensor";
    static constexpr const char* kKillZone = "KillZone";
    /// Depth of the kill volume's top below the bottle's base.
    static constexpr float kKillDepth = 5.0f;

    /// Call from a Template builder: the components take their references when they wake.
    static void Build(engine::GameObject& root);
};

}  // namespace game
