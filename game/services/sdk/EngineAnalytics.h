#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace game {

class AnalyticsWriter;

/// Outcome of an engine analytics call.
enum class AnalyticsResult : int {
    Ok = 0,
    NotInitialized = 1,
    AnalyticsDisabled = 2,
    TooManyItems = 3,
    SizeLimitReached = 4,
    TooManyRequests = 5,
    InvalidData = 6,
    UnsupportedPlatform = 7,
};
/// The result's name, as the log shows it ("Ok", "InvalidData"...).
const char* ToString(AnalyticsResult result);

/// Stands in for the engine's analytics service: custom events with parameters and a few
/// standard events, each answered with a result; written to "engine-analytics.jsonl".
class EngineAnalytics {
public:
    static constexpr const char* kService = "engine-analytics";
    /// Most parameters one custom event may carry.
    static constexpr std::size_t kMaxParameters = 10;
    using Params = nlohmann::ordered_json;

    explicit EngineAnalytics(AnalyticsWriter& writer) : writer_(writer) {}

    AnalyticsResult CustomEvent(const std::string& name, const Params* parameters = nullptr);
    AnalyticsResult LevelSkip(int levelIndex);
    AnalyticsResult LevelQuit(int levelIndex);
    AnalyticsResult TutorialStart(const std::string& tutorialId);
    AnalyticsResult TutorialComplete(const std::string& tutorialId);

private:
    AnalyticsResult Send(const std::string& name, Params params);
    AnalyticsWriter& writer_;
};

}  // namespace game
