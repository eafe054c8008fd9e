#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/SingletonComponent.h"

namespace game {

/// Opens and closes the full-screen dialog panels of a scene, addressed by the name of their
/// object, and fades the dimming overlay behind them.
class PanelManager : public SingletonComponent<PanelManager> {
public:
    /// The dimming layer; its object is switched on and off with it.
    engine::Ref<engine::CanvasGroup> overlay;
    /// The panels: the animator on each panel's root object (parameter "visible").
    std::vector<engine::Ref<engine::Animator>> panels;
    /// Seconds an overlay fade takes.
    float overlayTime = 0.25f;
    /// Fade the overlay and deactivate hidden panels after a delay (else switch at once).
    bool animateOverlay = true;
    /// Raised each time a panel is shown.
    engine::Event<> onDialogsShown;
    /// Raised when the overlay has faded out after a hide.
    engine::Event<> onDialogsHidden;
    /// Shown when the scene starts; may be empty.
    engine::Ref<engine::Animator> startWithPanel;

    /// A panel is current.
    bool HasAnyPanelOpened() const { return static_cast<bool>(_animatorOld); }

    /// The panel's object, or nullptr when no panel has that title.
    engine::GameObject* findPanel(const std::string& title) const;
    /// Shows the panel; nullptr (and no change) for an unknown title.
    engine::GameObject* showPanel(const std::string& title);
    /// Shows the panel and returns its component T (nullptr for an unknown title).
    template <class T>
    T* showPanel(const std::string& title) {
        engine::GameObject* go = showPanel(title);
        return go ? go->GetComponent<T>() : nullptr;
    }
    /// Component T of the current panel, or nullptr.
    template <class T>
    T* GetCurrentPanel() const {
        engine::Animator* a = _animatorOld.get();
        return a ? a->gameObject()->GetComponent<T>() : nullptr;
    }
    /// Like showPanel, but fades the overlay in whatever animateOverlay says when none was current.
    void simpleShowPanel(const std::string& title);
    /// Hides when the titled panel is active in the hierarchy, else simpleShowPanel.
    void toggleShowPanel(const std::string& title);
    /// Hides the current panel; nothing when none is current.
    void hidePanels();
    void HideAllPAnels() { hidePanels(); }
    /// Shows the first registered panel.
    void ShowFirstPanel();
    /// Shows the panel and waits until it is no longer current.
    engine::Routine showPanelCoroutine(std::string title);
    /// Waits until `a`'s own object is inactive, then calls `callback` (if any) once.
    engine::Routine waitForPanelHiddenCoroutine(engine::Ref<engine::Animator> a,
                                                std::function<void()> callback);

    void Start() override;

private:
    engine::Animator* Find(const std::string& title) const;
    engine::GameObject* Show(const std::string& title, bool alwaysFade);
    engine::Routine showImmediately();
    engine::Routine waitAndDisable(engine::Ref<engine::GameObject> go, float t);
    void SetOverlay(float alpha, bool active);

    engine::Ref<engine::Animator> _animatorOld;
};

}  // namespace game
