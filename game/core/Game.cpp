/*
 * Runs a level from scene start to the end panel. Start launches a coroutine that subscribes to
 * the event hub, dresses the scene and, one frame later, calls StartLevel, which resets the counts
 * and sets up jars and buttons. From then on the hub drives it: each candy found updates the
 * counts and the recipe match, and a full bottle leads to FinishLevel, whose coroutines announce
 * the result and show a panel. The scene changes at the end rely on Levels to carry the progress
 * into the next scene.
 */
#include "game/core/Game.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "game/content/ContentLibrary.h"
#include "game/core/GameEvents.h"
#include "game/core/SceneManager.h"
#include "game/gameplay/BottleController.h"
#include "game/gameplay/ButtonsGroup.h"
#include "game/gameplay/Candy.h"
#include "game/gameplay/JarController.h"
#include "game/gameplay/JarDefinition.h"
#include "game/gameplay/JarsManager.h"
#include "game/levels/BetterRandom.h"
#include "game/levels/ChallengeLevels.h"
#include "game/levels/ItemsManager.h"
#include "game/levels/Level.h"
#include "game/levels/LevelSet.h"
#include "game/levels/Levels.h"
#include "game/modes/GameChallengeLevel.h"
#include "game/ui/PanelLevelCompleted.h"
#include "game/ui/PanelManager.h"

namespace game {

// The upper bounds are inclusive: index 5 still gets 0.07, index 6 gets 0.05, and everything above
// 50 gets 0.005.
float Game::GetErrorMarginByLevelIndex(int levelIndex) {
    if (levelIndex <= 5) return 0.07f;
    if (levelIndex <= 10) return 0.05f;
    if (levelIndex <= 20) return 0.025f;
    if (levelIndex <= 30) return 0.02f;
    if (levelIndex <= 40) return 0.015f;
    if (levelIndex <= 50) return 0.01f;
    return 0.005f;
}

void Game::Awake() {
    SingletonComponent<Game>::Awake();
    ILevelContext::Set(this);
}

void Game::OnDestroy() {
    // Clears the context only while it is still this object, so a Game that registered in the
    // meantime keeps its place.
    if (ILevelContext::Current() == this) ILevelContext::Set(nullptr);
    SingletonComponent<Game>::OnDestroy();
}

void Game::Start() {
    StartCoroutine(SceneStartCo());
}

void Game::Subscribe() {
    // A second subscription would count every candy twice, hence the flag.
    if (_subscribed) return;
    auto* hub = GameEvents::Instance();
    hub->onCandyFound.AddListener(this, &Game::OnCandyFound);
    hub->onJarConnected.AddListener(this, &Game::OnJarConnected);
    hub->onJarDisconnected.AddListener(this, &Game::OnJarDisconnected);
    hub->onItemUnlocked.AddListener(this, &Game::OnItemUnlocked);
    hub->onItemChanged.AddListener(this, &Game::OnItemChanged);
    _subscribed = true;
}

void Game::Unsubscribe() {
    if (!_subscribed || !GameEvents::HasInstance()) return;
    auto* hub = GameEvents::Instance();
    hub->onCandyFound.RemoveListener(this, &Game::OnCandyFound);
    hub->onJarConnected.RemoveListener(this, &Game::OnJarConnected);
    hub->onJarDisconnected.RemoveListener(this, &Game::OnJarDisconnected);
    hub->onItemUnlocked.RemoveListener(this, &Game::OnItemUnlocked);
    hub->onItemChanged.RemoveListener(this, &Game::OnItemChanged);
    _subscribed = false;
}

void Game::OnDisable() {
    Unsubscribe();
}

engine::Routine Game::SceneStartCo() {
    Subscribe();
    SetupBackground();
    SetupPodium();
    SetupButtonsCollider();
    // The scene gets one frame to come up before StartLevel uses the jars and buttons. Subscribing
    // happens before the wait, so events sent during it are received.
    co_await engine::NextFrame{};
    StartLevel(Levels::LevelIndex());
}

void Game::StartLevel(int levelIndex) {
    engine::Log::Info("STARTING LEVEL INDEX: " + std::to_string(levelIndex));
    _candiesActual = 0;
    _levelIndex = levelIndex;
    // The tolerance follows the absolute index, not `levelIndex`. A tolerance of 0.07 is stored as
    // the factor 0.93, by which OnCandyFound scales the needed amounts.
    _errorMarginForThisLevel = 1.0f - GetErrorMarginByLevelIndex(Levels::AbsoluteLevelIndex());
    _candiesByType = {};
    _actions.clear();
    Levels* levels = Levels::Instance();
    if (!levels || !levels->ActiveLevelSet() || levels->ActiveLevelSet()->levels.empty()) {
        engine::Log::Error("No level to start: the level list is empty");
        return;
    }
    const Level& level = levels->GetLevelByIndex(levelIndex);
    _candiesPrefabs = level.GetCandiesPrefabs();
    if (jarsMgr) _jars = jarsMgr->Init(level, _candiesByType, _candiesPrefabs);
    if (levelIndex > 0 && fillWithButtonsIfLessThan3 && jarsMgr) {
        // Decoys come from the kinds spawned in the jars, minus the recipe's own. They are
        // appended, so the recipe's kinds keep the first button places. With two recipe kinds one
        // decoy is added; the loop also stops when the pool runs out.
        BetterRandom<const engine::Template*> picker(jarsMgr->spawnedCandiesPrefabs);
        picker.Exclude(_candiesPrefabs);
        while (_candiesPrefabs.size() < 3 && picker.Count() > 0) {
            const engine::Template* decoy = picker.Next();
            picker.Exclude({decoy});  // no repeats
            _candiesPrefabs.push_back(decoy);
        }
    }
    if (buttonsGroup) buttonsGroup->Init(_candiesPrefabs);
    // Sent once jars and buttons are set up, so listeners find the level ready.
    GameEvents::Instance()->onLevelStarted.Invoke(levelIndex);
    StartCoroutine(IntroCo());
}

engine::Routine Game::IntroCo() {
    // The coroutine walks its own copy, since a new StartLevel may replace `_jars` during a wait.
    // Each reference is tested only when its turn comes. Intros start 0.15 s apart.
    auto jars = _jars;
    for (auto& jar : jars) {
        if (jar) jar->startIntro();
        co_await engine::WaitForSeconds(0.15f);
    }
}

// Counts the candy, recomputes the fill of every recipe entry, publishes the fills and their
// average, and only then checks whether the bottle is full. Candies of a kind outside the recipe
// add nothing to the match but still use up capacity.
void Game::OnCandyFound(Candy* candy, int /*dispencer*/) {
    if (!candy) return;
    ++_candiesActual;
    ++_lastSelectedJarCount;
    ++_candiesByType[candy->id];
    const Level* level = GetCurrentLevel();
    if (!level) return;
    const float capacity = static_cast<float>(GetTotalCandies());
    const float m = _errorMarginForThisLevel;
    auto* hub = GameEvents::Instance();
    float sum = 0;
    const int n = static_cast<int>(level->entities.size());
    for (int i = 0; i < n; ++i) {
        // Entry i is compared with the count for candy id i, so ids must equal positions in the
        // level's list. With capacity 100, share 0.5 and factor 0.93, 46.5 candies are needed: 40
        // give 0.86, and 60 are clamped to 1, so the match is 0.93. An entry that needs nothing
        // counts as full, which also avoids dividing by zero.
        const float needed = m * (level->entities[i].count * capacity);
        const float fill = needed > 0 ? engine::Mathf::Clamp01(_candiesByType[i] / needed) : 1.0f;
        hub->onCandyAmountChanged.Invoke(i, fill);
        sum += fill;
    }
    const float match = n > 0 ? engine::Mathf::Clamp01(sum / static_cast<float>(n)) : 0.0f;
    hub->onCandiesChanged.Invoke(match);
    if (_candiesActual < GetTotalCandies()) return;
    if (!dontFinishLevel) {
        FinishLevel(true, match);
        return;
    }
    // In test mode a full bottle does not end the level; three parts of the selected jar's funnel
    // are switched off instead. Later candies repeat this without further effect.
    if (JarController* jar = jarsMgr ? GetJar(jarsMgr->selectedJarIndex) : nullptr) {
        for (const char* name : {"COL-BOT", "COL-MID", "COL-TOP"})
            if (engine::Transform* t = jar->transform()->Find(std::string("Root/FUNNEL/") + name))
                t->gameObject()->SetActive(false);
    }
}

void Game::OnJarConnected(int dispencer) {
    _lastSelectedJarIndex = dispencer;
    _lastSelectedJarCount = 0;
}

void Game::OnJarDisconnected(int /*dispencer*/) {
    // Closes the pour opened by OnJarConnected: jar 2 with 15 candies becomes (2, 15). Candies
    // landing afterwards no longer change the stored pair.
    _actions.emplace_back(_lastSelectedJarIndex, _lastSelectedJarCount);
}

void Game::OnItemUnlocked(ItemType type, int index) {
    if (type == ItemType::Jar || type == ItemType::Lead)
        if (Levels* levels = Levels::Instance()) levels->PushNewUnlock(type, index);
}

void Game::OnItemChanged(ItemType type, int /*index*/) {
    if (type == ItemType::Podium) SetupPodium();
    if (type == ItemType::Background) SetupBackground();
}

void Game::SetupBackground() {
    ItemsManager* items = ItemsManager::Instance();
    const LevelSet* set = GetLevelSet();
    if (!items || !set) return;
    const int index = items->GetSelectedIndex(ItemType::Background);
    // An invalid choice returns before anything changes, so the current background stays.
    // SetupPodium differs: it hides the old podium first.
    if (index < 0 || index >= static_cast<int>(set->backgrounds.size()) || !set->backgrounds[index]) return;
    const engine::Template* background = set->backgrounds[index];
    // A background is a picture: its template's sprite renderer holds it.
    auto* picture = background->Prototype().GetComponentInChildren<engine::SpriteRenderer>(true);
    // The sprite is read from the template's prototype, so images and sprites can be updated even
    // when there is no parent to place an instance under.
    if (picture && picture->sprite()) {
        for (auto& image : imagesWithBackground)
            if (image) image->SetTexture(picture->sprite()->texture());
        for (auto& sprite : spritesWithBackground)
            if (sprite) sprite->SetSprite(picture->sprite());
    }
    if (backgroundParent) {
        if (_oldBackgroundGo) _oldBackgroundGo->SetActive(false);
        _oldBackgroundGo = engine::Instantiate(*background, backgroundParent.get());
    }
}

void Game::SetupPodium() {
    ItemsManager* items = ItemsManager::Instance();
    const LevelSet* set = GetLevelSet();
    if (!items || !set || !podiumParent) return;
    const int index = items->GetSelectedIndex(ItemType::Podium);
    if (_oldPodiumGo) _oldPodiumGo->SetActive(false);
    if (index < 0 || index >= static_cast<int>(set->podiums.size()) || !set->podiums[index]) return;
    _oldPodiumGo = engine::Instantiate(*set->podiums[index], podiumParent.get());
    // The jar stands on the podium's top: the podium goes under the bottle by its height.
    if (const ContentLibrary* content = ContentLibrary::Loaded())
        if (index < static_cast<int>(content->catalogue().podiums.size()))
            podiumParent->SetLocalPosition({0, -content->catalogue().podiums[index].height, 0});
}

void Game::SetupButtonsCollider() {
    if (!dontFinishLevel || !buttonsGroup) return;
    if (auto* c = buttonsGroup->GetComponent<engine::Collider>()) c->SetEnabled(true);
}

JarController* Game::GetJar(int index) const {
    if (index < 0 || index >= static_cast<int>(_jars.size())) return nullptr;
    return _jars[index].get();
}

int Game::GetTotalCandies() const {
    if (jarsMgr && jarsMgr->jarRef)
        if (JarDefinition* def = jarsMgr->jarRef->GetJarDef()) return def->candiesTotal;
    // Without a jar or its definition, the default definition's capacity applies, so callers
    // always get a number.
    return JarDefinition{}.candiesTotal;
}

void Game::FinishLevel(bool success, float score) {
    didFinishCurrentLevel = true;
    // With a HUD, its interactable flag is the guard: the first call clears it and later ones
    // return. Making the HUD interactable again during the ending would let the level finish
    // twice. Without a HUD, `_finished` does this job.
    if (hudCanvasGroup) {
        if (!hudCanvasGroup->interactable()) return;
        hudCanvasGroup->SetInteractable(false);
    } else if (_finished) {
        return;
    }
    _finished = true;
    if (jarsMgr) jarsMgr->finish();
    if (success)
        StartCoroutine(SuccessCo(score));
    else
        StartCoroutine(FailureCo());
}

// Outros start 0.15 s apart and one more second follows: with four jars the completion event comes
// after about 1.6 s. The score is handed to the panel before it is shown.
engine::Routine Game::SuccessCo(float score) {
    auto jars = _jars;
    for (auto& jar : jars) {
        if (jar) jar->startOutro();
        co_await engine::WaitForSeconds(0.15f);
    }
    co_await engine::WaitForSeconds(1.0f);
    GameEvents::Instance()->onLevelCompleted.Invoke(_levelIndex);
    if (PanelManager* panels = PanelManager::Instance()) {
        if (engine::GameObject* panel = panels->findPanel("Panel-LevelCompleted"))
            if (auto* completed = panel->GetComponent<PanelLevelCompleted>()) completed->SetScore(score);
        panels->showPanel("Panel-LevelCompleted");
    }
}

engine::Routine Game::FailureCo() {
    co_await engine::NextFrame{};
    GameEvents::Instance()->onLevelFailed.Invoke(_levelIndex);
    if (PanelManager* panels = PanelManager::Instance()) panels->showPanel("Panel-LevelFailed");
}

void Game::Update() {
    // Both keys go through FinishLevel, so they have no effect once the level has ended.
    if (engine::Input::GetKeyDown("f1")) FinishLevel(true, 1.0f);
    // Developers reach the failed panel with F2: no rule of a normal level fails it.
    if (engine::Input::GetKeyDown("f2")) FinishLevel(false, 0.0f);
}

void Game::MoveToNextLevel() {
    // Advancing comes first because _MoveToNextLevel chooses the scene from the indices held by
    // Levels.
    if (Levels* levels = Levels::Instance()) levels->AdvanceLevel();
    _MoveToNextLevel();
}

void Game::_MoveToNextLevel() {
    // A bonus scene needs all three conditions. The last one compares the recorded bonus index
    // with the current one: if both are 7, the normal level loads, so the same index does not lead
    // to a bonus again.
    const bool bonus = Levels::LevelsAfterMysteryBox() == 2 && Levels::AbsoluteLevelIndex() >= 3 &&
                       Levels::LastBonusLevelIndex() != Levels::AbsoluteLevelIndex();
    SceneManager::Instance()->LoadScene(bonus ? GAME_BONUS_LEVEL_INDEX : GAME_LEVEL_INDEX);
}

void Game::ReloadThisLevel() {
    // The index in Levels stays as it is, so the reloaded scene starts the same level.
    GameEvents::Instance()->onLevelRestarted.Invoke(Levels::LevelIndex());
    SceneManager::Instance()->LoadScene(GAME_LEVEL_INDEX);
}

void Game::MoveToMainMenu() {
    SceneManager::Instance()->LoadScene(MENU_LEVEL_INDEX);
}

void Game::MoveToNextChallengeLevel(int idx) {
    // Both values are set through static calls before the load, so they do not depend on this
    // object when the challenge scene starts.
    ChallengeLevels::SetLevelIndex(idx);
    GameChallengeLevel::SetLastSceneIsGame(true);
    SceneManager::Instance()->LoadScene(GAME_CHALLENGE_LEVEL_INDEX);
}

const LevelSet* Game::GetLevelSet() const {
    return Levels::ActiveLevelSet();
}

// Returns the level at which Levels stands, not the one at `_levelIndex`; the two must agree while
// candies are counted. Without a level set, or with an empty one, the result is null, which
// OnCandyFound checks.
const Level* Game::GetCurrentLevel() const {
    Levels* levels = Levels::Instance();
    const LevelSet* set = GetLevelSet();
    if (!levels || !set || set->levels.empty()) return nullptr;
    return &levels->Level();
}

int Game::GetAbsoluteLevelIndex() const {
    return Levels::AbsoluteLevelIndex();
}

}  // namespace game
