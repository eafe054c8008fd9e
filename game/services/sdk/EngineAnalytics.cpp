/*
 * Turns engine analytics calls into lines for the shared AnalyticsWriter. The standard events
 * build a one-entry parameter object and CustomEvent copies the caller's, then both go through
 * Send, which checks the name and stamps the time since start-up. A refused event is reported only
 * through the returned result.
 */
#include "game/services/sdk/EngineAnalytics.h"

#include "engine/core/Time.h"
#include "game/services/sdk/AnalyticsWriter.h"

namespace game {

const char* ToString(AnalyticsResult result) {
    switch (result) {
        case AnalyticsResult::Ok:
            return "Ok";
        case AnalyticsResult::NotInitialized:
            return "NotInitialized";
        case AnalyticsResult::AnalyticsDisabled:
            return "AnalyticsDisabled";
        case AnalyticsResult::TooManyItems:
            return "TooManyItems";
        case AnalyticsResult::SizeLimitReached:
            return "SizeLimitReached";
        case AnalyticsResult::TooManyRequests:
            return "TooManyRequests";
        case AnalyticsResult::InvalidData:
            return "InvalidData";
        case AnalyticsResult::UnsupportedPlatform:
            return "UnsupportedPlatform";
    }
    return "Unknown";
}

AnalyticsResult EngineAnalytics::CustomEvent(const std::string& name, const Params* parameters) {
    // A null pointer or a JSON value that is not an object counts as no parameters.
    Params params = parameters && parameters->is_object() ? *parameters : Params::object();
    // The limit is inclusive: 10 parameters pass, while 11 are refused whole rather than cut down.
    if (params.size() > kMaxParameters) return AnalyticsResult::TooManyItems;
    return Send(name, std::move(params));
}

AnalyticsResult EngineAnalytics::LevelSkip(int levelIndex) {
    // The nested braces make a JSON object, so level 3 gives {"level_index": 3}.
    return Send("level_skip", {{"level_index", levelIndex}});
}

AnalyticsResult EngineAnalytics::LevelQuit(int levelIndex) {
    return Send("level_quit", {{"level_index", levelIndex}});
}

AnalyticsResult EngineAnalytics::TutorialStart(const std::string& tutorialId) {
    return Send("tutorial_start", {{"tutorial_id", tutorialId}});
}

AnalyticsResult EngineAnalytics::TutorialComplete(const std::string& tutorialId) {
    return Send("tutorial_complete", {{"tutorial_id", tutorialId}});
}

AnalyticsResult EngineAnalytics::Send(const std::string& name, Params params) {
    if (name.empty()) return AnalyticsResult::InvalidData;
    writer_.Append(kService, engine::Time::realtimeSinceStartup(), name, std::move(params));
    return AnalyticsResult::Ok;
}

}  // namespace game
