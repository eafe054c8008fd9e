/*
 * Checks how game events and one-off events reach the four analytics services. Level, tutorial,
 * bonus and challenge events are raised on the GameEvents hub and translated by the manager, so
 * Start must create it before anything is invoked. One-off events go through the static SendEvent
 * instead. Either way the result is read back from the files the services write, because each
 * service gets its own form of name and parameters.
 */
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/GameEvents.h"
#include "game/levels/Levels.h"
#include "game/services/AnalyticsManager.h"
#include "tests/game/services/ServicesTest.h"

using namespace game;
using nlohmann::json;

namespace {

class AnalyticsManagerTest : public test::ServicesTest {
protected:
    // The key is stored before the manager is asked for; an empty one stands for a build without
    // attribution for levels.
    AnalyticsManager* Start(const std::string& devKey) {
        ServicesConfig::Current().analyticsDevKey = devKey;
        return AnalyticsManager::Instance();
    }
    // Returns the newest event cut down to name and params, so other fields cannot upset a
    // comparison. With no events it returns a null value, which equals none of the expected
    // objects.
    json Last(const std::string& service) {
        auto events = Events(service);
        return events.empty() ? json()
                              : json{{"name", events.back()["name"]}, {"params", events.back()["params"]}};
    }
};

TEST_F(AnalyticsManagerTest, HubChannelsBecomeNumberedEventsInEveryService) {
    Start("dev-key");
    // Index 2 is reported as level 3. Level and bonus channels use this stored index and ignore
    // the value passed to them, which is why 7 and 9 below both come out as 3.
    Levels::SetAbsoluteLevelIndex(2);
    auto* hub = GameEvents::Instance();
    // One row per hub channel, held as a pointer to member so that a single loop can invoke them
    // all. Tutorial values are reported unchanged, while challenge values are zero-based and go up
    // by one: 4 becomes 5.
    struct Case {
        LevelCallback GameEvents::*channel;
        int value;
        std::string name, number, engineName;
        json engineParams;
    };
    const std::vector<Case> cases = {
        {&GameEvents::onLevelStarted, 7, "level_begin", "3", "level_begin", {{"level_name", "3"}}},
        {&GameEvents::onLevelCompleted, 7, "level_finish", "3", "level_finish", {{"level_name", "3"}}},
        {&GameEvents::onLevelSkipped, 7, "level_skipped", "3", "level_skip", {{"level_index", 3}}},
        {&GameEvents::onLevelRestarted, 7, "level_restarted", "3", "level_quit", {{"level_index", 3}}},
        {&GameEvents::onTutorialStarted,
         1,
         "tutorial_started",
         "1",
         "tutorial_start",
         {{"tutorial_id", "tutorial_started_1"}}},
        {&GameEvents::onTutorialEnded,
         2,
         "tutorial_ended",
         "2",
         "tutorial_complete",
         {{"tutorial_id", "tutorial_ended_2"}}},
        {&GameEvents::onBonusLevelStarted, 9, "bonus_begin", "3", "bonus_begin", {{"level_name", "3"}}},
        {&GameEvents::onBonusLevelCompleted, 9, "bonus_finish", "3", "bonus_finish", {{"level_name", "3"}}},
        {&GameEvents::onChallengeLevelStarted,
         0,
         "challenge_begin",
         "1",
         "challenge_begin",
         {{"level_name", "1"}}},
        {&GameEvents::onChallengeLevelCompleted,
         4,
         "challenge_finish",
         "5",
         "challenge_finish",
         {{"level_name", "5"}}},
        {&GameEvents::onChallengeLevelFailed,
         4,
         "challenge_failed",
         "5",
         "challenge_failed",
         {{"level_name", "5"}}},
    };
    for (const auto& c : cases) {
        (hub->*c.channel).Invoke(c.value);
        // Two services get the number inside the name, as in level_begin_3, and no parameters at
        // all.
        const std::string numbered = c.name + "_" + c.number;
        // The engine service has its own names for some events, and skip and restart send the
        // number as an integer where begin and finish send text.
        EXPECT_EQ(Last("engine-analytics"), (json{{"name", c.engineName}, {"params", c.engineParams}}))
            << c.name;
        // The social service keeps the plain name and carries the number as text in level_name,
        // even for tutorials.
        EXPECT_EQ(Last("social"), (json{{"name", c.name}, {"params", {{"level_name", c.number}}}})) << c.name;
        EXPECT_EQ(Last("attribution"), (json{{"name", numbered}, {"params", json::object()}})) << c.name;
        EXPECT_EQ(Last("app-analytics"), (json{{"name", numbered}, {"params", json::object()}})) << c.name;
    }
    // A failed level is not reported.
    const auto before = Events("app-analytics").size();
    hub->onLevelFailed.Invoke(2);
    // Comparing counts is enough here, since a report of any name would add a line.
    EXPECT_EQ(Events("app-analytics").size(), before);
}

TEST_F(AnalyticsManagerTest, WithoutDeveloperKeyLevelsSkipAttributionButOneOffEventsDoNot) {
    Start("");
    GameEvents::Instance()->onLevelStarted.Invoke(0);
    // The missing key holds back only the attribution copy; the app service still gets its
    // numbered event.
    EXPECT_TRUE(Names("attribution").empty());
    EXPECT_EQ(Names("app-analytics"), (std::vector<std::string>{"level_begin_1"}));
    AnalyticsManager::SendEvent("rv_closed", "type", "GAME_DOUBLE_COINS");
    EXPECT_EQ(Last("attribution"),
              (json{{"name", "rv_closed"}, {"params", {{"type", "GAME_DOUBLE_COINS"}}}}));
}

TEST_F(AnalyticsManagerTest, OneOffEventsGoEverywhereWithUnderscoresAndLogTheResult) {
    AnalyticsManager::SendEvent("shop opened");
    AnalyticsManager::SendEvent("rv show failed", "reason", "No ads to show");
    for (const auto& service : kServices)
        EXPECT_EQ(Names(service), (std::vector<std::string>{"shop_opened", "rv_show_failed"})) << service;
    EXPECT_EQ(Last("social")["params"], (json{{"reason", "No ads to show"}}));
    EXPECT_EQ(Last("app-analytics")["params"], (json{{"reason", "No ads to show"}}));
    // One line per event, not one per service, so two events give two.
    EXPECT_EQ(engine::Log::CountContaining("Event pass: Ok"), 2u);
    // An event the engine service refuses is logged as such; the others still get it.
    AnalyticsManager::SendEvent("");
    EXPECT_TRUE(engine::Log::Contains("Event didn't pass: InvalidData"));
    // The empty name still arrives, because one service's refusal does not end the sending to the
    // others.
    EXPECT_EQ(Names("app-analytics").back(), "");
}

TEST_F(AnalyticsManagerTest, InTheEditorOneOffEventsAreOnlyLogged) {
    ServicesConfig::Current().inEditor = true;
    AnalyticsManager::SendEvent("shop opened");
    AnalyticsManager::SendEvent("rv closed", "type", "GAME_DOUBLE_COINS");
    // The log shows the name as it was passed, with its space, since in the editor nothing is sent
    // on.
    EXPECT_TRUE(engine::Log::Contains("Event send: shop opened"));
    EXPECT_TRUE(engine::Log::Contains("Event send: rv closed, GAME_DOUBLE_COINS"));
    for (const auto& service : kServices) EXPECT_TRUE(Names(service).empty()) << service;
}

TEST_F(AnalyticsManagerTest, TheDeveloperKeyIsNeverLogged) {
    Start("s3cret-dev-key");
    GameEvents::Instance()->onLevelStarted.Invoke(0);
    AnalyticsManager::SendEvent("x");
    // Only the first part of the key is searched for, so a shortened key in the log would be
    // caught as well.
    EXPECT_FALSE(engine::Log::Contains("s3cret"));
    // The whole event is dumped, so the key may not turn up in a field outside name and params
    // either.
    for (const auto& service : kServices)
        for (auto& e : Events(service)) EXPECT_EQ(e.dump().find("s3cret"), std::string::npos) << service;
}

TEST_F(AnalyticsManagerTest, DestroyedManagerStopsListening) {
    AnalyticsManager* m = Start("");
    // The object goes at once while the hub lives on, so a handler left subscribed would still
    // write the event below.
    engine::DestroyImmediate(m->gameObject());
    GameEvents::Instance()->onLevelStarted.Invoke(0);
    EXPECT_TRUE(Names("app-analytics").empty());
}

}  // namespace
