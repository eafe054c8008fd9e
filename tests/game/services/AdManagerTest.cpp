/*
 * Runs AdManager against the local ad network in its fill, nofill, fail and slow modes and checks
 * what a rewarded-video request leads to. A request passes from the manager to the network, which
 * may put up a video card; the outcome comes back as callbacks, log lines and rv_ events in the
 * analytics files. The mode has to be chosen and the subscription delay stepped over before the
 * manager hears the network's notifications. The last tests cover AdCanvas, a separate countdown
 * screen with its own callback.
 */
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/AdCanvas.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/sdk/AdVideoCard.h"
#include "game/services/sdk/LocalAdNetwork.h"
#include "tests/game/services/ServicesTest.h"

using namespace game;

namespace {

class AdManagerTest : public test::ServicesTest {
protected:
    /// A manager over the local network in `mode`, past its one-second subscription delay.
    AdManager* Ready(const std::string& mode) {
        ServicesConfig::Current().ads = mode;
        AdManager* ads = AdManager::Instance();
        StepSeconds(1.1f);
        EXPECT_TRUE(ads->listening());
        return ads;
    }
    LocalAdNetwork& Network() { return static_cast<LocalAdNetwork&>(AdNetwork::Current()); }
    void Request(AdManager* ads, const std::string& placement) {
        ads->ShowRewardedAd([this] { calls.push_back("rewarded"); },
                            [this] { calls.push_back("not rewarded"); }, placement);
    }
    /// Plays the shown video to its end and presses its close button.
    void WatchAndClose() {
        ASSERT_TRUE(Network().card());
        // A five-second video takes about (5 + 0.2) * 60 = 312 frames; the extra 0.2 s carries the
        // steps past the end, when the close button shows.
        StepFrames(
            static_cast<int>((Network().videoSeconds + 0.2f) * 60));  // real time, whatever the time scale
        auto* card = Network().card()->GetComponent<AdVideoCard>();
        ASSERT_TRUE(card->buttonClose->gameObject()->activeSelf());
        card->buttonClose->onClick.Invoke();
        StepFrames(3);
    }
    /// (name, parameter value) of the ad events one service received.
    std::vector<std::pair<std::string, std::string>> AdEvents(const std::string& service) {
        std::vector<std::pair<std::string, std::string>> out;
        for (auto& e : Events(service)) {
            const std::string name = e["name"];
            // With position 0, rfind can match only at the start of the name.
            if (name.rfind("rv_", 0) != 0) continue;
            auto& p = e["params"];
            // JSON object keys are sorted, so begin() is the alphabetically first parameter and
            // further ones are left out. Missing or empty params give an empty string. The value
            // has to be a string, as the conversion throws for other types.
            out.emplace_back(name, p.empty() ? "" : p.begin().key() + "=" + std::string(p.begin().value()));
        }
        return out;
    }
    std::vector<std::string> calls;
};

// A watched video calls both callbacks: the reward first, then the no-reward one when the card
// closes. Code that asks for a video must therefore not take the second call for a refusal once
// the first has come.
TEST_F(AdManagerTest, WatchedVideoRewardsThenClosesWithTheSamePlacementEverywhere) {
    AdManager* ads = Ready("fill");
    Request(ads, AdManager::RV_GAME_DOUBLE_COINS);
    EXPECT_TRUE(calls.empty());
    WatchAndClose();
    EXPECT_EQ(calls, (std::vector<std::string>{"rewarded", "not rewarded"}));
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"rv_ended", "type=GAME_DOUBLE_COINS"},
        {"rv_rewarded", "type=GAME_DOUBLE_COINS"},
        {"rv_closed", "type=GAME_DOUBLE_COINS"}};
    for (const auto& service : kServices) EXPECT_EQ(AdEvents(service), expected) << service;
    // One line each: a handler subscribed twice would raise these counts to 2.
    EXPECT_EQ(engine::Log::CountContaining("OnRVAdEnded"), 1u);
    EXPECT_EQ(engine::Log::CountContaining("RVAdRewardedEvent"), 1u);
    EXPECT_EQ(engine::Log::CountContaining("OnRVAdClosedEvent"), 1u);
    // A second request finds the next video.
    Request(ads, AdManager::RV_SHOP_GET_JAR_COINS);
    EXPECT_TRUE(Network().card());
}

TEST_F(AdManagerTest, NoVideoMeansOnlyTheNoRewardCallbackAtOnce) {
    AdManager* ads = Ready("nofill");
    Request(ads, AdManager::RV_MYSTERY_BOX_BUY_KEYS);
    // No frame is stepped between the request and this check, so the answer has to come from
    // within ShowRewardedAd itself.
    EXPECT_EQ(calls, (std::vector<std::string>{"not rewarded"}));
    EXPECT_EQ(ads->eventRewardedID(), "MYSTERY_BOX_BUY_KEYS");
    EXPECT_TRUE(engine::Log::Contains("Reawrd video not available"));
    // Empty callbacks only log.
    ads->ShowRewardedAd({}, {}, AdManager::RV_CHALLENGE_REPLAY);
    EXPECT_EQ(engine::Log::CountContaining("Reawrd video not available"), 2u);
    StepFrames(3);
    for (const auto& service : kServices) EXPECT_TRUE(AdEvents(service).empty()) << service;
}

// A panel that asks for a video and counts the answers.
class VideoAsker : public engine::Component {
public:
    void Rewarded() { answers.push_back("rewarded"); }
    void NotRewarded() { answers.push_back("not rewarded"); }
    std::vector<std::string> answers;
};

TEST_F(AdManagerTest, AnOwnersMethodsHearTheOutcomeOnlyWhileItLives) {
    Ready("fill");
    auto* stays = engine::GameObject::Create("Stays")->AddComponent<VideoAsker>();
    AdManager::ShowRewardedAdTo(stays, &VideoAsker::Rewarded, &VideoAsker::NotRewarded,
                                AdManager::RV_CHALLENGE_REPLAY);
    WatchAndClose();
    EXPECT_EQ(stays->answers, (std::vector<std::string>{"rewarded", "not rewarded"}));

    // The panel's scene ends while the video plays: its answers go nowhere.
    auto* leaves = engine::GameObject::Create("Leaves")->AddComponent<VideoAsker>();
    AdManager::ShowRewardedAdTo(leaves, &VideoAsker::Rewarded, &VideoAsker::NotRewarded,
                                AdManager::RV_CHALLENGE_REPLAY);
    // The owner is gone before the video has played, so its methods must not be called; `leaves`
    // must not be read from here on.
    engine::DestroyImmediate(leaves->gameObject());
    WatchAndClose();
    // The count covers the whole test, one reward for each of the two videos, so the second was
    // handled without its owner.
    EXPECT_EQ(engine::Log::CountContaining("RVAdRewardedEvent"), 2u) << "the video itself went on";
}

TEST_F(AdManagerTest, FailedShowReportsTheReasonLater) {
    AdManager* ads = Ready("fail");
    Request(ads, AdManager::RV_BONUS_DOUBLE_COINS);
    EXPECT_TRUE(calls.empty());  // the network answers a frame or more later
    StepFrames(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"not rewarded"}));
    // A failed show sends a single rv_ event, with the reason in place of the placement, and no
    // rv_closed follows.
    EXPECT_EQ(AdEvents("app-analytics"), (std::vector<std::pair<std::string, std::string>>{
                                             {"rv_show_failed", "reason=The video could not be played"}}));
    EXPECT_TRUE(engine::Log::Contains("Error: The video could not be played, Error Code: 520, Code: 520"));
}

TEST_F(AdManagerTest, SlowNetworkFillsAfterThreeSeconds) {
    AdManager* ads = Ready("slow");
    Request(ads, AdManager::RV_GAME_DOUBLE_COINS);
    EXPECT_EQ(calls, (std::vector<std::string>{"not rewarded"}));
    // Ready has already used 1.1 s, so with a fill time of 3 s this makes 1.1 + 2 = 3.1 s, just
    // past the fill.
    StepSeconds(LocalAdNetwork::kSlowFillSeconds - 1.0f);
    calls.clear();
    Request(ads, AdManager::RV_GAME_DOUBLE_COINS);
    EXPECT_TRUE(calls.empty());
    WatchAndClose();
    EXPECT_EQ(calls, (std::vector<std::string>{"rewarded", "not rewarded"}));
    // The next video loads as slowly.
    calls.clear();
    Request(ads, AdManager::RV_GAME_DOUBLE_COINS);
    EXPECT_EQ(calls, (std::vector<std::string>{"not rewarded"}));
}

TEST_F(AdManagerTest, NotificationsBeforeTheSubscriptionDelayAreNotHandled) {
    ServicesConfig::Current().ads = "fill";
    AdManager* ads = AdManager::Instance();
    StepFrames(2);
    Request(ads, AdManager::RV_GAME_DOUBLE_COINS);
    // Sent by the network directly, without playing the video. The manager is not subscribed yet,
    // so neither callback runs.
    Network().VideoCompleted();
    StepFrames(3);
    EXPECT_FALSE(ads->listening());
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(engine::Log::Contains("RVAdRewardedEvent"));
}

TEST_F(AdManagerTest, TheVideoCountsDownInRealTimeAndClosesOnlyWhenPlayed) {
    AdManager* ads = Ready("fill");
    engine::Time::SetTimeScale(0);  // a pausing panel does not stop the video
    Request(ads, AdManager::RV_GAME_DOUBLE_COINS);
    StepFrames(2);
    auto* card = Network().card()->GetComponent<AdVideoCard>();
    EXPECT_EQ(card->textCountdown->text(), "Reward in 5 s");
    EXPECT_FALSE(card->buttonClose->gameObject()->activeSelf());
    // Invoking the event goes past the hidden button, so the early click has to leave the card
    // open by itself.
    card->buttonClose->onClick.Invoke();  // not yet
    EXPECT_TRUE(Network().card());
    WatchAndClose();
    EXPECT_FALSE(Network().card());
    EXPECT_EQ(calls, (std::vector<std::string>{"rewarded", "not rewarded"}));
}

TEST_F(AdManagerTest, LeavingTheVideoEarlyClosesItWithoutReward) {
    AdManager* ads = Ready("fill");
    Request(ads, AdManager::RV_SHOP_GET_LID_COINS);
    StepFrames(60);
    // The key has to be down during a stepped frame to be noticed; the release keeps it from
    // staying held in later frames.
    engine::Input::InjectKey("escape", true);
    StepFrames(1);
    engine::Input::InjectKey("escape", false);
    StepFrames(3);
    EXPECT_FALSE(Network().card());
    EXPECT_EQ(calls, (std::vector<std::string>{"not rewarded"}));
    // A close event without rv_ended and rv_rewarded marks a video that was left early.
    EXPECT_EQ(AdEvents("app-analytics"),
              (std::vector<std::pair<std::string, std::string>>{{"rv_closed", "type=SHOP_GET_LID_COINS"}}));
}

class AdCanvasTest : public test::ServicesTest {};

TEST_F(AdCanvasTest, CountsDownFromSixtyAndSucceedsOnce) {
    AdCanvas* ad = AdCanvas::Instance();
    ASSERT_TRUE(ad && ad->textTime && ad->textId && ad->buttonClose);
    EXPECT_FALSE(ad->visible());
    int successes = 0;
    ad->SetRewardedID(AdManager::RV_GAME_DOUBLE_COINS)->Show(true, [&](bool ok) { successes += ok; });
    EXPECT_TRUE(ad->visible());
    EXPECT_EQ(ad->textId->text(), "REWARDED [GAME_DOUBLE_COINS]");
    EXPECT_EQ(ad->textTime->text(), "Ad will finish in 60 seconds");
    EXPECT_FALSE(ad->buttonClose->interactable());
    // 59.9 s is just short of the countdown and 59.9 + 0.2 = 60.1 s just past it. The further
    // second at the end shows that the callback does not repeat.
    StepSeconds(59.9f);
    EXPECT_EQ(successes, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(successes, 1);
    EXPECT_FALSE(ad->visible());
    StepSeconds(1);
    EXPECT_EQ(successes, 1);
}

// No Show comes first here, so closing has to work with no callback pending.
TEST_F(AdCanvasTest, CloseHidesTheScreen) {
    AdCanvas* ad = AdCanvas::Instance();
    ad->SetRewardedID("X");
    ad->OnClick();
    EXPECT_FALSE(ad->visible());
}

}  // namespace
