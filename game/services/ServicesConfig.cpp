#include "game/services/ServicesConfig.h"

#include <cstdlib>

#include "engine/core/Engine.h"

namespace game {

namespace {

struct ConfigSlot {
    bool loaded = false;
    ServicesConfig config;
};

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

}  // namespace

ServicesConfig& ServicesConfig::Current() {
    auto& slot = engine::Engine::Current().Get<ConfigSlot>();
    if (!slot.loaded) {
        // Keys are settings of the build or the machine, never constants of the code.
        slot.config.adAppKey = Env("CONFETTO_AD_APP_KEY");
        slot.config.analyticsDevKey = Env("CONFETTO_ANALYTICS_DEV_KEY");
        slot.loaded = true;
    }
    return slot.config;
}

bool ServicesConfig::IsAdMode(const std::string& mode) {
    return mode == "fill" || mode == "nofill" || mode == "fail" || mode == "slow";
}

}  // namespace game
