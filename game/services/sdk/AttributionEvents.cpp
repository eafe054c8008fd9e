/*
 * Queues attribution events on the shared writer, with their values gathered into one JSON object.
 */
#include "game/services/sdk/AttributionEvents.h"

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "game/services/sdk/AnalyticsWriter.h"

namespace game {

// Only stores both values; tracking does not depend on it.
void AttributionEvents::InitSdk(const std::string& devKey, const std::string& callbackObject) {
    devKey_ = devKey;
    callbackObject_ = callbackObject;
}

void AttributionEvents::TrackRichEvent(const std::string& name,
                                       const std::map<std::string, std::string>& values) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // Values stay strings, and keys come out in the map's sorted order.
    for (const auto& [k, v] : values) params[k] = v;
    writer_.Append(kService, engine::Time::realtimeSinceStartup(), name, std::move(params));
}

}  // namespace game
