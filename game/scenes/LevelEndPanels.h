#pragma once

namespace engine {
class Transform;
}

namespace game {

class BottleController;
class JarReferenceImage2;
class PanelManager;

/// The normal level's end panels: "Panel-LevelCompleted" (lid choice, result, reward panel,
/// mystery box, challenge unlocked) and "Panel-LevelFailed".
class LevelEndPanels {
public:
    /// `reference` is the level's target picture the comparison shows.
    static void AddLevelCompleted(engine::Transform* canvas, PanelManager& manager, BottleController* bottle,
                                  JarReferenceImage2* reference);
    static void AddLevelFailed(engine::Transform* canvas, PanelManager& manager);
};

}  // namespace game
