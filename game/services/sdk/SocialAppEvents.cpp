/*
 * Writes social app events through the shared AnalyticsWriter, but only after Init has run;
 * earlier events are dropped with a single warning.
 */
#include "game/services/sdk/SocialAppEvents.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/services/sdk/AnalyticsWriter.h"

namespace game {

void SocialAppEvents::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) {
    // Set before the callback runs, so that onInitComplete can already log events.
    initialized_ = true;
    onHide_ = std::move(onHideUnity);
    if (onInitComplete) onInitComplete();
}

void SocialAppEvents::ActivateApp() {
    LogAppEvent("activate_app");
}

void SocialAppEvents::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                  const Params* parameters) {
    if (!initialized_) {
        // As the real SDK: nothing is logged before initialisation.
        if (!warnedUninitialized_)
            engine::Log::Warning("Social SDK: app event before initialisation is dropped");
        warnedUninitialized_ = true;
        return;
    }
    Params params = parameters && parameters->is_object() ? *parameters : Params::object();
    // Written into the copy last, so it replaces a parameter of the same name and leaves the
    // caller's object unchanged.
    if (valueToSum) params["_valueToSum"] = *valueToSum;
    writer_.Append(kService, engine::Time::realtimeSinceStartup(), name, std::move(params));
}

}  // namespace game
