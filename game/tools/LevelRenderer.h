#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "game/levels/Level.h"

namespace game {

class ColorFinalEffect;
class Game;
class JarCapture;
class JarsManager;

/// Authoring tool in the normal game scene: when a level starts it pours exactly the recipe
/// with the ring's dispensers, closes the jar with the level's lid, photographs it into
/// "Levels/Level{0}.png" and moves on to the next level by reloading the scene. Nothing is
/// drawn between the pictures, so a run costs mostly physics.
class LevelRenderer : public engine::Component {
public:
    /// What the tool run asks for (held by the engine, set from the command line).
    struct Run {
        bool active = false;
        /// Folder that receives "Levels/Level{0}.png".
        std::string outDir;
        /// First and last level index; -1 for the stored index and no limit.
        int from = -1;
        int to = -1;
        engine::Color background{1.0f, 1.0f, 1.0f, 1.0f};
        /// Photograph the challenge puzzles instead of the levels.
        bool challenges = false;
        /// The run started: the progress has been moved to `from`.
        bool started = false;
    };
    static Run& CurrentRun();

    /// Adds the tool to a built game scene when a run is active.
    static void Install(Game& game, engine::Camera& mainCamera);

    /// Switched off while the tool runs (it draws only its own pictures).
    engine::Ref<engine::Camera> cameraWithRenderTarget;
    engine::Ref<JarsManager> jarsManager;
    /// Disabled so no tutorial interferes; optional.
    engine::Ref<engine::GameObject> tutorialController;
    engine::Color bgColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Ref<ColorFinalEffect> colorFinalEffect;
    std::vector<engine::Ref<engine::GameObject>> objectsToDeactivate;
    std::vector<engine::Ref<engine::GameObject>> objectsToActivate;
    /// Hidden only for the photograph: the ring and the scenery behind the jar.
    std::vector<engine::Ref<engine::GameObject>> objectsToHideInPicture;
    float timeScale = 2.0f;
    float timeWaitStart = 1.0f;
    float timeWaitLid = 1.0f;
    float timeWaitEnd = 2.0f;
    int startLevelToRender = -1;
    int maxLevelToRender = -1;
    static constexpr float DT = 0.05f;
    /// Folder of the pictures ("<dir>/Levels/Level{0}.png").
    std::string outputDir;

    void OnLevelStarted(int levelIndex);
    engine::Routine ProcessLevel(Level level);
    engine::Routine processEntityWithRatioCo(int jarIndex, int ratioIndex, Level level, int total);
    engine::Routine processEntityWithEntityCo(int entityIndex, int jarIndex, Level level, int total);
    engine::Routine RenderFrameFromFirstCamera(int levelIndex);
    void OnCandySpawned(engine::GameObject* candy);
    /// Level index and absolute index to 0 (1, 323; or `startLevelToRender`), no limit.
    void ContextMenu_GoT0();
    void ContextMenu_GoT1();
    void ContextMenu_GoT341();
    void ContextMenu_RenderFirst10();

    LevelRenderer();
    ~LevelRenderer() override;
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine PourCo(int jarIndex, int count);
    engine::Routine TurnToCo(int jarIndex);
    void OnTutorialStarted(int n);

    std::unique_ptr<JarCapture> _capture;
    double _startedAt = 0;
};

}  // namespace game
