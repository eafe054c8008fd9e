#pragma once
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "game/tools/LevelEndBot.h"
#include "game/tools/ModesAutoPlay.h"

namespace engine {
class Template;
}

namespace game {

struct Level;

/// A bot that plays normal levels as a good player would: for each layer of the recipe it
/// holds the button (or the two buttons of a mix) and lets go when the layer is done, then
/// moves on through the progression. Writes what happened as a report.
class AutoPlayer : public engine::Component, public engine::FrameHooks {
public:
    /// One layer of the recipe: the buttons to hold and the bottle count to stop at.
    struct Layer {
        std::vector<int> buttons;
        int until = 0;
        bool last = false;
    };

    /// Levels to play; the run quits after the last one has moved the progression on.
    int levelsToPlay = 1;
    /// Where the report goes; empty for none.
    std::string reportPath;

    /// The layers of a level for the given button kinds order and bottle capacity.
    static std::vector<Layer> PlanLayers(const Level& level, const std::vector<const engine::Template*>& buttonKinds,
                                         int capacity);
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
    enum class State { WaitLevel, Pour, Settle, WaitPanel, LevelEnd, Quit, Done };
    void OnLevelStarted(int levelIndex);
    void OnLevelCompleted(int levelIndex);
    void OnCandiesChanged(float match);
    void Hold(const std::vector<int>& buttons, bool down);
    void FinishLevel();

    State state_ = State::WaitLevel;
    LevelEndBot levelEnd_;
    std::vector<Layer> layers_;
    std::size_t layer_ = 0;
    std::vector<int> held_;
    float settleUntil_ = 0;
    int landedAtRelease_ = 0;
    int inFlight_ = 8;  // candies still falling when a layer is let go; learnt as we play
    float lastMatch_ = 0;
    bool completed_ = false;
    int startFrame_ = 0;
    float startTime_ = 0;
    std::chrono::steady_clock::time_point startWall_;
    int levelIndex_ = 0, absoluteIndex_ = 0;
    std::vector<nlohmann::json> levels_;
    std::vector<double> frameMs_;
    std::chrono::steady_clock::time_point lastFrame_{};
    ModesAutoPlay modes_{*this};
};

}  // namespace game
