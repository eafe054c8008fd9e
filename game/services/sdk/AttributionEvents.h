#pragma once
#include <map>
#include <string>

namespace game {

class AnalyticsWriter;

/// Stands in for the install-attribution SDK: "rich" events with string values, written to
/// "attribution.jsonl". The developer key is kept for the SDK and never written anywhere.
class AttributionEvents {
public:
    static constexpr const char* kService = "attribution";

    explicit AttributionEvents(AnalyticsWriter& writer) : writer_(writer) {}

    void SetDevKey(const std::string& devKey) { devKey_ = devKey; }
    /// Starts the SDK; `callbackObject` names the scene object that would receive its callbacks.
    void InitSdk(const std::string& devKey, const std::string& callbackObject);
    /// Records a rich event with its values.
    void TrackRichEvent(const std::string& name, const std::map<std::string, std::string>& values);

    bool hasDevKey() const { return !devKey_.empty(); }
    const std::string& callbackObject() const { return callbackObject_; }

private:
    AnalyticsWriter& writer_;
    std::string devKey_;
    std::string callbackObject_;
};

}  // namespace game
