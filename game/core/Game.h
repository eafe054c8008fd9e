#pragma once
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/SingletonComponent.h"
#include "game/gameplay/ILevelContext.h"
#include "game/levels/ItemType.h"

namespace engine {
class CanvasGroup;
class Collider;
class RawImage;
class SpriteRenderer;
class Template;
class Transform;
}  // namespace engine

namespace game {

class ButtonsGroup;
class Candy;
class GestureRecogniser;
class JarController;
class JarsManager;

/// Runs one normal level: dresses the scene, sets up the ring and buttons, counts the candies
/// landing per kind into a recipe match, ends the level when the bottle is full, and offers
/// the scene changes the end panels call.
class Game : public SingletonComponent<Game>, public ILevelContext {
public:
    engine::Ref<engine::GameObject> directLight;
    engine::Ref<GestureRecogniser> gestureRecogniser;
    /// The in-level interface; its interactable flag says the level still runs.
    engine::Ref<engine::CanvasGroup> hudCanvasGroup;
    engine::Ref<JarsManager> jarsMgr;
    engine::Ref<ButtonsGroup> buttonsGroup;
    std::vector<engine::Ref<engine::RawImage>> imagesWithBackground;
    std::vector<engine::Ref<engine::SpriteRenderer>> spritesWithBackground;
    /// Where the background model is placed when it is a model rather than a picture.
    engine::Ref<engine::Transform> backgroundParent;
    engine::Ref<engine::Transform> podiumParent;
    /// Test mode: the level never ends.
    bool dontFinishLevel = false;
    bool useLimits = false;
    std::vector<int> candiesLimit{1, 1, 1};
    int limitIndex = 0;
    int MENU_LEVEL_INDEX = 0;
    int GAME_LEVEL_INDEX = 1;
    int GAME_CHALLENGE_LEVEL_INDEX = 3;
    int GAME_BONUS_LEVEL_INDEX = 2;
    bool didFinishCurrentLevel = false;
    /// Add decoy buttons up to three.
    bool fillWithButtonsIfLessThan3 = false;

    /// Tolerance x of the table for an absolute level index; the margin is 1 - x.
    static float GetErrorMarginByLevelIndex(int levelIndex);

    void StartLevel(int levelIndex);
    /// Ends the level once; later calls do nothing.
    void FinishLevel(bool success, float score);
    void OnCandyFound(Candy* candy, int dispencer);
    void OnJarConnected(int dispencer);
    void OnJarDisconnected(int dispencer);
    void OnItemUnlocked(ItemType type, int index);
    void OnItemChanged(ItemType type, int index);
    void SetupBackground();
    void SetupPodium();
    void SetupButtonsCollider();
    JarController* GetJar(int index) const;
    /// The bottle's capacity.
    int GetTotalCandies() const;
    int GetActualCandies() const { return _candiesActual; }
    void MoveToNextLevel();
    void _MoveToNextLevel();
    void ReloadThisLevel();
    void MoveToMainMenu();
    void MoveToNextChallengeLevel(int idx);

    int levelIndex() const { return _levelIndex; }
    float errorMargin() const { return _errorMarginForThisLevel; }
    const std::map<int, int>& candiesByType() const { return _candiesByType; }
    /// The kinds of the level's buttons, in button order.
    const std::vector<const engine::Template*>& candiesPrefabs() const { return _candiesPrefabs; }

    // ILevelContext: what the bottle and the dispensers read.
    const LevelSet* GetLevelSet() const override;
    const Level* GetCurrentLevel() const override;
    int GetAbsoluteLevelIndex() const override;
    bool DontFinishLevel() const override { return dontFinishLevel; }
    int LimitIndex() const override { return limitIndex; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine SceneStartCo();
    engine::Routine IntroCo();
    engine::Routine SuccessCo(float score);
    engine::Routine FailureCo();
    void Subscribe();
    void Unsubscribe();

    engine::Ref<engine::GameObject> _oldPodiumGo;
    engine::Ref<engine::GameObject> _oldBackgroundGo;
    std::vector<engine::Ref<JarController>> _jars;
    int _candiesActual = 0;
    int _levelIndex = 0;
    int _lastSelectedJarIndex = -1;
    int _lastSelectedJarCount = 0;
    std::vector<std::pair<int, int>> _actions;
    std::map<int, int> _candiesByType;
    float _errorMarginForThisLevel = 1.0f;
    std::vector<const engine::Template*> _candiesPrefabs;
    bool _subscribed = false;
    bool _finished = false;  // guard when the scene has no HUD
};

}  // namespace game
