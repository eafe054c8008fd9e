#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace game {

class AnalyticsWriter;

/// Stands in for the social network's app-events SDK: it must be initialised before it logs,
/// and writes each app event to "social.jsonl".
class SocialAppEvents {
public:
    static constexpr const char* kService = "social";
    using Params = nlohmann::ordered_json;

    explicit SocialAppEvents(AnalyticsWriter& writer) : writer_(writer) {}

    bool IsInitialized() const { return initialized_; }
    /// Initialises the SDK; `onInitComplete` runs once it is ready. `onHideUnity` would run
    /// when the SDK's own screens cover the game (this one has none).
    void Init(std::function<void()> onInitComplete = {}, std::function<void(bool)> onHideUnity = {});
    /// Reports that the app was opened.
    void ActivateApp();
    /// Logs an app event with an optional value to sum and a parameter object.
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum = std::nullopt,
                     const Params* parameters = nullptr);

private:
    AnalyticsWriter& writer_;
    bool initialized_ = false;
    bool warnedUninitialized_ = false;
    std::function<void(bool)> onHide_;
};

}  // namespace game
