#pragma once

namespace engine {
class Transform;
}

namespace game {

class BottleController;
class PanelManager;

/// The normal level's end panels: "Panel-LevelCompleted" (lid choice, result, reward panel,
/// mystery box, challenge unlocked) and "Panel-LevelFailed".
class LevelEndPanels {
public:
    static void AddLevelCompleted(engine::Transform* canvas, PanelManager& manager, BottleController* bottle);
    static void AddLevelFailed(engine::Transform* canvas, PanelManager& manager);
};

}  // namespace game
