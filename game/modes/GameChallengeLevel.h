#pragma once
#include <glm/glm.hpp>
#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/SingletonComponent.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Template;
class Transform;
}  // namespace engine

namespace game {

class Candy;
class ChallengeLevel;
class ChallengePin;
class GestureRecogniser;

/// Runs one challenge puzzle in the challenge scene: builds it, turns drags into pin moves,
/// judges every candy that lands in a jar and ends the level once, won or lost.
class GameChallengeLevel : public SingletonComponent<GameChallengeLevel> {
public:
    /// The pin being dragged; `pin` is empty when no drag is in progress.
    struct Drag {
        engine::Ref<engine::GameObject> gameObject;
        engine::Ref<ChallengePin> pin;
        /// The pointer's world position at the last step.
        glm::vec3 position{0.0f};
        float distance = 0.0f;
    };

    engine::Ref<GestureRecogniser> gestureRecogniser;
    /// Physics layers of the pin handles.
    int pinLayerMask = 0;
    /// The in-level interface; made non-interactive when the level ends.
    engine::Ref<engine::CanvasGroup> hudCanvasGroup;
    /// Where the puzzle is built.
    engine::Ref<engine::Transform> levelsSpawnPoint;
    /// Set once the level has succeeded or failed; later candies are ignored.
    bool didFinishCurrentLevel = false;
    int MENU_LEVEL_INDEX = 0;
    int GAME_LEVEL_INDEX = 1;
    int GAME_CHALLENGE_LEVEL_INDEX = 3;
    int GAME_CHALLENGE_SELECT_INDEX = 4;
    float candiesScale = 1.5f;

    /// True when the challenge select screen was entered from the normal game scene.
    static bool LastSceneIsGame();
    static void SetLastSceneIsGame(bool value);
    /// Margin table by absolute level index (0.07 below 6 ... 0.005 from 51).
    static float GetErrorMarginByLevelIndex(int levelIndex);

    /// Builds and starts challenge level `index` of the challenge list.
    void StartLevel(int index);
    ChallengeLevel* GetSpawnedLevel() const { return _currentlevel.get(); }
    /// Position of the candy template among the level's kinds, appended when new.
    int AddPrefabToDefined(const engine::Template* prefab);
    void OnBeginDrag();
    void OnDrag();
    void OnEndDrag();
    /// Judges one landed candy.
    void OnCandyFound(Candy* candy, int jarIndex);
    /// End the level once; later calls do nothing.
    void CompleteLevel(float amount);
    void FailLevel();
    engine::Routine CompleteLevelSuccessCo(float score);
    engine::Routine FailLevelSuccessCo();
    /// Waits `t` seconds; plays nothing.
    engine::Routine WaitAndPlayOutroSound(float t);
    void MoveToMainMenu();
    void MoveToNextLevel();
    void ReloadThisLevel();
    void GoBack();

    int currentLevelIndex() const { return _currentlevelIndex; }
    bool isSortingType() const { return _isSortingType; }
    int candiesActual() const { return _candiesActual; }
    /// Sum of the rounded jar targets: the candies that complete the level.
    int CandiesRequired() const;
    /// The fill of the last judged candy, 0..1.
    float lastFill() const { return _lastFill; }
    /// Candies spawned at level start.
    int candiesSpawned() const { return _candiesSpawned; }
    const Drag& drag() const { return _drag; }
    float errorMargin() const { return _errorMarginForThisLevel; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    /// The pointer in screen pixels: the first touch, else the mouse.
    static glm::vec2 Pointer();
    /// The pointer as a world point at the depth of the first pin.
    bool PointerOnPinPlane(glm::vec3& out) const;
    void Unsubscribe();

    float _candiesMultiplier = 1.0f / 6.0f;
    engine::Ref<ChallengeLevel> _currentlevel;
    Drag _drag;
    int _candiesActual = 0;
    int _lastCandyType = -1;
    int _lastCandyTypeIndex = 0;
    int _lastCandyTypeCount = 0;
    std::map<int, int> _candiesByJar;
    float _errorMarginForThisLevel = 0.93f;
    int _currentlevelIndex = 0;
    std::map<int, int> _PrefabIndexByEntityIndex;
    std::vector<int> _DefinedPrefabIndexOrder;
    std::vector<const engine::Template*> _DefinedPrefabs;
    bool _isSortingType = false;
    float _lastFill = 0.0f;
    int _candiesSpawned = 0;
    bool _subscribedHub = false;
    bool _subscribedGestures = false;
};

}  // namespace game
