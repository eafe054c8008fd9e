/*
 * On a click, builds the store address from the app's own identifier, opens it, optionally closes
 * the panels and then raises onRated.
 */
#include "game/ui/ButtonRateUs.h"

#include <cctype>
#include <cstdio>

#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "game/ui/PanelManager.h"

namespace game {

namespace {
// The identifier goes into a query: anything but the unreserved characters is escaped.
std::string Escape(const std::string& s) {
    std::string out;
    // The unsigned type matters: isalnum is undefined for negative values, which a plain char can
    // give for non-ASCII bytes.
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '.' || c == '_' || c == '-' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // Room for the percent sign, two hex digits and the terminating zero; a space becomes
            // "%20".
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}
}  // namespace

void ButtonRateUs::Awake() {
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.AddListener(this, &ButtonRateUs::OnClick);
}

std::string ButtonRateUs::StoreUrl(const std::string& packageId) const {
    return storeHost + "/store/apps/details?id=" + Escape(packageId);
}

void ButtonRateUs::OnClick() {
    engine::Application::OpenURL(StoreUrl(engine::Application::identifier()));
    if (hidePanels)
        if (PanelManager* panels = PanelManager::Instance()) panels->hidePanels();
    onRated.Invoke();
}

}  // namespace game
