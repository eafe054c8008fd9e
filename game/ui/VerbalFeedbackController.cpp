/*
 * Turns changes in candy amounts into praise, at most one word per random pause. OnEnable draws
 * the first pause, clears the spawner and subscribes to the event hub; OnDisable unsubscribes.
 * Words appear only in answer to an amount change, never from a timer of their own, and each one
 * shown draws the next pause and starts a coroutine that deactivates it.
 */
#include "game/ui/VerbalFeedbackController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/core/Game.h"
#include "game/core/GameEvents.h"
#include "game/gameplay/Spawner.h"
#include "game/services/Sfx.h"

namespace game {

float VerbalFeedbackController::Pause() {
    return std::uniform_real_distribution<float>(timeBetweenFeedbackMin, timeBetweenFeedbackMax)(_random);
}

void VerbalFeedbackController::OnEnable() {
    _timeBetweenFeedback = Pause();
    _timeBetweenFeedbackMark = engine::Time::time();
    if (spawner) spawner->Clear();
    if (auto* hub = GameEvents::Instance()) {
        hub->onCandyAmountChanged.AddListener(this, &VerbalFeedbackController::OnCandyAmountChanged);
        _subscribed = true;
    }
}

void VerbalFeedbackController::OnDisable() {
    if (!_subscribed || !GameEvents::HasInstance()) return;
    GameEvents::Instance()->onCandyAmountChanged.RemoveListener(
        this, &VerbalFeedbackController::OnCandyAmountChanged);
    _subscribed = false;
}

void VerbalFeedbackController::OnCandyAmountChanged(int id, float k) {
    if (Game::HasInstance() && Game::Instance()->didFinishCurrentLevel) return;
    // A first report of 0 for a new id equals the entry just made, so it counts as no change.
    float& last = LAST_VALUE[id];  // 0 for a kind not seen yet
    if (last == k) return;
    const float now = engine::Time::time();
    // With a pause of 2.4 s marked at time 10, a change at 12.3 only stores its amount, while one
    // at 12.5 shows a word.
    if (now - _timeBetweenFeedbackMark >= _timeBetweenFeedback && spawner && !texts.empty()) {
        _timeBetweenFeedback = Pause();
        _timeBetweenFeedbackMark = now;
        if (engine::GameObject* word = spawner->Spawn(true)) {
            if (auto* text = word->GetComponentInChildren<engine::Text>(true))
                text->SetText(
                    texts[std::uniform_int_distribution<std::size_t>(0, texts.size() - 1)(_random)]);
            WaitAndDestroy(word, 0.75f);
        }
        Sfx::Play(SfxID::Verbal);
    }
    last = k;
}

void VerbalFeedbackController::WaitAndDestroy(engine::Ref<engine::GameObject> go, float t) {
    StartCoroutine(WaitAndDestroyCo(go, t));
}

engine::Routine VerbalFeedbackController::WaitAndDestroyCo(engine::Ref<engine::GameObject> go, float t) {
    co_await engine::WaitForSeconds(t);
    // The word can be gone after the wait, so the reference is tested again.
    if (go) go->SetActive(false);
}

}  // namespace game
