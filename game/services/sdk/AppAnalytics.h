#pragma once
#include <string>

namespace game {

class AnalyticsWriter;

/// Stands in for the app-analytics SDK: events with a name and at most one string parameter,
/// written to "app-analytics.jsonl".
class AppAnalytics {
public:
    static constexpr const char* kService = "app-analytics";

    explicit AppAnalytics(AnalyticsWriter& writer) : writer_(writer) {}

    void LogEvent(const std::string& name);
    void LogEvent(const std::string& name, const std::string& parameter, const std::string& value);

private:
    AnalyticsWriter& writer_;
};

}  // namespace game
