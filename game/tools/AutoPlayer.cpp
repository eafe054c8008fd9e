#include "game/tools/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>

#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/Game.h"
#include "game/core/GameEvents.h"
#include "game/core/SceneManager.h"
#include "game/economy/CoinsManager.h"
#include "game/gameplay/Button3D.h"
#include "game/gameplay/ButtonsGroup.h"
#include "game/gameplay/CandySpawner.h"
#include "game/gameplay/JarController.h"
#include "game/gameplay/JarsManager.h"
#include "game/levels/Level.h"
#include "game/levels/Levels.h"
#include "game/scenes/SceneIndex.h"
#include "game/ui/PanelLevelCompleted.h"
#include "game/ui/PanelManager.h"

namespace game {

namespace {

// Kinds are matched by template address, and the position in the list is the button's index; -1
// means that no button pours this kind.
int ButtonOf(const engine::Template* kind, const std::vector<const engine::Template*>& buttonKinds) {
    auto it = std::find(buttonKinds.begin(), buttonKinds.end(), kind);
    return it == buttonKinds.end() ? -1 : static_cast<int>(it - buttonKinds.begin());
}

// The button of an entity's own kind: its single dispenser counts for it alone.
std::vector<int> ButtonsFor(const Level& level, int entity,
                            const std::vector<const engine::Template*>& buttonKinds) {
    const int b = ButtonOf(level.entities[static_cast<std::size_t>(entity)].candy, buttonKinds);
    return b < 0 ? std::vector<int>{} : std::vector<int>{b};
}

// Seconds the dispensers take to drop in before the first press.
constexpr float kIntro = 1.0f;

}  // namespace

// Entities without a button get no layer, so the result can be shorter than the level's entity
// list, or empty. Each layer therefore carries its own entity index, which also survives the sort.
std::vector<AutoPlayer::Layer> AutoPlayer::PlanLayers(const Level& level,
                                                      const std::vector<const engine::Template*>& buttonKinds,
                                                      int capacity, float margin) {
    std::vector<Layer> layers;
    for (std::size_t e = 0; e < level.entities.size(); ++e) {
        auto buttons = ButtonsFor(level, static_cast<int>(e), buttonKinds);
        if (buttons.empty()) continue;
        const float needed = level.entities[e].count * margin * static_cast<float>(capacity);
        // The small subtraction keeps float noise from adding a candy. With count 1, margin 0.9
        // and capacity 50 the need is 45, and a computed 45.00001 still rounds to 45 instead of
        // 46.
        const int until = static_cast<int>(std::ceil(needed - 1e-4f));
        layers.push_back({std::move(buttons), static_cast<int>(e), until, false, needed});
    }
    // The last kind also takes what the others left over, so it should be the one that can.
    std::stable_sort(layers.begin(), layers.end(), [&](const Layer& a, const Layer& b) {
        // Smallest count first; the stable sort leaves equal counts in the level's order, so a
        // level gives the same plan each time.
        return level.entities[static_cast<std::size_t>(a.entity)].count <
               level.entities[static_cast<std::size_t>(b.entity)].count;
    });
    if (!layers.empty()) layers.back().last = true;
    return layers;
}

bool AutoPlayer::WorthAnotherBurst(int have, float needed, float spare, float neededLast, int minBurst,
                                   int maxBurst) {
    // Past this line the need lies above have, so the table below has room and the loop ends at p
    // == have.
    if (static_cast<float>(have) >= needed) return false;
    // A burst of zero would make an entry depend on itself, so the smallest is one, and the
    // largest is not below the smallest.
    minBurst = std::max(1, minBurst);
    maxBurst = std::max(minBurst, maxBurst);
    // loss[p - have]: the match lost from p candies on, playing on at best. At or past the
    // need the kind stops; what goes over the spare room is the last kind's to miss.
    const int top = static_cast<int>(std::ceil(needed)) + maxBurst;
    std::vector<double> loss(static_cast<std::size_t>(top + 1 - have), 0.0);
    auto at = [&](int p) -> double& { return loss[static_cast<std::size_t>(p - have)]; };
    // Runs downwards because each entry below the need reads the entries of larger amounts.
    for (int p = top;; --p) {
        if (static_cast<float>(p) >= needed) {
            // Only candies beyond both the need and the spare room cost anything: at 13 with a
            // need of 10 and a spare of 2, one is lost to the last kind.
            const double over = std::max(0.0, static_cast<double>(p) - needed - spare);
            at(p) = neededLast > 0 ? over / neededLast : 0.0;
            continue;
        }
        double take = 0;
        // Every burst size in the range is taken as equally likely.
        for (int b = minBurst; b <= maxBurst; ++b) take += at(std::min(top, p + b));
        take /= static_cast<double>(maxBurst - minBurst + 1);
        // Stopping loses the missing share of this kind, so 8 of 10 costs 0.2.
        const double stop = (needed - static_cast<double>(p)) / needed;
        if (p == have) return take < stop;
        at(p) = std::min(stop, take);
    }
}

AutoPlayer::~AutoPlayer() {
    // The hooks are removed here as well as in OnDestroy, but only while an engine exists to
    // remove them from.
    if (engine::Engine::Exists()) engine::Engine::Current().RemoveHooks(this);
}

void AutoPlayer::Awake() {
    engine::Engine::Current().AddHooks(this);
    auto* hub = GameEvents::Instance();
    hub->onLevelStarted.AddListener(this, &AutoPlayer::OnLevelStarted);
    hub->onLevelCompleted.AddListener(this, &AutoPlayer::OnLevelCompleted);
    hub->onCandiesChanged.AddListener(this, &AutoPlayer::OnCandiesChanged);
    modes_.Subscribe();
    hub->onCandyAmountChanged.AddListener(this, &AutoPlayer::OnCandyAmountChanged);
}

void AutoPlayer::OnDestroy() {
    engine::Engine::Current().RemoveHooks(this);
    // With the hub already gone there are no listeners left to take off it.
    if (!GameEvents::HasInstance()) return;
    auto* hub = GameEvents::Instance();
    hub->onLevelStarted.RemoveListener(this, &AutoPlayer::OnLevelStarted);
    hub->onLevelCompleted.RemoveListener(this, &AutoPlayer::OnLevelCompleted);
    hub->onCandiesChanged.RemoveListener(this, &AutoPlayer::OnCandiesChanged);
    modes_.Unsubscribe();
    hub->onCandyAmountChanged.RemoveListener(this, &AutoPlayer::OnCandyAmountChanged);
}

void AutoPlayer::BeginFrame() {
    // Keys go in before anything reads input: a button that updates before the bot (a run
    // that starts in the level makes the bot last) would miss a press made in its Update.
    for (const auto& [key, down] : keys_) engine::Input::InjectKey(key.c_str(), down);
    keys_.clear();
    modes_.BeginFrame();
    const auto now = std::chrono::steady_clock::now();
    if (lastFrame_.time_since_epoch().count() != 0)
        frameMs_.Add(std::chrono::duration<double, std::milli>(now - lastFrame_).count());
    lastFrame_ = now;
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    const double cpuMs = static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) * 1e-6;
    if (lastCpuMs_ >= 0) frameCpuMs_.Add(cpuMs - lastCpuMs_);
    lastCpuMs_ = cpuMs;
}

// Reached from the hub's event and also directly from Update when the level was already running.
// It resets everything that belongs to one level, so nothing carries over from the level before.
void AutoPlayer::OnLevelStarted(int levelIndex) {
    Game* game = Game::Instance();
    const Level* level = game ? game->GetCurrentLevel() : nullptr;
    if (!level) return;
    levelIndex_ = levelIndex;
    absoluteIndex_ = Levels::AbsoluteLevelIndex();
    layers_ = PlanLayers(*level, game->candiesPrefabs(), game->GetTotalCandies(), game->errorMargin());
    // Stops WaitLevel from starting the same level a second time; OnLevelCompleted clears it.
    started_ = true;
    layer_ = 0;
    completed_ = false;
    lastMatch_ = 0;
    float needs = 0;
    neededLast_ = 0;
    for (const Layer& l : layers_) {
        needs += l.needed;
        if (l.last) neededLast_ = l.needed;
    }
    // Room left in the total once each kind has its need. With 100 candies and needs of 45 and 45,
    // 10 can be overpoured before the last kind suffers.
    spare_ = std::max(0.0f, static_cast<float>(game->GetTotalCandies()) - needs);
    startFrame_ = engine::Time::frameCount();
    startTime_ = engine::Time::time();
    startWall_ = std::chrono::steady_clock::now();
    state_ = State::Intro;
    introUntil_ = engine::Time::time() + kIntro;
    engine::Log::Info("Autoplay: level {0} (absolute {1}), {2} layers", levelIndex, absoluteIndex_,
                      layers_.size());
}

void AutoPlayer::OnCandiesChanged(float match) {
    lastMatch_ = match;
}

// Both level indices are set before the scene load, so they are in place when the level scene
// comes up. nextInRange_ then names the level being played, and WaitPanel counts on from it.
void AutoPlayer::LoadRangeLevel(int index) {
    nextInRange_ = index;
    Levels::SetLevelIndex(index);
    Levels::SetAbsoluteLevelIndex(index);
    SceneManager::Instance()->LoadScene(SceneIndex::Game);
    state_ = State::WaitLevel;
}

void AutoPlayer::OnCandyAmountChanged(int /*entity*/, float /*fill*/) {}

// A kind that has no entry yet counts as zero.
int AutoPlayer::Landed(int entity) const {
    if (!Game::HasInstance()) return 0;
    const auto& counts = Game::Instance()->candiesByType();
    auto it = counts.find(entity);
    return it == counts.end() ? 0 : it->second;
}

// Counts candies when they leave the dispenser, so those still falling are included. Only
// dispensers that pour exactly this one kind are added up. The larger figure is taken and not the
// sum, since landed candies were emitted too: 12 emitted and 9 landed give 12.
int AutoPlayer::Poured(int entity) const {
    const Game* game = Game::HasInstance() ? Game::Instance() : nullptr;
    const JarsManager* ring = game ? game->jarsMgr.get() : nullptr;
    int out = 0;
    if (ring)
        for (const auto& jar : ring->jars)
            if (jar && jar->candySpawner && jar->candySpawner->ids == std::vector<int>{entity})
                out += jar->candySpawner->emitted();
    // A candy that bounced away never lands: what landed is the floor.
    return std::max(out, Landed(entity));
}

bool AutoPlayer::EnoughOf(const Layer& layer) const {
    // The last kind is held until the level completes, which is what releases its key.
    if (layer.last) return false;
    const Game* game = Game::HasInstance() ? Game::Instance() : nullptr;
    const JarsManager* ring = game ? game->jarsMgr.get() : nullptr;
    const int selected = ring ? ring->selectedJarIndex : -1;
    // The selected index is checked against the ring's size, and without a usable jar only the
    // plain count above can end the layer.
    const JarController* jar = ring && selected >= 0 && selected < static_cast<int>(ring->jars.size())
                                   ? ring->jars[selected].get()
                                   : nullptr;
    const int have = Poured(layer.entity);
    if (static_cast<float>(have) >= layer.needed) return true;
    // Until the dispenser pours, another burst is always worth waiting for.
    if (!jar || ring->isMoving || !ring->isPushing()) return false;
    // The upper spawn bound is taken as exclusive: bounds of 3 and 6 mean bursts of 3 to 5.
    return !WorthAnotherBurst(have, layer.needed, spare_, neededLast_, jar->minCandiesToSpawn,
                              jar->maxCandiesToSpawn - 1);
}

void AutoPlayer::OnLevelCompleted(int /*levelIndex*/) {
    completed_ = true;
    // Releases the key first, so that it is not still down when the panel or the next level
    // appears.
    Hold(held_, false);
    Game* game = Game::Instance();
    nlohmann::json landed = nlohmann::json::object();
    if (game)
        for (const auto& [kind, count] : game->candiesByType()) landed[std::to_string(kind)] = count;
    // The score of -1 is a placeholder until WaitPanel finds the completed panel and fills in the
    // real one.
    levels_.push_back(
        {{"mode", "normal"},
         {"index", levelIndex_},
         {"absolute_index", absoluteIndex_},
         {"landed", landed},
         {"match", lastMatch_},
         {"score", -1.0},
         {"frames", engine::Time::frameCount() - startFrame_},
         {"game_seconds", engine::Time::time() - startTime_},
         {"wall_seconds",
          std::chrono::duration<double>(std::chrono::steady_clock::now() - startWall_).count()}});
    engine::Log::Info("Autoplay: level {0} done, match {1}", levelIndex_, lastMatch_);
    started_ = false;
    state_ = State::WaitPanel;
}

void AutoPlayer::Hold(const std::vector<int>& buttons, bool down) {
    // The keys a player would press for these buttons now (they follow the buttons on screen).
    Game* game = Game::HasInstance() ? Game::Instance() : nullptr;
    ButtonsGroup* group = game ? game->buttonsGroup.get() : nullptr;
    for (int b : buttons) {
        if (!group || b < 0 || b >= static_cast<int>(group->buttons.size()) || !group->buttons[b]) continue;
        if (const char* key = group->buttons[b]->Key()) keys_.emplace_back(key, down);
    }
    held_ = down ? buttons : std::vector<int>{};
}

void AutoPlayer::Update() {
    if (state_ == State::Done || (state_ != State::Quit && modes_.Update())) return;
    Game* game = Game::HasInstance() ? Game::Instance() : nullptr;
    switch (state_) {
        case State::WaitLevel:
            // A run that starts in the level itself: the level began before the bot was made
            // (a level that has begun has its kinds; a scene just loaded has none yet).
            if (game && !started_ && game->GetCurrentLevel() && !game->candiesPrefabs().empty() &&
                game->hudCanvasGroup && game->hudCanvasGroup->interactable() && game->buttonsGroup) {
                OnLevelStarted(game->levelIndex());
                return;
            }
            if (rangeFrom >= 0 && nextInRange_ < 0) {
                if (!SceneManager::Loading() && engine::Time::unscaledTime() > 1.0f)
                    LoadRangeLevel(rangeFrom);
                return;
            }
            // Outside a level (the menu), the bot presses play as a player would.
            if (!game && !SceneManager::Loading() && engine::Time::unscaledTime() > 1.0f &&
                engine::SceneManager::GetActiveScene().buildIndex() != SceneIndex::Game)
                SceneManager::Instance()->LoadScene(SceneIndex::Game);
            return;
        case State::Done:
            return;
        case State::Intro:
            if (!game || completed_ || engine::Time::time() < introUntil_) return;
            state_ = State::Next;
            return;
        case State::Next: {
            // A kind already full (its candies were all seen coming) is left out.
            if (!game || completed_) return;
            while (layer_ < layers_.size() && !layers_[layer_].last &&
                   static_cast<float>(Poured(layers_[layer_].entity)) >= layers_[layer_].needed)
                ++layer_;
            if (layer_ >= layers_.size()) return;
            Hold(layers_[layer_].buttons, true);
            state_ = State::Pour;
            return;
        }
        case State::Pour: {
            // After each burst: let go once one more would rather cost than help. What is
            // still falling counts already, so the next kind starts at once.
            if (!game || completed_) return;
            const Layer& l = layers_[layer_];
            if (!EnoughOf(l)) return;
            spare_ = std::max(0.0f, spare_ - std::max(0.0f, static_cast<float>(Poured(l.entity)) - l.needed));
            Hold(held_, false);
            ++layer_;
            state_ = State::Next;
            return;
        }
        case State::WaitPanel: {
            if (!game || !PanelManager::HasInstance()) return;
            engine::GameObject* panel = PanelManager::Instance()->findPanel("Panel-LevelCompleted");
            if (!panel || !panel->activeInHierarchy()) return;
            // The score the level end received, beside the last match the bot heard.
            if (auto* completed = panel->GetComponent<PanelLevelCompleted>(); completed && !levels_.empty())
                levels_.back()["score"] = completed->score();
            if (rangeFrom >= 0) {
                if (nextInRange_ < rangeTo)
                    LoadRangeLevel(nextInRange_ + 1);
                else
                    state_ = State::Quit;
                return;
            }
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

void AutoPlayer::FinishLevel() {
    // With levelsToPlay at 2, the first finished level returns to WaitLevel and the second leads
    // to Quit.
    state_ = levelsPlayed() < levelsToPlay ? State::WaitLevel : State::Quit;
}

// The modes' bot ends a run here: the report goes out a frame later, like a level end's.
void AutoPlayer::Finish() {
    state_ = State::Quit;
}

// Balances come from the stored preferences; where none is stored, the wallet's default applies,
// or zero when there is no CoinsManager.
nlohmann::json AutoPlayer::Report() const {
    const CoinsManager* wallet = CoinsManager::HasInstance() ? CoinsManager::Instance() : nullptr;
    const int coins =
        engine::PlayerPrefs::GetInt(CoinsManager::COINS_KEY, wallet ? wallet->defaultCoinsCount : 0);
    const int diamonds =
        engine::PlayerPrefs::GetInt(CoinsManager::DIAMONDS_KEY, wallet ? wallet->defaultDiamondsCount : 0);
    auto spread = [](const DurationSpread& ms) {
        return nlohmann::json{{"p50", ms.Percentile(0.50)},
                              {"p95", ms.Percentile(0.95)},
                              {"p99", ms.Percentile(0.99)},
                              {"max", ms.max()}};
    };
    return {{"levels", levels_},
            {"wallet", {{"coins", coins}, {"diamonds", diamonds}}},
            {"frame_time_ms", spread(frameMs_)},
            {"frame_cpu_ms", spread(frameCpuMs_)}};
}

bool AutoPlayer::WriteReport() const {
    // Having no path means that no report was asked for, which counts as success.
    if (reportPath.empty()) return true;
    const bool ok = engine::Files::WriteText(reportPath, Report().dump(2) + "\n");
    if (!ok) engine::Log::Error("Autoplay: cannot write the report {0}", reportPath);
    return ok;
}

}  // namespace game
