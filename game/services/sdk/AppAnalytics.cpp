/*
 * Stamps each event with the real time since startup and queues it on the shared writer under one
 * service name.
 */
#include "game/services/sdk/AppAnalytics.h"

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "game/services/sdk/AnalyticsWriter.h"

namespace game {

void AppAnalytics::LogEvent(const std::string& name) {
    writer_.Append(kService, engine::Time::realtimeSinceStartup(), name, nlohmann::ordered_json::object());
}

void AppAnalytics::LogEvent(const std::string& name, const std::string& parameter, const std::string& value) {
    // The nested braces make an object with one key.
    writer_.Append(kService, engine::Time::realtimeSinceStartup(), name, {{parameter, value}});
}

}  // namespace game
