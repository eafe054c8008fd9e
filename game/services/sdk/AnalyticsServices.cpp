/*
 * Creates the shared writer and the four services on the first Get and returns the same set
 * afterwards.
 */
#include "game/services/sdk/AnalyticsServices.h"

#include "engine/core/Engine.h"

namespace game {

AnalyticsServices& AnalyticsServices::Get() {
    auto& engine = engine::Engine::Current();
    auto& s = engine.Get<AnalyticsServices>();
    // The writer's presence stands for the whole set; it is made first because each service keeps
    // a reference to it.
    if (!s.writer_) {
        const std::string& data = engine.options().dataDir;
        s.writer_ = std::make_unique<AnalyticsWriter>(data.empty() ? std::string() : data + "/analytics");
        s.social_ = std::make_unique<SocialAppEvents>(*s.writer_);
        s.attribution_ = std::make_unique<AttributionEvents>(*s.writer_);
        s.engine_ = std::make_unique<EngineAnalytics>(*s.writer_);
        s.app_ = std::make_unique<AppAnalytics>(*s.writer_);
    }
    return s;
}

}  // namespace game
