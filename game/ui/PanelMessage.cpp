/*
 * Fills a message panel and routes both of its buttons to the manager's hidePanels.
 */
#include "game/ui/PanelMessage.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/PanelManager.h"

namespace game {

void PanelMessage::Awake() {
    if (buttonOk) buttonOk->onClick.AddListener(this, &PanelMessage::Hide);
    if (buttonClose) buttonClose->onClick.AddListener(this, &PanelMessage::Hide);
}

void PanelMessage::Hide() {
    if (PanelManager* panels = PanelManager::Instance()) panels->hidePanels();
}

PanelMessage* PanelMessage::SetMessage(const std::string& text) {
    if (textMessage) textMessage->SetText(text);
    return this;
}

PanelMessage* PanelMessage::SetOnHiddenCallback(std::function<void()> callback) {
    PanelManager* panels = PanelManager::Instance();
    auto* animator = GetComponent<engine::Animator>();
    // The wait runs on the manager, so it does not depend on the object whose switch-off it waits
    // for. Call this after showing the panel: on an inactive object the wait ends at its first
    // check.
    if (panels && animator)
        panels->StartCoroutine(panels->waitForPanelHiddenCoroutine(engine::Ref<engine::Animator>(animator),
                                                                   std::move(callback)));
    return this;
}

}  // namespace game
