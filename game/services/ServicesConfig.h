#pragma once
#include <string>

namespace game {

/// How the services of this run behave: set by the app's command line before the game boots,
/// read by the services when they start. Held by the Engine.
struct ServicesConfig {
    /// What the local ad network does with a request: "fill", "nofill", "fail" or "slow".
    std::string ads = "fill";
    /// Run as inside the content editor: one-off analytics events are only logged.
    bool inEditor = false;
    /// The ad network's application key; from CONFETTO_AD_APP_KEY when set.
    std::string adAppKey;
    /// The attribution SDK's developer key; from CONFETTO_ANALYTICS_DEV_KEY when set.
    std::string analyticsDevKey;

    /// This run's settings (keys read from the environment on first use).
    static ServicesConfig& Current();
    /// True for the ad modes the network knows.
    static bool IsAdMode(const std::string& mode);
};

}  // namespace game
