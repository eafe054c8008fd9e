#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/SingletonComponent.h"

namespace game {

/// Every change of scene: fades a full-screen overlay in, loads the scene, fades it out, and
/// refuses a second load while one runs.
class SceneManager : public SingletonComponent<SceneManager> {
public:
    static constexpr int MENU_LEVEL_INDEX = 0;

    /// The overlay: its alpha fades, and it blocks input while a load runs.
    engine::Ref<engine::CanvasGroup> canvasGroup;
    /// Length of each fade, seconds.
    float duration = 0.5f;
    /// Optional loading indicator, hidden at the end of a load.
    engine::Ref<engine::GameObject> loadingObject;

    /// Starts loading scene `levelIndex` unless a load is already running.
    void LoadScene(int levelIndex);
    engine::Routine LoadSceneAsyncCo(int levelIndex);
    engine::Routine fadeOverlay(float from, float to, float t);

    /// The running load, empty when idle: the re-entrancy guard.
    static engine::Coroutine& _LoadSceneAsyncCo();
    /// True while a load runs.
    static bool Loading();
};

}  // namespace game
