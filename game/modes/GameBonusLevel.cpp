/*
 * Runs a bonus level from the first coin to the completed panel. Start subscribes to found candies
 * and, a frame later, StartLevel resets the counts, sets up jars and buttons and plays the jar
 * intros. Each landed piece goes through OnCandyFound, which updates the fill and calls
 * FinishLevel once the count reaches the jars' total capacity. FinishLevel lets one call through
 * to the outro coroutine, which reports the level as completed and shows the score.
 */
#include "game/modes/GameBonusLevel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/GameEvents.h"
#include "game/core/SceneManager.h"
#include "game/gameplay/ButtonsGroup.h"
#include "game/gameplay/Candy.h"
#include "game/gameplay/JarController.h"
#include "game/gameplay/JarsManager.h"
#include "game/levels/Level.h"
#include "game/levels/Levels.h"
#include "game/modes/BonusLevelJar.h"
#include "game/modes/GameChallengeLevel.h"
#include "game/modes/PanelBonusLevelCompleted.h"
#include "game/ui/PanelManager.h"

namespace game {

float GameBonusLevel::GetErrorMarginByLevelIndex(int levelIndex) {
    return GameChallengeLevel::GetErrorMarginByLevelIndex(levelIndex);
}

void GameBonusLevel::Awake() {
    SingletonComponent<GameBonusLevel>::Awake();
}

void GameBonusLevel::Start() {
    StartCoroutine(SceneStartCo());
}

engine::Routine GameBonusLevel::SceneStartCo() {
    GameEvents::Instance()->onCandyFound.AddListener(this, &GameBonusLevel::OnCandyFound);
    _subscribed = true;
    co_await engine::NextFrame{};
    StartLevel();
}

// The flag limits removal to a listener that was really added, and clearing it makes a second
// disable do nothing.
void GameBonusLevel::OnDisable() {
    if (_subscribed && GameEvents::Spawned())
        GameEvents::Instance()->onCandyFound.RemoveListener(this, &GameBonusLevel::OnCandyFound);
    _subscribed = false;
}

void GameBonusLevel::StartLevel() {
    engine::Log::Info("STARTING BONMUS LEVEL INDEX");
    _candiesActual = 0;
    const int L = Levels::AbsoluteLevelIndex();
    // Turns the margin into the share of a jar that counts as full: a margin of 0.07 gives 0.93.
    _errorMarginForThisLevel = 1.0f - GetErrorMarginByLevelIndex(L);
    _candiesByJar = {};
    if (coinsPrefabs.empty()) {
        engine::Log::Error("The bonus level has no coin pieces to pour");
        return;
    }
    Level::LevelEntity entity;
    entity.candy = coinsPrefabs.front();
    entity.count = 1;
    _buttonKinds = coinsPrefabs;
    std::map<int, int> perJar;
    if (jarsMgr) _jars = jarsMgr->Init({entity}, -1, perJar, _buttonKinds);
    if (buttonsGroup) buttonsGroup->Init(_buttonKinds);
    GameEvents::Instance()->onBonusLevelStarted.Invoke(L);
    StartCoroutine(StartLevelCo());
}

engine::Routine GameBonusLevel::StartLevelCo() {
    // The coroutine sleeps between jars, so it walks its own copy in case _jars is reassigned
    // meanwhile. An empty reference skips the intro but still takes its 0.15 seconds.
    auto jars = _jars;
    for (auto& jar : jars) {
        if (jar) jar->startIntro();
        co_await engine::WaitForSeconds(0.15f);
    }
}

int GameBonusLevel::GetTotalCandies() const {
    int total = 0;
    for (const auto& j : jarsDefs)
        if (j) total += j->candiesTotal;
    return total;
}

// Candies keep counting after the finish: only the panel is guarded.
void GameBonusLevel::OnCandyFound(Candy* /*candy*/, int jarIndex) {
    ++_candiesActual;
    ++_candiesByJar[jarIndex];
    int total = 0;
    float share = 0;
    for (std::size_t k = 0; k < jarsDefs.size(); ++k) {
        const int n = _candiesByJar[static_cast<int>(k)];
        const int capacity = jarsDefs[k] ? jarsDefs[k]->candiesTotal : 0;
        total += capacity;
        // Progress is capped per jar, so an overfull jar cannot make up for another. With two jars
        // of 50 and 0.93, each needs 46.5; 60 and 40 pieces give 1 and 0.86, a fill of 0.93. A jar
        // without capacity counts as full, which also avoids dividing by zero.
        const float needed = _errorMarginForThisLevel * static_cast<float>(capacity);
        share += needed > 0 ? engine::Mathf::Clamp01(static_cast<float>(n) / needed) : 1.0f;
    }
    const float fill =
        jarsDefs.empty() ? 0.0f : engine::Mathf::Clamp01(share / static_cast<float>(jarsDefs.size()));
    _lastFill = fill;
    auto* hub = GameEvents::Instance();
    hub->onCandyAmountChanged.Invoke(0, fill);
    hub->onCandiesChanged.Invoke(fill);
    // Compares all landed pieces with the whole capacity, whichever jars they fell into, so the
    // score can be below 1.
    if (_candiesActual >= total) FinishLevel(fill);
}

void GameBonusLevel::FinishLevel(float score) {
    didFinishCurrentLevel = true;
    // Each piece after the last needed one calls this again; the canvas, switched off by the first
    // call, turns those away.
    if (!hudCanvasGroup || !hudCanvasGroup->interactable()) return;
    hudCanvasGroup->SetInteractable(false);
    if (jarsMgr) jarsMgr->finish();
    StartCoroutine(FinishLevelSuccessCo(score));
}

engine::Routine GameBonusLevel::WaitAndPlayOutroSound(float t) {
    co_await engine::WaitForSeconds(t);
}

// Three jars take 0.45 seconds of outros plus the one-second wait before the event fires. The
// score is set before the panel is shown.
engine::Routine GameBonusLevel::FinishLevelSuccessCo(float score) {
    auto jars = _jars;
    for (auto& jar : jars) {
        if (jar) jar->startOutro();
        co_await engine::WaitForSeconds(0.15f);
    }
    co_await WaitAndPlayOutroSound(1.0f);
    GameEvents::Instance()->onBonusLevelCompleted.Invoke(Levels::AbsoluteLevelIndex());
    if (PanelManager* panels = PanelManager::Instance()) {
        if (engine::GameObject* panel = panels->findPanel("Panel-LevelCompleted"))
            if (auto* completed = panel->GetComponent<PanelBonusLevelCompleted>()) completed->SetScore(score);
        panels->showPanel("Panel-LevelCompleted");
    }
}

void GameBonusLevel::MoveToMainMenu() {
    SceneManager::Instance()->LoadScene(MENU_LEVEL_INDEX);
}
void GameBonusLevel::MoveToNextLevel() {
    SceneManager::Instance()->LoadScene(GAME_LEVEL_INDEX);
}
// Loads the whole scene because StartLevel alone leaves didFinishCurrentLevel and the canvas as
// the finish set them.
void GameBonusLevel::ReloadThisLevel() {
    SceneManager::Instance()->LoadScene(GAME_BONUS_LEVEL_INDEX);
}

}  // namespace game
