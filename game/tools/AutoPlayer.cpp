#include "game/tools/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/PlayerPrefs.h"
#include "game/core/Game.h"
#include "game/economy/CoinsManager.h"
#include "game/core/SceneManager.h"
#include "game/scenes/SceneIndex.h"
#include "game/core/GameEvents.h"
#include "game/gameplay/Button3D.h"
#include "game/levels/Level.h"
#include "game/levels/Levels.h"
#include "game/ui/PanelManager.h"

namespace game {

namespace {

int ButtonOf(const engine::Template* kind, const std::vector<const engine::Template*>& buttonKinds) {
    auto it = std::find(buttonKinds.begin(), buttonKinds.end(), kind);
    return it == buttonKinds.end() ? -1 : static_cast<int>(it - buttonKinds.begin());
}

// The buttons that pour an entity: its own kind, and for a mix the kind it mixes in.
std::vector<int> ButtonsFor(const Level& level, int entity, const std::vector<const engine::Template*>& buttonKinds) {
    std::vector<int> out;
    for (const engine::Template* kind : level.GetCandiesPrefabs(entity)) {
        const int b = ButtonOf(kind, buttonKinds);
        if (b >= 0 && std::find(out.begin(), out.end(), b) == out.end()) out.push_back(b);
        if (out.size() == 2) break;
    }
    return out;
}

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(std::ceil(q * v.size())) - (q > 0 ? 1 : 0));
    return v[i];
}

}  // namespace

std::vector<AutoPlayer::Layer> AutoPlayer::PlanLayers(const Level& level,
                                                      const std::vector<const engine::Template*>& buttonKinds,
                                                      int capacity) {
    std::vector<Layer> layers;
    float sum = 0;
    auto add = [&](int entity, float share) {
        sum += share;
        const auto buttons = ButtonsFor(level, entity, buttonKinds);
        if (buttons.empty()) return;
        const int until = static_cast<int>(std::lround(sum * capacity));
        if (!layers.empty() && layers.back().buttons == buttons)
            layers.back().until = until;
        else
            layers.push_back({buttons, until, false});
    };
    if (level.ratios.empty()) {
        for (std::size_t e = 0; e < level.entities.size(); ++e) add(static_cast<int>(e), level.entities[e].count);
    } else {
        for (const auto& r : level.ratios) {
            if (r.entityIndex < 0 || r.entityIndex >= static_cast<int>(level.entities.size())) continue;
            add(r.entityIndex, r.ratio * level.entities[r.entityIndex].count);
        }
    }
    if (!layers.empty()) {
        layers.back().last = true;
        layers.back().until = capacity;
    }
    return layers;
}

AutoPlayer::~AutoPlayer() {
    if (engine::Engine::Exists()) engine::Engine::Current().RemoveHooks(this);
}

void AutoPlayer::Awake() {
    engine::Engine::Current().AddHooks(this);
    auto* hub = GameEvents::Instance();
    hub->onLevelStarted.AddListener(this, &AutoPlayer::OnLevelStarted);
    hub->onLevelCompleted.AddListener(this, &AutoPlayer::OnLevelCompleted);
    hub->onCandiesChanged.AddListener(this, &AutoPlayer::OnCandiesChanged);
    modes_.Subscribe();
}

void AutoPlayer::OnDestroy() {
    engine::Engine::Current().RemoveHooks(this);
    if (!GameEvents::HasInstance()) return;
    auto* hub = GameEvents::Instance();
    hub->onLevelStarted.RemoveListener(this, &AutoPlayer::OnLevelStarted);
    hub->onLevelCompleted.RemoveListener(this, &AutoPlayer::OnLevelCompleted);
    hub->onCandiesChanged.RemoveListener(this, &AutoPlayer::OnCandiesChanged);
    modes_.Unsubscribe();
}

void AutoPlayer::BeginFrame() {
    modes_.BeginFrame();
    const auto now = std::chrono::steady_clock::now();
    if (lastFrame_.time_since_epoch().count() != 0)
        frameMs_.push_back(std::chrono::duration<double, std::milli>(now - lastFrame_).count());
    lastFrame_ = now;
}

void AutoPlayer::OnLevelStarted(int levelIndex) {
    Game* game = Game::Instance();
    const Level* level = game ? game->GetCurrentLevel() : nullptr;
    if (!level) return;
    levelIndex_ = levelIndex;
    absoluteIndex_ = Levels::AbsoluteLevelIndex();
    layers_ = PlanLayers(*level, game->candiesPrefabs(), game->GetTotalCandies());
    layer_ = 0;
    completed_ = false;
    lastMatch_ = 0;
    startFrame_ = engine::Time::frameCount();
    startTime_ = engine::Time::time();
    startWall_ = std::chrono::steady_clock::now();
    // Let the dispensers drop in before the first press.
    state_ = State::Settle;
    settleUntil_ = engine::Time::time() + 1.0f;
    engine::Log::Info("Autoplay: level {0} (absolute {1}), {2} layers", levelIndex, absoluteIndex_, layers_.size());
}

void AutoPlayer::OnCandiesChanged(float match) { lastMatch_ = match; }

void AutoPlayer::OnLevelCompleted(int /*levelIndex*/) {
    completed_ = true;
    Hold(held_, false);
    Game* game = Game::Instance();
    nlohmann::json landed = nlohmann::json::object();
    if (game)
        for (const auto& [kind, count] : game->candiesByType()) landed[std::to_string(kind)] = count;
    levels_.push_back({{"mode", "normal"},
                       {"index", levelIndex_},
                       {"absolute_index", absoluteIndex_},
                       {"landed", landed},
                       {"match", lastMatch_},
                       {"frames", engine::Time::frameCount() - startFrame_},
                       {"game_seconds", engine::Time::time() - startTime_},
                       {"wall_seconds",
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - startWall_).count()}});
    engine::Log::Info("Autoplay: level {0} done, match {1}", levelIndex_, lastMatch_);
    state_ = State::WaitPanel;
}

void AutoPlayer::Hold(const std::vector<int>& buttons, bool down) {
    for (int b : buttons)
        if (b >= 0 && b < static_cast<int>(Button3D::KEYS.size())) engine::Input::InjectKey(Button3D::KEYS[b], down);
    held_ = down ? buttons : std::vector<int>{};
}

void AutoPlayer::Update() {
    if (state_ == State::Done || (state_ != State::Quit && modes_.Update())) return;
    Game* game = Game::HasInstance() ? Game::Instance() : nullptr;
    switch (state_) {
        case State::WaitLevel:
            // Outside a level (the menu), the bot presses play as a player would.
            if (!game && !SceneManager::Loading() && engine::Time::unscaledTime() > 1.0f &&
                engine::SceneManager::GetActiveScene().buildIndex() != SceneIndex::Game)
                SceneManager::Instance()->LoadScene(SceneIndex::Game);
            return;
        case State::Done: return;
        case State::Settle:
            if (!game || engine::Time::time() < settleUntil_) return;
            if (layer_ > 0) inFlight_ = std::max(0, game->GetActualCandies() - landedAtRelease_);
            if (layer_ >= layers_.size()) return;
            Hold(layers_[layer_].buttons, true);
            state_ = State::Pour;
            return;
        case State::Pour: {
            if (!game || completed_) return;
            const Layer& l = layers_[layer_];
            if (l.last || game->GetActualCandies() + inFlight_ < l.until) return;
            landedAtRelease_ = game->GetActualCandies();
            Hold(held_, false);
            ++layer_;
            state_ = State::Settle;
            settleUntil_ = engine::Time::time() + 1.5f;
            return;
        }
        case State::WaitPanel: {
            if (!game || !PanelManager::HasInstance()) return;
            engine::GameObject* panel = PanelManager::Instance()->findPanel("Panel-LevelCompleted");
            if (!panel || !panel->activeInHierarchy()) return;
            levelEnd_.Begin();
            state_ = State::LevelEnd;
            return;
        }
        case State::LevelEnd:
            if (!levelEnd_.Step()) return;
            if (!levels_.empty()) levels_.back().update(levelEnd_.Result());
            FinishLevel();
            return;
        case State::Quit:
            // A frame after the level end's exit: its commit is in the store.
            state_ = State::Done;
            WriteReport();
            engine::Engine::Current().Quit();
            return;
    }
}

void AutoPlayer::FinishLevel() { state_ = levelsPlayed() < levelsToPlay ? State::WaitLevel : State::Quit; }

// The modes' bot ends a run here: the report goes out a frame later, like a level end's.
void AutoPlayer::Finish() { state_ = State::Quit; }

nlohmann::json AutoPlayer::Report() const {
    const CoinsManager* wallet = CoinsManager::HasInstance() ? CoinsManager::Instance() : nullptr;
    const int coins = engine::PlayerPrefs::GetInt(CoinsManager::COINS_KEY, wallet ? wallet->defaultCoinsCount : 0);
    const int diamonds =
        engine::PlayerPrefs::GetInt(CoinsManager::DIAMONDS_KEY, wallet ? wallet->defaultDiamondsCount : 0);
    return {{"levels", levels_},
            {"wallet", {{"coins", coins}, {"diamonds", diamonds}}},
            {"frame_time_ms",
             {{"p50", Percentile(frameMs_, 0.50)},
              {"p95", Percentile(frameMs_, 0.95)},
              {"p99", Percentile(frameMs_, 0.99)},
              {"max", frameMs_.empty() ? 0.0 : *std::max_element(frameMs_.begin(), frameMs_.end())}}}};
}

bool AutoPlayer::WriteReport() const {
    if (reportPath.empty()) return true;
    const bool ok = engine::Files::WriteText(reportPath, Report().dump(2) + "\n");
    if (!ok) engine::Log::Error("Autoplay: cannot write the report {0}", reportPath);
    return ok;
}

}  // namespace game
