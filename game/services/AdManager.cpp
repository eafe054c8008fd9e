/*
 * Connects the game to the ad network's rewarded videos. The network is initialised in Awake, and
 * its events are subscribed one second after Start. ShowRewardedAd keeps the caller's callbacks
 * and event id, and the network's later events run those callbacks and report to analytics under
 * that id.
 */
#include "game/services/AdManager.h"

#include "engine/core/Log.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/ServicesConfig.h"

namespace game {

void AdManager::Awake() {
    SingletonComponent<AdManager>::Awake();
    // A key that is already set wins over the one in the configuration.
    if (APP_KEY_ANDROID.empty()) APP_KEY_ANDROID = ServicesConfig::Current().adAppKey;
    AdNetwork::Current().Init(APP_KEY_ANDROID, {AdNetwork::REWARDED_VIDEO});
}

void AdManager::Start() {
    StartCoroutine(SubscribeCo());
}

engine::Routine AdManager::SubscribeCo() {
    // Real time, so a zero time scale does not hold back the subscription.
    co_await engine::WaitForSecondsRealtime{1.0f};
    Subscribe();
}

void AdManager::OnDisable() {
    Unsubscribe();
}

// The flag makes repeated calls harmless: a second set of listeners would run each handler twice
// per event.
void AdManager::Subscribe() {
    if (_listening) return;
    auto& network = AdNetwork::Current();
    network.onRewardedVideoAdRewarded.AddListener(this, &AdManager::OnRVAdRewarded);
    network.onRewardedVideoAdShowFailed.AddListener(this, &AdManager::OnRVAdShowFailed);
    network.onRewardedVideoAdClosed.AddListener(this, &AdManager::OnRVAdClosedEvent);
    network.onRewardedVideoAdEnded.AddListener(this, &AdManager::OnRVAdEnded);
    _listening = true;
}

// Must remove the same four handlers that Subscribe adds; does nothing if the subscription has not
// happened yet.
void AdManager::Unsubscribe() {
    if (!_listening) return;
    auto& network = AdNetwork::Current();
    network.onRewardedVideoAdRewarded.RemoveListener(this, &AdManager::OnRVAdRewarded);
    network.onRewardedVideoAdShowFailed.RemoveListener(this, &AdManager::OnRVAdShowFailed);
    network.onRewardedVideoAdClosed.RemoveListener(this, &AdManager::OnRVAdClosedEvent);
    network.onRewardedVideoAdEnded.RemoveListener(this, &AdManager::OnRVAdEnded);
    _listening = false;
}

void AdManager::OnApplicationPause(bool paused) {
    AdNetwork::Current().OnApplicationPause(paused);
}

// With no video available, `onNotRewarded` runs at once, before this returns, and the callbacks
// stored for an earlier ad stay untouched. Otherwise the outcome arrives through the event
// handlers. Either callback may be empty.
void AdManager::ShowRewardedAd(std::function<void()> onRewarded, std::function<void()> onNotRewarded,
                               const std::string& EventRewadredID) {
    _eventRewadredID = EventRewadredID;
    auto& network = AdNetwork::Current();
    if (network.IsRewardedVideoAvailable()) {
        network.ShowRewardedVideo();
        _onRVRewarded = std::move(onRewarded);
        _onRVNotRewarded = std::move(onNotRewarded);
        return;
    }
    engine::Log::Info("Reawrd video not available");
    if (onNotRewarded) onNotRewarded();
}

// Ignores the string the network passes; analytics gets the id given to ShowRewardedAd.
void AdManager::OnRVAdRewarded(std::string) {
    engine::Log::Info("RVAdRewardedEvent");
    AnalyticsManager::SendEvent("rv_rewarded", "type", _eventRewadredID);
    if (_onRVRewarded) _onRVRewarded();
}

void AdManager::OnRVAdClosedEvent() {
    engine::Log::Info("OnRVAdClosedEvent");
    AnalyticsManager::SendEvent("rv_closed", "type", _eventRewadredID);
    if (_onRVNotRewarded) _onRVNotRewarded();
}

// Reports to analytics only; the end of playback by itself decides nothing about the reward.
void AdManager::OnRVAdEnded() {
    engine::Log::Info("OnRVAdEnded");
    AnalyticsManager::SendEvent("rv_ended", "type", _eventRewadredID);
}

// A failed show counts as not rewarded, so the caller still gets an answer. Analytics receives the
// error text instead of the event id.
void AdManager::OnRVAdShowFailed(AdError error) {
    engine::Log::Warning("Error: " + error.description + ", Error Code: " + std::to_string(error.code) +
                         ", Code: " + std::to_string(error.code));
    AnalyticsManager::SendEvent("rv_show_failed", "reason", error.description);
    if (_onRVNotRewarded) _onRVNotRewarded();
}

}  // namespace game
