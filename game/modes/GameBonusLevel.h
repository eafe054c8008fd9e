#pragma once
#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/SingletonComponent.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Template;
}  // namespace engine

namespace game {

class BonusLevelJar;
class ButtonsGroup;
class Candy;
class GestureRecogniser;
class JarController;
class JarsManager;

/// Runs the bonus level: the ring pours coin pieces into the bonus jars, and the level ends
/// (always won) when as many pieces have landed as the jars hold.
class GameBonusLevel : public SingletonComponent<GameBonusLevel> {
public:
    /// The in-level interface; its interactable flag also guards the single finish.
    engine::Ref<engine::CanvasGroup> hudCanvasGroup;
    engine::Ref<JarsManager> jarsMgr;
    engine::Ref<ButtonsGroup> buttonsGroup;
    int MENU_LEVEL_INDEX = 0;
    int GAME_LEVEL_INDEX = 1;
    int GAME_BONUS_LEVEL_INDEX = 2;
    /// Set when the level finishes; the verbal feedback stops reacting then.
    bool didFinishCurrentLevel = false;
    /// The jars measured for progress and completion.
    std::vector<engine::Ref<BonusLevelJar>> jarsDefs;
    /// The coin pieces poured; the first is the synthetic entity's candy.
    std::vector<const engine::Template*> coinsPrefabs;
    // Scene data the controller does not read.
    engine::Ref<engine::GameObject> directLight;
    engine::Ref<GestureRecogniser> gestureRecogniser;
    bool fillWithButtonsIfLessThan3 = false;

    static float GetErrorMarginByLevelIndex(int levelIndex);

    void StartLevel();
    void OnCandyFound(Candy* candy, int jarIndex);
    void FinishLevel(float score);
    /// Sum of the jars' capacities.
    int GetTotalCandies() const;
    int GetActualCandies() const { return _candiesActual; }
    float lastFill() const { return _lastFill; }
    engine::Routine StartLevelCo();
    engine::Routine FinishLevelSuccessCo(float score);
    /// Waits `t` seconds; plays nothing.
    engine::Routine WaitAndPlayOutroSound(float t);
    void MoveToMainMenu();
    void MoveToNextLevel();
    void ReloadThisLevel();

    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    engine::Routine SceneStartCo();

    std::vector<engine::Ref<JarController>> _jars;
    int _candiesActual = 0;
    std::map<int, int> _candiesByJar;
    float _errorMarginForThisLevel = 1.0f;
    float _lastFill = 0.0f;
    std::vector<const engine::Template*> _buttonKinds;
    bool _subscribed = false;
};

}  // namespace game
