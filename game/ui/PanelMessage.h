#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

/// A message with an OK and a close button; both close it.
class PanelMessage : public engine::Component {
public:
    engine::Ref<engine::Text> textMessage;
    engine::Ref<engine::Button> buttonOk;
    engine::Ref<engine::Button> buttonClose;

    /// Writes the text; returns the panel for chaining.
    PanelMessage* SetMessage(const std::string& text);
    /// Calls `callback` once this panel's object has been switched off; returns the panel.
    PanelMessage* SetOnHiddenCallback(std::function<void()> callback);

    void Awake() override;

private:
    void Hide();
};

}  // namespace game
