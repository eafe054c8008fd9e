#pragma once
#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "game/tools/DurationSpread.h"
#include "game/tools/LevelEndBot.h"
#include "game/tools/ModesAutoPlay.h"

namespace engine {
class Template;
}

namespace game {

struct Level;

/// A bot that plays normal levels as a good player would: kind by kind, the largest share
/// last, it holds the kind's button and counts the candies it sees come out; after each burst
/// it lets go once another burst would more likely cost the score than help it, and fills the
/// bottle with the last kind. Then it moves on through the progression, and writes what
/// happened as a report.
class AutoPlayer : public engine::Component, public engine::FrameHooks {
public:
    /// One kind of the recipe: the button that pours it and the level entity it fills.
    struct Layer {
        std::vector<int> buttons;
        int entity = 0;
        /// Candies of the entity the level controller needs for a full fill.
        int until = 0;
        bool last = false;
        /// The same before rounding up.
        float needed = 0;
    };

    /// Levels to play; the run quits after the last one has moved the progression on.
    int levelsToPlay = 1;
    /// Where the report goes; empty for none.
    std::string reportPath;
    /// When set, the bot plays these level positions once each in order, each as that many
    /// levels played, and quits; the progression and the level end's steps are left out.
    int rangeFrom = -1, rangeTo = -1;

    /// The kinds of a level in pouring order (largest share last) for the given button kinds,
    /// bottle capacity and margin (the share of a kind that counts as full).
    static std::vector<Layer> PlanLayers(const Level& level,
                                         const std::vector<const engine::Template*>& buttonKinds,
                                         int capacity, float margin = 1.0f);
    /// Whether one more burst (uniform from `minBurst` to `maxBurst`) is worth taking with
    /// `have` of a kind's `needed` candies: stopping short loses the missing share of the kind's
    /// fill; going over the level's `spare` room takes as many candies from the last kind, of
    /// which `neededLast` fill it (0: no last kind to lose).
    static bool WorthAnotherBurst(int have, float needed, float spare, float neededLast, int minBurst,
                                  int maxBurst);
    /// The report so far.
    nlohmann::json Report() const;
    bool WriteReport() const;
    int levelsPlayed() const { return static_cast<int>(levels_.size()); }
    /// Adds a played level to the report.
    void Record(nlohmann::json level) { levels_.push_back(std::move(level)); }
    bool MoreToPlay() const { return levelsPlayed() < levelsToPlay; }
    /// Writes the report and ends the run.
    void Finish();

    ~AutoPlayer() override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void BeginFrame() override;

private:
    enum class State { WaitLevel, Intro, Next, Pour, WaitPanel, LevelEnd, Quit, Done };
    void OnLevelStarted(int levelIndex);
    void OnLevelCompleted(int levelIndex);
    void OnCandiesChanged(float match);
    void OnCandyAmountChanged(int entity, float fill);
    void Hold(const std::vector<int>& buttons, bool down);
    int Landed(int entity) const;
    /// Candies of the entity landed or on their way: what its own dispensers let out.
    int Poured(int entity) const;
    /// True when the bot lets go of the layer now.
    bool EnoughOf(const Layer& layer) const;
    /// Range mode: makes position `index` the next level and loads it.
    void LoadRangeLevel(int index);
    void FinishLevel();

    State state_ = State::WaitLevel;
    LevelEndBot levelEnd_;
    std::vector<Layer> layers_;
    std::size_t layer_ = 0;
    std::vector<int> held_;
    /// Key changes for the next frame's start, in order.
    std::vector<std::pair<std::string, bool>> keys_;
    float introUntil_ = 0;
    /// Room in the bottle beyond every kind's need, less what earlier kinds went over.
    float spare_ = 0;
    float neededLast_ = 0;
    float lastMatch_ = 0;
    bool started_ = false;
    int nextInRange_ = -1;
    bool completed_ = false;
    int startFrame_ = 0;
    float startTime_ = 0;
    std::chrono::steady_clock::time_point startWall_;
    int levelIndex_ = 0, absoluteIndex_ = 0;
    std::vector<nlohmann::json> levels_;
    DurationSpread frameMs_;
    std::chrono::steady_clock::time_point lastFrame_{};
    // CPU time of the whole process (the GL driver's threads too) per frame: on a busy
    // machine it follows the work of a frame where the wall time follows the scheduler.
    DurationSpread frameCpuMs_;
    double lastCpuMs_ = -1;
    ModesAutoPlay modes_{*this};
};

}  // namespace game
