/*
 * Runs one challenge level, from building its scene to the panel that reports a win or a loss.
 * StartLevel instantiates the level, fits the jar models and spawns the candies in numbers derived
 * from jar capacity. The player drags pins through the gesture events and Update, and every landed
 * candy reaches OnCandyFound. With several jars a candy must land in its own jar; with one jar the
 * kinds must arrive in the order of the entities. CompleteLevel and FailLevel share
 * didFinishCurrentLevel, so the first outcome stands.
 */
#include "game/modes/GameChallengeLevel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/GameEvents.h"
#include "game/core/SceneManager.h"
#include "game/gameplay/Candy.h"
#include "game/gameplay/CandySpawner.h"
#include "game/gameplay/GestureRecogniser.h"
#include "game/gameplay/JarDefinition.h"
#include "game/levels/ChallengeLevels.h"
#include "game/levels/LevelSet.h"
#include "game/levels/Levels.h"
#include "game/modes/ChalengeSpawner.h"
#include "game/modes/ChallengeJar.h"
#include "game/modes/ChallengeLevel.h"
#include "game/modes/ChallengeMarker.h"
#include "game/modes/ChallengePin.h"
#include "game/modes/PaneChallengeLevelCompleted.h"
#include "game/ui/PanelManager.h"

namespace game {

namespace {
// Kept by the engine instead of the component, so the static accessors work without a level
// instance.
struct ChallengeFlags {
    bool lastSceneIsGame = false;
};
}  // namespace

bool GameChallengeLevel::LastSceneIsGame() {
    return engine::Engine::Current().Get<ChallengeFlags>().lastSceneIsGame;
}

void GameChallengeLevel::SetLastSceneIsGame(bool value) {
    engine::Engine::Current().Get<ChallengeFlags>().lastSceneIsGame = value;
}

// The margin shrinks as the index grows. The first bound is exclusive and the others inclusive: 5
// gives 0.07, 6 and 10 give 0.05, 11 gives 0.025 and 51 gives 0.005. GameBonusLevel uses the same
// steps.
float GameChallengeLevel::GetErrorMarginByLevelIndex(int levelIndex) {
    if (levelIndex < 6) return 0.07f;
    if (levelIndex <= 10) return 0.05f;
    if (levelIndex <= 20) return 0.025f;
    if (levelIndex <= 30) return 0.02f;
    if (levelIndex <= 40) return 0.015f;
    if (levelIndex <= 50) return 0.01f;
    return 0.005f;
}

void GameChallengeLevel::Awake() {
    SingletonComponent<GameChallengeLevel>::Awake();
    if (gestureRecogniser) {
        gestureRecogniser->onBeginDrag.AddListener(this, &GameChallengeLevel::OnBeginDrag);
        gestureRecogniser->onEndDrag.AddListener(this, &GameChallengeLevel::OnEndDrag);
        _subscribedGestures = true;
    }
}

void GameChallengeLevel::Start() {
    // Subscribed before StartLevel spawns anything, so no landing candy goes uncounted.
    GameEvents::Instance()->onCandyFound.AddListener(this, &GameChallengeLevel::OnCandyFound);
    _subscribedHub = true;
    StartLevel(ChallengeLevels::LevelIndex());
}

// Unsubscribing when disabled is the safe choice: a listener must not outlive its scene.
void GameChallengeLevel::OnDisable() {
    Unsubscribe();
}

// Calling Unsubscribe again after OnDisable is harmless because its flag is already cleared. The
// gesture listeners are added in Awake and so are removed here, not when the component is
// disabled.
void GameChallengeLevel::OnDestroy() {
    Unsubscribe();
    if (_subscribedGestures && gestureRecogniser) {
        gestureRecogniser->onBeginDrag.RemoveListener(this, &GameChallengeLevel::OnBeginDrag);
        gestureRecogniser->onEndDrag.RemoveListener(this, &GameChallengeLevel::OnEndDrag);
    }
    _subscribedGestures = false;
    SingletonComponent<GameChallengeLevel>::OnDestroy();
}

void GameChallengeLevel::Unsubscribe() {
    if (_subscribedHub && GameEvents::HasInstance())
        GameEvents::Instance()->onCandyFound.RemoveListener(this, &GameChallengeLevel::OnCandyFound);
    _subscribedHub = false;
}

void GameChallengeLevel::StartLevel(int index) {
    ChallengeLevels* list = ChallengeLevels::Instance();
    const int count = list ? static_cast<int>(list->levels.levels.size()) : 0;
    if (count == 0) {
        engine::Log::Error("No challenge level to start: the challenge list is empty");
        return;
    }
    // A player who never picked a level (-1) or a list that shrank since: the first level.
    if (index < 0 || index >= count) {
        engine::Log::Warning("Challenge level {0} is not in the list of {1}; starting level 0", index, count);
        index = 0;
    }
    _currentlevelIndex = index;
    const engine::Template* tmpl = list->levels.levels[static_cast<std::size_t>(index)];
    engine::GameObject* root = engine::Instantiate(*tmpl, levelsSpawnPoint.get());
    // Clears the offset, rotation and scale the template may carry, so the level sits exactly on
    // the spawn point.
    root->transform()->SetLocalPosition({0, 0, 0});
    root->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
    root->transform()->SetLocalScale({1, 1, 1});
    ChallengeLevel* level = root->GetComponent<ChallengeLevel>();
    // Stored even when null: the drag and candy handlers test _currentlevel and do nothing without
    // it.
    _currentlevel = level;
    if (!level) {
        engine::Log::Error("Challenge level {0} has no ChallengeLevel on its root", index);
        return;
    }
    _isSortingType = level->jars.size() > 1;

    // Groups the entities by extraInt, the index of the jar they are bound for. The pointers refer
    // into level->entities, so that vector must not change while the map is in use.
    std::map<int, std::vector<const Level::LevelEntity*>> byJar;
    for (const auto& e : level->entities) byJar[e.extraInt].push_back(&e);

    const LevelSet* set = Levels::ActiveLevelSet();
    std::vector<JarDefinition*> jarDefs;
    for (std::size_t k = 0; k < level->jars.size(); ++k) {
        ChallengeJar* jar = level->jars[k].get();
        JarDefinition* def = nullptr;
        if (jar && set && jar->jarModelIndex >= 0 &&
            jar->jarModelIndex < static_cast<int>(set->jars.size())) {
            engine::GameObject* model = engine::Instantiate(
                *set->jars[static_cast<std::size_t>(jar->jarModelIndex)], jar->transform());
            model->transform()->SetLocalPosition({0, 0, 0});
            model->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
            model->transform()->SetLocalScale({1, 1, 1});
            def = model->GetComponent<JarDefinition>();
            jar->spawnedJar = def;
            jar->FitSensor();
        }
        // Pushed even when null, so that jarDefs keeps the same indices as level->jars; the
        // spawner loop looks jars up by extraInt.
        jarDefs.push_back(def);
        auto group = byJar.find(static_cast<int>(k));
        // The marker takes the colour of the first entity bound for the jar. A single jar accepts
        // every kind, so it gets no marker.
        if (_isSortingType && jar && jar->marker && group != byJar.end() && !group->second.empty())
            jar->marker->Show(group->second.front()->GetColor());
        if (def) def->ClearColors();
    }

    // Gives each distinct candy a kind number and records the order expected by a level with one
    // jar. Entities with candies A, B, A give the prefabs {A, B} and the order {0, 1, 0}, and
    // entity 2 maps to kind 0.
    _DefinedPrefabIndexOrder = {};
    _PrefabIndexByEntityIndex = {};
    _DefinedPrefabs = {};
    for (std::size_t i = 0; i < level->entities.size(); ++i) {
        const int kind = AddPrefabToDefined(level->entities[i].candy);
        _PrefabIndexByEntityIndex[static_cast<int>(i)] = kind;
        _DefinedPrefabIndexOrder.push_back(kind);
    }

    // Larger candies mean fewer of them: at a scale of 1.5 the factor is 1/6, and a jar with a
    // capacity of 300 needs 50. ChallengePuzzleLoader checks puzzles with the same formula at a
    // fixed 1.5.
    _candiesMultiplier = 1.0f / (candiesScale * 4.0f);

    _candiesSpawned = 0;
    for (auto& ref : level->spawners) {
        ChalengeSpawner* s = ref.get();
        if (!s || !s->candySpawner) continue;
        const int i = s->entityIndex;
        if (i < 0 || i >= static_cast<int>(level->entities.size())) continue;
        const engine::Template* candy = level->entities[static_cast<std::size_t>(i)].candy;
        if (!candy) continue;
        CandySpawner* spawner = s->candySpawner.get();
        // The id is the entity index, not the kind, because OnCandyFound uses candy->id to look up
        // the target jar and the kind.
        spawner->ids = {i};
        spawner->prefabs = {candy};
        spawner->spawnRadiusSingle = 0.1f;
        float total = 0;
        // Adds up all entities of this candy, whichever jar they are bound for, and the ratio then
        // takes this spawner's part. Two entities of count 0.5 for jars of 300 total 300, so a
        // ratio of 0.5 makes 25 candies. A jar without a definition counts with the default
        // capacity, as it does when the target is worked out.
        for (const auto& e : level->entities) {
            if (e.candy != candy) continue;
            const JarDefinition* def = e.extraInt >= 0 && e.extraInt < static_cast<int>(jarDefs.size())
                                           ? jarDefs[e.extraInt]
                                           : nullptr;
            total += e.count * static_cast<float>(def ? def->candiesTotal : JarDefinition{}.candiesTotal);
        }
        const int n = engine::Mathf::RoundToInt(total * _candiesMultiplier * s->ratio);
        for (int c = 0; c < n; ++c) {
            // Laid out in a block of rows so the candies start apart instead of on one point.
            const glm::vec3 at = s->transform()->position() + s->SlotOffset(c, candiesScale);
            // Multiplies the scale the candy already has, so differences in size between templates
            // are kept.
            engine::GameObject* go = spawner->SpawnSingle(at, [this](engine::GameObject* made) {
                made->transform()->SetLocalScale(made->transform()->localScale() * candiesScale);
            });
            if (go) ++_candiesSpawned;
        }
        engine::Log::Info("SPAWNED: {0} x {1}", n, candy->name());
    }

    // Uses the index from Levels, not the challenge `index`. The margin affects only the fill
    // shown and scored; the number of candies needed to finish does not depend on it.
    _errorMarginForThisLevel = 1.0f - GetErrorMarginByLevelIndex(Levels::AbsoluteLevelIndex());
    GameEvents::Instance()->onChallengeLevelStarted.Invoke(index);
}

// Returns the position of `prefab` in the list, adding it when new. Templates are compared by
// address, so two equal templates at different addresses are two kinds.
int GameChallengeLevel::AddPrefabToDefined(const engine::Template* prefab) {
    auto it = std::find(_DefinedPrefabs.begin(), _DefinedPrefabs.end(), prefab);
    if (it != _DefinedPrefabs.end()) return static_cast<int>(it - _DefinedPrefabs.begin());
    _DefinedPrefabs.push_back(prefab);
    return static_cast<int>(_DefinedPrefabs.size()) - 1;
}

glm::vec2 GameChallengeLevel::Pointer() {
    if (engine::Input::touchCount() > 0) return engine::Input::GetTouch(0).position;
    return engine::Input::mousePosition();
}

// Projects the pointer to the depth of the first pin, measured along z from the camera; the other
// pins are dragged as if they lay at that depth too. `out` is left untouched when it returns
// false.
bool GameChallengeLevel::PointerOnPinPlane(glm::vec3& out) const {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !_currentlevel || _currentlevel->pins.empty() || !_currentlevel->pins.front())
        return false;
    const float depth =
        std::fabs(_currentlevel->pins.front()->transform()->position().z - camera->transform()->position().z);
    const glm::vec2 p = Pointer();
    out = camera->ScreenToWorldPoint({p.x, p.y, depth});
    return true;
}

void GameChallengeLevel::OnBeginDrag() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !_currentlevel || _currentlevel->pins.empty()) return;
    const glm::vec2 p = Pointer();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay({p.x, p.y, 0}), hit, 1000.0f, pinLayerMask))
        return;
    // The ray hits a collider that is a child of the pin object, so ChallengePin is looked up on
    // the parent. If the parent has none, _drag.pin is empty and Update ignores the drag.
    engine::Transform* parent = hit.collider ? hit.collider->transform()->parent() : nullptr;
    if (!parent) return;
    engine::Log::Info("BEGIN DRAG: " + parent->gameObject()->name());
    _drag.gameObject = parent->gameObject();
    _drag.distance = 0;
    _drag.pin = parent->gameObject()->GetComponent<ChallengePin>();
    PointerOnPinPlane(_drag.position);
}

void GameChallengeLevel::OnDrag() {
    ChallengePin* pin = _drag.pin.get();
    if (!pin) return;
    glm::vec3 p;
    if (!PointerOnPinPlane(p)) return;
    const glm::vec3 delta = p - _drag.position;
    // Only the part of the movement along the bar counts. For a bar turned by 90 degrees, moving
    // the pointer up by 0.5 slides it by 0.5, and moving it sideways does nothing.
    const glm::vec3 local = pin->transform()->InverseTransformDirection(delta);
    pin->SlideRel(local.x);
    // SlideRel takes a relative step, so the reference point has to follow the pointer; otherwise
    // the whole distance would be added again each frame.
    _drag.position = p;
}

void GameChallengeLevel::OnEndDrag() {
    // CompleteLevel and FailLevel also clear the pin, so releasing the pointer after the level has
    // ended stops here.
    if (!_drag.pin) return;
    engine::Log::Info("END DRAG: " + (_drag.gameObject ? _drag.gameObject->name() : std::string()));
    _drag.pin.reset();
    _drag.gameObject.reset();
}

void GameChallengeLevel::Update() {
    if (_drag.pin) OnDrag();
}

int GameChallengeLevel::CandiesRequired() const {
    if (!_currentlevel) return 0;
    int required = 0;
    for (const auto& jar : _currentlevel->jars) {
        const JarDefinition* def = jar ? jar->spawnedJar.get() : nullptr;
        const int total = def ? def->candiesTotal : JarDefinition{}.candiesTotal;
        // Rounds per jar before adding, exactly as OnCandyFound does. With a factor of 1/6, two
        // jars of 100 need 17 each, 34 in all, while rounding the sum would give 33.
        required += engine::Mathf::RoundToInt(_candiesMultiplier * static_cast<float>(total));
    }
    return required;
}

// Judges one landed candy: first whether it breaks the rules, then how far the jars are filled,
// and last whether enough have landed to end the level. Candies that arrive after the outcome are
// ignored.
void GameChallengeLevel::OnCandyFound(Candy* candy, int jarIndex) {
    if (didFinishCurrentLevel || !candy || !_currentlevel) return;
    ++_candiesActual;
    const auto& entities = _currentlevel->entities;
    if (candy->id < 0 || candy->id >= static_cast<int>(entities.size())) return;
    if (_isSortingType) {
        if (jarIndex != entities[static_cast<std::size_t>(candy->id)].extraInt) {
            FailLevel();
            return;
        }
    } else {
        // _lastCandyTypeIndex counts the runs begun so far, so it also points at the next expected
        // kind. With the order {0, 1, 0}, after the first run has begun another 0 continues it, a
        // 1 starts the second run, and then a 0 starts the third. Any other change of kind loses
        // at once, as does a new run after the last.
        const int kind = _PrefabIndexByEntityIndex[candy->id];
        if (kind == _lastCandyType) {
            ++_lastCandyTypeCount;
        } else {
            if (_lastCandyTypeIndex >= static_cast<int>(_DefinedPrefabIndexOrder.size()) ||
                kind != _DefinedPrefabIndexOrder[static_cast<std::size_t>(_lastCandyTypeIndex)]) {
                FailLevel();
                return;
            }
            _lastCandyType = kind;
            ++_lastCandyTypeIndex;
            _lastCandyTypeCount = 1;
        }
    }

    ++_candiesByJar[jarIndex];
    int required = 0;
    float share = 0;
    const int jars = static_cast<int>(_currentlevel->jars.size());
    for (int k = 0; k < jars; ++k) {
        const int n = _candiesByJar[k];
        const ChallengeJar* jar = _currentlevel->jars[static_cast<std::size_t>(k)].get();
        const JarDefinition* def = jar ? jar->spawnedJar.get() : nullptr;
        const int target = engine::Mathf::RoundToInt(
            _candiesMultiplier * static_cast<float>(def ? def->candiesTotal : JarDefinition{}.candiesTotal));
        required += target;
        const float needed = _errorMarginForThisLevel * static_cast<float>(target);
        // Each jar's share stops at 1, so extra candies in one jar cannot hide a shortage in
        // another. With a target of 50 and a factor of 0.93, needed is 46.5 and the 47th candy
        // fills the jar. A target of 0 counts as full and avoids dividing by zero.
        share += needed > 0 ? engine::Mathf::Clamp01(static_cast<float>(n) / needed) : 1.0f;
    }
    const float fill = jars > 0 ? engine::Mathf::Clamp01(share / static_cast<float>(jars)) : 0.0f;
    _lastFill = fill;
    auto* hub = GameEvents::Instance();
    hub->onCandyAmountChanged.Invoke(candy->id, fill);
    hub->onCandiesChanged.Invoke(fill);

    // The end depends on the full count over all jars, so the fill can reach 1 a few candies
    // earlier without finishing the level.
    if (_candiesActual < required) return;
    if (_isSortingType || _lastCandyTypeIndex == static_cast<int>(_DefinedPrefabIndexOrder.size()))
        CompleteLevel(fill);
    else
        FailLevel();  // some expected kind never came
}

// The flag is set before the coroutine starts, so a candy landing during the outro cannot turn a
// win into a loss. Dropping the pin ends a drag in progress, which Update would otherwise
// continue.
void GameChallengeLevel::CompleteLevel(float amount) {
    if (didFinishCurrentLevel) return;
    didFinishCurrentLevel = true;
    if (hudCanvasGroup) hudCanvasGroup->SetInteractable(false);
    if (gestureRecogniser) gestureRecogniser->SetEnabled(false);
    _drag.pin.reset();
    StartCoroutine(CompleteLevelSuccessCo(amount));
}

// Locks the level in the same way as CompleteLevel; whichever of the two runs first decides.
void GameChallengeLevel::FailLevel() {
    if (didFinishCurrentLevel) return;
    didFinishCurrentLevel = true;
    if (hudCanvasGroup) hudCanvasGroup->SetInteractable(false);
    if (gestureRecogniser) gestureRecogniser->SetEnabled(false);
    _drag.pin.reset();
    StartCoroutine(FailLevelSuccessCo());
}

// Only waits `t` seconds; both endings use it as the pause before their event and panel.
engine::Routine GameChallengeLevel::WaitAndPlayOutroSound(float t) {
    co_await engine::WaitForSeconds(t);
}

engine::Routine GameChallengeLevel::CompleteLevelSuccessCo(float score) {
    co_await WaitAndPlayOutroSound(1.0f);
    GameEvents::Instance()->onChallengeLevelCompleted.Invoke(_currentlevelIndex);
    if (PanelManager* panels = PanelManager::Instance()) {
        // The score is handed over before the panel is shown. The completed event above fires even
        // when there is no panel manager.
        if (engine::GameObject* panel = panels->findPanel("Panel-LevelCompleted"))
            if (auto* completed = panel->GetComponent<PaneChallengeLevelCompleted>())
                completed->SetScore(score);
        panels->showPanel("Panel-LevelCompleted");
    }
}

engine::Routine GameChallengeLevel::FailLevelSuccessCo() {
    co_await WaitAndPlayOutroSound(1.0f);
    GameEvents::Instance()->onChallengeLevelFailed.Invoke(_currentlevelIndex);
    if (PanelManager* panels = PanelManager::Instance()) panels->showPanel("Panel-LevelFailed");
}

void GameChallengeLevel::MoveToMainMenu() {
    SceneManager::Instance()->LoadScene(MENU_LEVEL_INDEX);
}
void GameChallengeLevel::MoveToNextLevel() {
    SceneManager::Instance()->LoadScene(GAME_LEVEL_INDEX);
}
// Loading the scene again gives a fresh component, whose Start takes the level from
// ChallengeLevels::LevelIndex(). StartLevel alone would not clear didFinishCurrentLevel.
void GameChallengeLevel::ReloadThisLevel() {
    SceneManager::Instance()->LoadScene(GAME_CHALLENGE_LEVEL_INDEX);
}
void GameChallengeLevel::GoBack() {
    SceneManager::Instance()->LoadScene(GAME_CHALLENGE_SELECT_INDEX);
}

}  // namespace game
