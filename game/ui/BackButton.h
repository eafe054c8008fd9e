#pragma once
#include <string>

#include "engine/core/Component.h"

namespace game {

/// The phone's back button (Escape on a desktop): closes the open panel through its close
/// button, else shows the scene's fallback panel (pause in a level, quit in the menu).
/// A panel without an active close button at "Card/Close" (a level's result) stays open.
class BackButton : public engine::Component {
public:
    static constexpr const char* KEY_BACK = "ac back";
    static constexpr const char* KEY_ESCAPE = "escape";

    /// Shown when back is pressed with no panel open; empty for none.
    std::string panelWhenNothingOpen;

    /// What one press of back does.
    void OnBack();

    void Update() override;
};

}  // namespace game
