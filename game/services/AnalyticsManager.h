#pragma once
#include <string>

#include "game/core/SingletonComponent.h"

namespace game {

/// Reports progress and rewarded-video outcomes to the four analytics services at once: the
/// level, tutorial, bonus and challenge channels of the hub become events with the level
/// number, and SendEvent carries one-off events.
class AnalyticsManager : public SingletonComponent<AnalyticsManager> {
public:
    static constexpr const char* EVENT_LEVEL_START = "level_begin";
    static constexpr const char* EVENT_LEVEL_COMPLETE = "level_finish";
    static constexpr const char* EVENT_LEVEL_FAIL = "level_failed";
    static constexpr const char* EVENT_LEVEL_RESTART = "level_restarted";
    static constexpr const char* EVENT_LEVEL_SKIP = "level_skipped";
    static constexpr const char* EVENT_TUTORIAL_START = "tutorial_started";
    static constexpr const char* EVENT_TUTORIAL_END = "tutorial_ended";
    static constexpr const char* EVENT_CHALLENGE_START = "challenge_begin";
    static constexpr const char* EVENT_CHALLENGE_COMPLETE = "challenge_finish";
    static constexpr const char* EVENT_CHALLENGE_FAILED = "challenge_failed";
    static constexpr const char* EVENT_BONUS_START = "bonus_begin";
    static constexpr const char* EVENT_BONUS_COMPLETE = "bonus_finish";
    static constexpr const char* EVENT_LEVEL_START_DEPRECATED = "level_started";
    static constexpr const char* EVENT_LEVEL_COMPLETE_DEPRECATED = "level_completed";
    static constexpr const char* PARAM_LEVEL_NAME = "level_name";

    /// The attribution SDK's developer key; empty skips it for level events. Scene data,
    /// filled from the services settings; never logged.
    std::string APP_DEV_KEY;
    /// Scene data, not read.
    std::string APPLE_APP_ID;

    /// A one-off event to all four services.
    static void SendEvent(const std::string& eventName);
    /// A one-off event with one parameter to all four services.
    static void SendEvent(const std::string& eventName, const std::string& key, const std::string& value);

    void OnLevelStarted(int level);
    void OnLevelCompleted(int level);
    void OnLevelSkip(int level);
    void OnLevelRestart(int level);
    void OnTutorialStart(int tutorial);
    void OnTutorialEnd(int tutorial);
    void OnBonusLevelStarted(int level);
    void OnBonusLevelCompleted(int level);
    void OnChallengeLevelStarted(int level);
    void OnChallengeLevelCompleted(int level);
    void OnChallengeLevelFailed(int level);

    /// Writes what the services hold when the app leaves (the OS may end it there).
    void OnApplicationPause(bool paused) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    enum class EngineCall { Custom, LevelSkip, LevelQuit, TutorialStart, TutorialComplete };
    void OnInitComplete();
    void OnHideUnity(bool isGameShown);
    void InitAttribution();
    void Subscribe();
    void Unsubscribe();
    /// The four steps every hub-driven event takes.
    void SendLevelEvent(const char* eventName, int n, EngineCall call);
};

}  // namespace game
