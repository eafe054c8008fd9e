/*
 * Checks how service components are found, made and replaced, and how a few of them behave once
 * running. Instance returns a live copy or makes one, while HasInstance just reports whether a
 * reference is held. The other tests cover the starter that brings services up, the event hub's
 * calling order and the component that stops time.
 */
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/GameEvents.h"
#include "game/core/GameSystemsStarter.h"
#include "game/core/PauseTimeOnEnable.h"
#include "game/economy/CoinsManager.h"
#include "game/services/Bgm.h"
#include "game/services/Sfx.h"
#include "tests/support/GameTest.h"

using namespace engine;
using namespace game;

namespace {

class SingletonTest : public test::GameTest {};

// A service without a template: Instance can neither find nor make it.
class Orphan : public SingletonComponent<Orphan> {};

TEST_F(SingletonTest, InstanceMakesOneObjectNamedAfterTheTypeAndHasInstanceNeverCreates) {
    EXPECT_FALSE(GameEvents::HasInstance());
    EXPECT_FALSE(GameEvents::Spawned());
    EXPECT_EQ(FindObjectOfType<GameEvents>(), nullptr);
    GameEvents* a = GameEvents::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject()->name(), "GameEvents");
    EXPECT_EQ(GameEvents::Instance(), a);
    EXPECT_TRUE(GameEvents::HasInstance());
}

TEST_F(SingletonTest, SecondCopyTakesOverAndDestroyingEitherEmptiesTheReference) {
    auto* first = GameObject::Create("first")->AddComponent<CoinsManager>();
    EXPECT_EQ(CoinsManager::Instance(), first);
    // The newcomer takes the reference although the first copy is still alive.
    auto* second = GameObject::Create("second")->AddComponent<CoinsManager>();
    EXPECT_EQ(CoinsManager::Instance(), second);
    DestroyImmediate(first->gameObject());
    // HasInstance has to be asked before Instance, because Instance searches the scene and fills
    // the reference again.
    EXPECT_FALSE(CoinsManager::HasInstance()) << "destroying the older copy still clears the reference";
    EXPECT_EQ(CoinsManager::Instance(), second) << "the next use finds the live copy in the scene";
}

TEST_F(SingletonTest, WarmUpLogsWhenNeitherSceneNorTemplateHasTheService) {
    Orphan::WarmUp();
    EXPECT_TRUE(Log::Contains("COuldn't find instance Orphan"));
    EXPECT_FALSE(Orphan::HasInstance());
}

TEST_F(SingletonTest, StarterBringsServicesUpAndStartsMusic) {
    auto* starter = GameObject::Create("start")->AddComponent<GameSystemsStarter>();
    // The track name must be set before the frame in which the starter begins the music.
    starter->music = "Music/Theme";
    StepFrames(1);
    EXPECT_TRUE(Sfx::HasInstance());
    EXPECT_TRUE(CoinsManager::HasInstance());
    ASSERT_TRUE(Bgm::HasInstance());
    EXPECT_EQ(Bgm::Instance()->current(), "Music/Theme");
    EXPECT_FALSE(Log::Contains("COuldn't find instance"));
}

struct Counter {
    std::vector<int> seen;
    void A(int v) { seen.push_back(v); }
    // Stores the negated value, so one list shows both which listener ran and when: Invoke(4) on B
    // and then A gives -4, 4.
    void B(int v) { seen.push_back(-v); }
};

TEST_F(SingletonTest, HubRaisesInSubscriptionOrder) {
    Counter c;
    auto* hub = GameEvents::Instance();
    hub->onLevelStarted.Invoke(3);  // nobody listens: nothing happens
    // B is added before A, so the expected result cannot come from the order of declaration.
    hub->onLevelStarted.AddListener(&c, &Counter::B);
    hub->onLevelStarted.AddListener(&c, &Counter::A);
    hub->onLevelStarted.Invoke(4);
    EXPECT_EQ(c.seen, (std::vector<int>{-4, 4}));
}

TEST_F(SingletonTest, PauseTimeRestoresOneNotTheEarlierRate) {
    // A rate other than 1 is needed here to tell a reset to 1 from a return to the earlier rate.
    Time::SetTimeScale(0.5f);
    auto* panel = GameObject::Create("panel");
    panel->AddComponent<PauseTimeOnEnable>();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    const float before = Time::time();
    StepFrames(5);
    // Exact equality holds because scaled time does not advance at all while the rate is 0.
    EXPECT_EQ(Time::time(), before);
    panel->SetActive(false);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
