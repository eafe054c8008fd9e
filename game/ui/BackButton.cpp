#include "game/ui/BackButton.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Game.h"
#include "game/core/SceneManager.h"
#include "game/services/sdk/AdVideoCard.h"
#include "game/ui/PanelManager.h"

namespace game {

void BackButton::Update() {
    if (engine::Input::GetKeyDown(KEY_BACK) || engine::Input::GetKeyDown(KEY_ESCAPE)) OnBack();
}

void BackButton::OnBack() {
    // A scene change, or a video that takes the press for itself, comes first.
    if (SceneManager::Loading() || engine::FindObjectOfType<AdVideoCard>()) return;
    // With the interface's input off (the shop's spin) back is input like any other.
    if (!engine::EventSystem::current().enabled()) return;
    PanelManager* panels = PanelManager::Instance();
    if (!panels) return;
    if (auto* current = panels->GetCurrentPanel<engine::Animator>()) {
        engine::Transform* close = current->transform()->Find("Card/Close");
        auto* button = close ? close->gameObject()->GetComponent<engine::Button>() : nullptr;
        if (button && close->gameObject()->activeInHierarchy() && button->interactable() &&
            engine::CanvasGroup::IsInteractable(close->gameObject()))
            button->onClick.Invoke();
        return;
    }
    // A level that has ended waits for its result panel; there is nothing to pause.
    if (Game::HasInstance() && Game::Instance()->didFinishCurrentLevel) return;
    if (!panelWhenNothingOpen.empty()) panels->showPanel(panelWhenNothingOpen);
}

}  // namespace game
