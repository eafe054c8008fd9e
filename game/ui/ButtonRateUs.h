#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

/// Opens the app's page in the store.
class ButtonRateUs : public engine::Component {
public:
    /// Close the panels after opening the page.
    bool hidePanels = false;
    /// Raised after each click (the scene wires it).
    engine::Event<> onRated;
    /// The store's web address; the path and the "id" query are fixed.
    std::string storeHost = "https://play.google.com";

    void OnClick();
    /// The page's full address for a package identifier.
    std::string StoreUrl(const std::string& packageId) const;

    void Awake() override;
};

}  // namespace game
