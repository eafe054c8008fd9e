/*
 * Sends one game event to the social, attribution, engine and app analytics services, each in the
 * form its call takes. Awake brings up the social and attribution SDKs, then registers the
 * handlers on the GameEvents hub. From then on a hub signal runs a handler, which picks an event
 * name, a number and an EngineCall for SendLevelEvent. One-off events go through SendOneOff
 * instead and need no AnalyticsManager object, as both SendEvent overloads are static. OnDestroy
 * takes the handlers off the hub again.
 */
#include "game/services/AnalyticsManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/GameEvents.h"
#include "game/levels/Levels.h"
#include "game/services/ServicesConfig.h"
#include "game/services/sdk/AnalyticsServices.h"

namespace game {

namespace {

SocialAppEvents& Social() {
    return AnalyticsServices::Get().social();
}

// Both sending paths call this just before they log to the social SDK, so an event sent before
// Awake has run still gets the SDK started. Unlike in Awake, no callbacks are passed.
void EnsureSocial() {
    if (!Social().IsInitialized()) Social().Init();
}

// Works on its own copy, so the caller's string keeps its spaces: "extra coins" comes back as
// "extra_coins".
std::string Underscored(std::string name) {
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

// Key and value must be both null or both set: only the key is tested, and the value is then
// dereferenced on the strength of that test.
void SendOneOff(const std::string& eventName, const std::string* key, const std::string* value) {
    // In the editor the event ends here, before the services are fetched, so it does not start the
    // social SDK either.
    if (ServicesConfig::Current().inEditor) {
        if (key)
            engine::Log::Info("Event send: " + eventName + ", " + *value);
        else
            engine::Log::Info("Event send: " + eventName);
        return;
    }
    auto& services = AnalyticsServices::Get();
    EnsureSocial();
    // Only the event name is rewritten; key and value go out with their spaces.
    const std::string name = Underscored(eventName);
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    std::map<std::string, std::string> values;
    if (key) {
        params[*key] = *value;
        values[*key] = *value;
    }
    // Without a key the social and engine calls get a null pointer rather than the empty object.
    // The attribution call takes a map, so there an event without parameters has an empty one.
    services.social().LogAppEvent(name, std::nullopt, key ? &params : nullptr);
    services.attribution().TrackRichEvent(name, values);
    // The result only chooses the log line below; the app analytics event is sent whatever it
    // says.
    const AnalyticsResult result = services.engineAnalytics().CustomEvent(name, key ? &params : nullptr);
    if (result == AnalyticsResult::Ok)
        engine::Log::Info(std::string("Event pass: ") + ToString(result));
    else
        engine::Log::Info(std::string("Event didn't pass: ") + ToString(result));
    if (key)
        services.app().LogEvent(name, *key, *value);
    else
        services.app().LogEvent(name);
}

}  // namespace

void AnalyticsManager::Awake() {
    SingletonComponent<AnalyticsManager>::Awake();
    // A key set in the scene wins, and the settings fill in only an empty one. This has to come
    // before InitAttribution, which hands the key to the SDK.
    if (APP_DEV_KEY.empty()) APP_DEV_KEY = ServicesConfig::Current().analyticsDevKey;
    auto& social = Social();
    // If the SDK is already up, only the activation is left to do; otherwise the activation waits
    // for OnInitComplete.
    if (social.IsInitialized())
        social.ActivateApp();
    else {
        // The SDK may outlive this object: its callbacks reach it through a Ref.
        engine::Ref<AnalyticsManager> self(this);
        social.Init(
            [self] {
                if (auto* m = self.get()) m->OnInitComplete();
            },
            [self](bool shown) {
                if (auto* m = self.get()) m->OnHideUnity(shown);
            });
    }
    InitAttribution();
    Subscribe();
}

void AnalyticsManager::OnDestroy() {
    SingletonComponent<AnalyticsManager>::OnDestroy();
    // Unsubscribe uses the hub pointer without a null test, so the hub's existence is checked here
    // first.
    if (GameEvents::HasInstance()) Unsubscribe();
}

void AnalyticsManager::OnApplicationPause(bool paused) {
    // Only the pause flushes; the call with false on return does nothing.
    if (paused) AnalyticsServices::Get().writer().Flush(true);
}

// The callback carries no result, so success is read back from the SDK before the app is
// activated.
void AnalyticsManager::OnInitComplete() {
    if (Social().IsInitialized())
        Social().ActivateApp();
    else
        engine::Log::Error("Failed to initialize the social SDK");
}

void AnalyticsManager::OnHideUnity(bool isGameShown) {
    // Scale 0 halts whatever runs on scaled game time while the game is hidden; 1 is normal speed.
    engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

void AnalyticsManager::InitAttribution() {
    // The key goes to the SDK only: it is a secret of the build, so it is never logged.
    engine::Log::Info("Initializing the attribution SDK");
    auto& attribution = AnalyticsServices::Get().attribution();
    attribution.SetDevKey(APP_DEV_KEY);
    attribution.InitSdk(APP_DEV_KEY, gameObject()->name());
}

// Every pair of channel and handler here has its counterpart in Unsubscribe. Change both together,
// or the hub could be left with a listener whose object is gone.
void AnalyticsManager::Subscribe() {
    GameEvents* hub = GameEvents::Instance();
    // Without a hub no progress events are reported, but SendEvent still works.
    if (!hub) return;
    hub->onLevelStarted.AddListener(this, &AnalyticsManager::OnLevelStarted);
    hub->onLevelCompleted.AddListener(this, &AnalyticsManager::OnLevelCompleted);
    hub->onLevelSkipped.AddListener(this, &AnalyticsManager::OnLevelSkip);
    hub->onLevelRestarted.AddListener(this, &AnalyticsManager::OnLevelRestart);
    hub->onTutorialStarted.AddListener(this, &AnalyticsManager::OnTutorialStart);
    hub->onTutorialEnded.AddListener(this, &AnalyticsManager::OnTutorialEnd);
    hub->onBonusLevelStarted.AddListener(this, &AnalyticsManager::OnBonusLevelStarted);
    hub->onBonusLevelCompleted.AddListener(this, &AnalyticsManager::OnBonusLevelCompleted);
    hub->onChallengeLevelStarted.AddListener(this, &AnalyticsManager::OnChallengeLevelStarted);
    hub->onChallengeLevelCompleted.AddListener(this, &AnalyticsManager::OnChallengeLevelCompleted);
    hub->onChallengeLevelFailed.AddListener(this, &AnalyticsManager::OnChallengeLevelFailed);
}

void AnalyticsManager::Unsubscribe() {
    GameEvents* hub = GameEvents::Instance();
    hub->onLevelStarted.RemoveListener(this, &AnalyticsManager::OnLevelStarted);
    hub->onLevelCompleted.RemoveListener(this, &AnalyticsManager::OnLevelCompleted);
    hub->onLevelSkipped.RemoveListener(this, &AnalyticsManager::OnLevelSkip);
    hub->onLevelRestarted.RemoveListener(this, &AnalyticsManager::OnLevelRestart);
    hub->onTutorialStarted.RemoveListener(this, &AnalyticsManager::OnTutorialStart);
    hub->onTutorialEnded.RemoveListener(this, &AnalyticsManager::OnTutorialEnd);
    hub->onBonusLevelStarted.RemoveListener(this, &AnalyticsManager::OnBonusLevelStarted);
    hub->onBonusLevelCompleted.RemoveListener(this, &AnalyticsManager::OnBonusLevelCompleted);
    hub->onChallengeLevelStarted.RemoveListener(this, &AnalyticsManager::OnChallengeLevelStarted);
    hub->onChallengeLevelCompleted.RemoveListener(this, &AnalyticsManager::OnChallengeLevelCompleted);
    hub->onChallengeLevelFailed.RemoveListener(this, &AnalyticsManager::OnChallengeLevelFailed);
}

// Each event has two spellings. For level 7 the social SDK and the custom engine event get
// "level_begin" with level_name "7", while attribution and app analytics get "level_begin_7" and
// no parameter.
void AnalyticsManager::SendLevelEvent(const char* eventName, int n, EngineCall call) {
    auto& services = AnalyticsServices::Get();
    const std::string level = std::to_string(n);
    // A single inner pair that starts with a string makes this a JSON object, {"level_name": "7"},
    // and not an array. The level is sent as text.
    const nlohmann::ordered_json params = {{PARAM_LEVEL_NAME, level}};
    const std::string numbered = fmt::format("{0}_{1}", eventName, n);
    // 1. The engine's service; hub-driven events ignore its result.
    auto& ea = services.engineAnalytics();
    // Only the Custom case uses the event name and params as they are. Skip and quit take the bare
    // number, and the tutorial calls take the numbered name.
    switch (call) {
        case EngineCall::Custom:
            (void)ea.CustomEvent(eventName, &params);
            break;
        case EngineCall::LevelSkip:
            (void)ea.LevelSkip(n);
            break;
        case EngineCall::LevelQuit:
            (void)ea.LevelQuit(n);
            break;
        case EngineCall::TutorialStart:
            (void)ea.TutorialStart(numbered);
            break;
        case EngineCall::TutorialComplete:
            (void)ea.TutorialComplete(numbered);
            break;
    }
    // 2. The social network, initialised on the spot if it is not ready.
    EnsureSocial();
    services.social().LogAppEvent(eventName, std::nullopt, &params);
    // 3. Attribution only with a developer key.
    if (!APP_DEV_KEY.empty()) services.attribution().TrackRichEvent(numbered, {});
    // 4. App analytics, by the numbered name alone.
    services.app().LogEvent(numbered);
}

// The hub's argument is ignored in favour of the absolute index, and 1 is added for the report:
// index 0 goes out as level 1.
void AnalyticsManager::OnLevelStarted(int) {
    SendLevelEvent(EVENT_LEVEL_START, Levels::AbsoluteLevelIndex() + 1, EngineCall::Custom);
}
void AnalyticsManager::OnLevelCompleted(int) {
    SendLevelEvent(EVENT_LEVEL_COMPLETE, Levels::AbsoluteLevelIndex() + 1, EngineCall::Custom);
}
void AnalyticsManager::OnLevelSkip(int) {
    SendLevelEvent(EVENT_LEVEL_SKIP, Levels::AbsoluteLevelIndex() + 1, EngineCall::LevelSkip);
}
// The engine's service gets a restart as LevelQuit; the other services see "level_restarted".
void AnalyticsManager::OnLevelRestart(int) {
    SendLevelEvent(EVENT_LEVEL_RESTART, Levels::AbsoluteLevelIndex() + 1, EngineCall::LevelQuit);
}
// Tutorial numbers go out as the hub gives them, without the 1 that levels get: tutorial 2 becomes
// "tutorial_started_2".
void AnalyticsManager::OnTutorialStart(int tutorial) {
    SendLevelEvent(EVENT_TUTORIAL_START, tutorial, EngineCall::TutorialStart);
}
void AnalyticsManager::OnTutorialEnd(int tutorial) {
    SendLevelEvent(EVENT_TUTORIAL_END, tutorial, EngineCall::TutorialComplete);
}
// Bonus levels are reported under the absolute level index too, not under the hub's argument.
void AnalyticsManager::OnBonusLevelStarted(int) {
    SendLevelEvent(EVENT_BONUS_START, Levels::AbsoluteLevelIndex() + 1, EngineCall::Custom);
}
void AnalyticsManager::OnBonusLevelCompleted(int) {
    SendLevelEvent(EVENT_BONUS_COMPLETE, Levels::AbsoluteLevelIndex() + 1, EngineCall::Custom);
}
// Challenges use the hub's own index, not the absolute one: index 4 is reported as 5.
void AnalyticsManager::OnChallengeLevelStarted(int level) {
    SendLevelEvent(EVENT_CHALLENGE_START, level + 1, EngineCall::Custom);
}
void AnalyticsManager::OnChallengeLevelCompleted(int level) {
    SendLevelEvent(EVENT_CHALLENGE_COMPLETE, level + 1, EngineCall::Custom);
}
void AnalyticsManager::OnChallengeLevelFailed(int level) {
    SendLevelEvent(EVENT_CHALLENGE_FAILED, level + 1, EngineCall::Custom);
}

void AnalyticsManager::SendEvent(const std::string& eventName) {
    SendOneOff(eventName, nullptr, nullptr);
}

void AnalyticsManager::SendEvent(const std::string& eventName, const std::string& key,
                                 const std::string& value) {
    SendOneOff(eventName, &key, &value);
}

}  // namespace game
