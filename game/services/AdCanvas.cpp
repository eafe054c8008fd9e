/*
 * Imitates a rewarded video: Show makes the screen visible and starts a coroutine that counts
 * down, reports success and hides the screen again. Visibility lives in the canvas group alone, so
 * visible() reads it back from there, and the object itself stays active while hidden.
 */
#include "game/services/AdCanvas.h"

#include <fmt/format.h>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace game {

void AdCanvas::Awake() {
    SingletonComponent<AdCanvas>::Awake();
    if (auto* b = buttonClose.get()) b->onClick.AddListener(this, &AdCanvas::OnClick);
    SetVisible(false);
}

void AdCanvas::OnDestroy() {
    if (auto* b = buttonClose.get()) b->onClick.RemoveListener(this, &AdCanvas::OnClick);
    SingletonComponent<AdCanvas>::OnDestroy();
}

bool AdCanvas::visible() const {
    return canvasGroup && canvasGroup->alpha() > 0;
}

// Alpha, interaction and raycast blocking change together, so the hidden screen does not swallow
// presses meant for what lies beneath. Without a canvas group this does nothing.
void AdCanvas::SetVisible(bool visible) {
    if (auto* g = canvasGroup.get()) {
        g->SetAlpha(visible ? 1.0f : 0.0f);
        g->SetInteractable(visible);
        g->SetBlocksRaycasts(visible);
    }
}

AdCanvas* AdCanvas::Show(bool rewarded, std::function<void(bool)> success) {
    (void)rewarded;
    SetVisible(true);
    _didSendResult = false;
    _lastCo = StartCoroutine(CountdownCo(std::move(success)));
    return this;
}

engine::Routine AdCanvas::CountdownCo(std::function<void(bool)> success) {
    if (auto* b = buttonClose.get()) b->SetInteractable(false);
    float elapsed = 0;
    while (elapsed < time) {
        // The remaining time is rounded to the nearest second: with 60 seconds and 0.4 elapsed it
        // still reads 60.
        if (auto* t = textTime.get())
            t->SetText(
                fmt::format("Ad will finish in {0} seconds", engine::Mathf::RoundToInt(time - elapsed)));
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
    }
    // Cleared before the callback, so counting() is already false inside `success`, while
    // visible() is still true because the screen is hidden afterwards.
    _lastCo = {};
    if (success) success(true);
    SetVisible(false);
}

AdCanvas* AdCanvas::SetRewardedID(const std::string& rewardedId) {
    SetVisible(true);
    _rewardedId = rewardedId;
    _didSendResult = false;
    if (auto* t = textId.get()) t->SetText("REWARDED [" + rewardedId + "]");
    return this;
}

void AdCanvas::OnClick() {
    SetVisible(false);
    _didSendResult = true;
    if (_Callback) _Callback(_result);
}

}  // namespace game
