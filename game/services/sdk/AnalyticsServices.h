#pragma once
#include <memory>

#include "game/services/sdk/AnalyticsWriter.h"
#include "game/services/sdk/AppAnalytics.h"
#include "game/services/sdk/AttributionEvents.h"
#include "game/services/sdk/EngineAnalytics.h"
#include "game/services/sdk/SocialAppEvents.h"

namespace game {

/// The four analytics SDKs of this run and the writer they share, held by the Engine so they
/// outlive scene changes and are flushed when the engine ends.
class AnalyticsServices {
public:
    /// Made on first use; writes under `<data-dir>/analytics` (nothing without a data folder).
    static AnalyticsServices& Get();

    AnalyticsWriter& writer() { return *writer_; }
    SocialAppEvents& social() { return *social_; }
    AttributionEvents& attribution() { return *attribution_; }
    EngineAnalytics& engineAnalytics() { return *engine_; }
    AppAnalytics& app() { return *app_; }

private:
    // Writer last, so the SDKs never outlive it.
    std::unique_ptr<AnalyticsWriter> writer_;
    std::unique_ptr<SocialAppEvents> social_;
    std::unique_ptr<AttributionEvents> attribution_;
    std::unique_ptr<EngineAnalytics> engine_;
    std::unique_ptr<AppAnalytics> app_;
};

}  // namespace game
