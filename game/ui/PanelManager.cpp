/*
 * Keeps at most one panel current, in _animatorOld, and moves the dimming overlay along with it.
 * Every way of showing a panel ends in Show, which clears the previous panel's "visible" flag and
 * sets the new one's; hidePanels clears the flag and forgets the panel. Overlay fades and the
 * delayed switch-off run as coroutines, so they go on after these calls have returned.
 */
#include "game/ui/PanelManager.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace game {

namespace {
constexpr float kHideDelay = 0.25f;  // fixed, independent of overlayTime
const std::string kVisible = "visible";
}  // namespace

// Empty entries are skipped, and when two panels share a name the first in the list wins.
engine::Animator* PanelManager::Find(const std::string& title) const {
    for (const auto& p : panels)
        if (engine::Animator* a = p.get(); a && a->gameObject()->name() == title) return a;
    return nullptr;
}

engine::GameObject* PanelManager::findPanel(const std::string& title) const {
    engine::Animator* a = Find(title);
    return a ? a->gameObject() : nullptr;
}

void PanelManager::SetOverlay(float alpha, bool active) {
    engine::CanvasGroup* o = overlay.get();
    if (!o) return;
    o->SetAlpha(alpha);
    o->gameObject()->SetActive(active);
}

void PanelManager::Start() {
    SetOverlay(0.0f, false);
    for (const auto& p : panels) {
        engine::Animator* a = p.get();
        // The start panel is left alone here because showPanel opens it right after the loop;
        // switching it off first would only restart it.
        if (!a || !a->gameObject()->activeSelf() || a == startWithPanel.get()) continue;
        a->SetBool(kVisible, false);
        a->gameObject()->SetActive(false);
    }
    if (engine::Animator* s = startWithPanel.get()) showPanel(s->gameObject()->name());
}

engine::GameObject* PanelManager::Show(const std::string& title, bool alwaysFade) {
    engine::Animator* a = Find(title);
    if (!a) return nullptr;
    // With a panel already current the overlay is up, so it is left as it is; only opening from
    // nothing fades it in or sets it to full.
    if (engine::Animator* old = _animatorOld.get()) {
        old->SetBool(kVisible, false);
    } else if (animateOverlay || alwaysFade) {
        StartCoroutine(showImmediately());
    } else {
        SetOverlay(1.0f, true);
    }
    _animatorOld = a;
    a->gameObject()->SetActive(true);
    a->SetBool(kVisible, true);
    onDialogsShown.Invoke();
    return a->gameObject();
}

engine::GameObject* PanelManager::showPanel(const std::string& title) {
    return Show(title, false);
}

void PanelManager::simpleShowPanel(const std::string& title) {
    Show(title, true);
}

void PanelManager::toggleShowPanel(const std::string& title) {
    engine::GameObject* go = findPanel(title);
    if (go && go->activeInHierarchy())
        hidePanels();
    else
        simpleShowPanel(title);
}

void PanelManager::hidePanels() {
    engine::Animator* a = _animatorOld.get();
    if (!a) return;
    a->SetBool(kVisible, false);
    if (animateOverlay)
        StartCoroutine(waitAndDisable(engine::Ref<engine::GameObject>(a->gameObject()), kHideDelay));
    else
        SetOverlay(0.0f, false);
    // Cleared at once and not after the fade, so a second hidePanels returns early and
    // showPanelCoroutine stops waiting while the panel is still closing.
    _animatorOld.reset();
}

void PanelManager::ShowFirstPanel() {
    for (const auto& p : panels)
        if (engine::Animator* a = p.get()) {
            showPanel(a->gameObject()->name());
            return;
        }
}

engine::Routine PanelManager::showPanelCoroutine(std::string title) {
    showPanel(title);
    engine::Animator* current = _animatorOld.get();
    while (_animatorOld.get() == current) co_await engine::NextFrame{};
}

// Checks the object once per frame, so it ends when the object is switched off and not already
// when hidePanels runs. An empty `a` also ends the wait, and the callback still runs.
engine::Routine PanelManager::waitForPanelHiddenCoroutine(engine::Ref<engine::Animator> a,
                                                          std::function<void()> callback) {
    while (a && a->gameObject()->activeSelf()) co_await engine::NextFrame{};
    if (callback) callback();
}

engine::Routine PanelManager::showImmediately() {
    SetOverlay(0.0f, true);
    float elapsed = 0;
    // With overlayTime 0.25, an elapsed 0.1 gives alpha 0.4. A time of 0 skips the loop, and with
    // it the division, and the line after it sets full alpha.
    while (elapsed < overlayTime) {
        if (auto* o = overlay.get()) o->SetAlpha(std::clamp(elapsed / overlayTime, 0.0f, 1.0f));
        co_await engine::NextFrame{};
        // Unscaled, so the overlay also fades in while the shown panel holds game time still.
        elapsed += engine::Time::unscaledDeltaTime();
    }
    if (auto* o = overlay.get()) o->SetAlpha(1.0f);
}

engine::Routine PanelManager::waitAndDisable(engine::Ref<engine::GameObject> go, float t) {
    // The object stays active during the delay so that its animator can play the hide. Real time
    // lets the wait end even when the game is paused.
    co_await engine::WaitForSecondsRealtime{t};
    if (auto* g = go.get()) g->SetActive(false);
    float elapsed = 0;
    while (elapsed < overlayTime) {
        if (auto* o = overlay.get()) o->SetAlpha(1.0f - std::clamp(elapsed / overlayTime, 0.0f, 1.0f));
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
    }
    SetOverlay(0.0f, false);
    onDialogsHidden.Invoke();
}

}  // namespace game
