/*
 * Keeps the app's identifier, the last requested URL and the system-browser switch in a state
 * object obtained from the current engine, and hands URLs to SDL only while that switch is on.
 */
#include "engine/platform/Application.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
struct ApplicationState {
    std::string identifier = "com.confetto.game";
    std::string lastUrl;
    bool systemUrls = false;
};
ApplicationState& S() {
    return Engine::Current().Get<ApplicationState>();
}
}  // namespace

const std::string& Application::identifier() {
    return S().identifier;
}

void Application::SetIdentifier(std::string id) {
    S().identifier = std::move(id);
}

bool Application::OpenURL(const std::string& url) {
    // Stored before the switch is checked, so lastOpenedURL also reports addresses that were
    // merely logged or failed to open.
    S().lastUrl = url;
    Log::Info("Opening URL {0}", url);
    if (!S().systemUrls) return true;
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("Could not open {0}: {1}", url, SDL_GetError());
        return false;
    }
    return true;
}

const std::string& Application::lastOpenedURL() {
    return S().lastUrl;
}

void Application::SetSystemUrlsEnabled(bool on) {
    S().systemUrls = on;
}

}  // namespace engine
