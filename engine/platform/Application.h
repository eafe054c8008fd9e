#pragma once
#include <string>

namespace engine {

/// What the app knows about itself and the few system services it asks for by address.
class Application {
public:
    /// The package identifier the stores know the app by.
    static const std::string& identifier();
    static void SetIdentifier(std::string id);
    /// Opens a web address with the system's browser or store app. Only a windowed app hands
    /// it to the system; headless runs and tests just log and remember it. False when the
    /// system refused it.
    static bool OpenURL(const std::string& url);
    /// The last address OpenURL was given, empty when none (for tests and scripts).
    static const std::string& lastOpenedURL();
    /// Lets OpenURL reach the system (the window shell turns this on).
    static void SetSystemUrlsEnabled(bool on);
};

}  // namespace engine
