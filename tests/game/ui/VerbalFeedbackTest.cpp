/*
 * Sends candy amounts through the event hub and checks when the feedback controller brings out a
 * word. Words are counted by the plays of their sound, and the text itself is read from the
 * spawner's list.
 */
#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/gameplay/Spawner.h"
#include "game/services/Sfx.h"
#include "game/ui/VerbalFeedbackController.h"
#include "tests/support/EngineTest.h"

namespace {

using game::Sfx;
using game::SfxID;

class VerbalFeedbackTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        hub = engine::GameObject::Create("GameEvents")->AddComponent<game::GameEvents>();
        auto* go = engine::GameObject::Create("Words");
        // Inactive while it is wired, so that the components wake with their fields set. A single
        // entry in the texts makes the word predictable.
        go->SetActive(false);
        spawner = go->AddComponent<game::Spawner>();
        spawner->prefab = &word;
        verbal = go->AddComponent<game::VerbalFeedbackController>();
        verbal->spawner = spawner;
        verbal->texts = {"Sweet!"};
        go->SetActive(true);
    }
    int Words() const { return Sfx::PlayedCount(SfxID::Verbal); }

    // The spawner holds a pointer to this template, so it lives in the fixture for the whole test.
    engine::Template word{"Word", [](engine::GameObject& root) { root.AddComponent<engine::Text>(); }};
    game::GameEvents* hub = nullptr;
    game::Spawner* spawner = nullptr;
    game::VerbalFeedbackController* verbal = nullptr;
};

TEST_F(VerbalFeedbackTest, AWordComesOnlyOnARealChangeAndNeverSoonerThanThePause) {
    StepSeconds(3.1f);  // past the longest pause
    hub->onCandyAmountChanged.Invoke(0, 0.0f);
    EXPECT_EQ(Words(), 0) << "a first value of 0 is no change";
    hub->onCandyAmountChanged.Invoke(0, 0.2f);
    EXPECT_EQ(Words(), 1);
    ASSERT_TRUE(spawner->spawned && spawner->spawned->size() == 1);
    EXPECT_EQ((*spawner->spawned)[0]->GetComponent<engine::Text>()->text(), "Sweet!");
    hub->onCandyAmountChanged.Invoke(0, 0.3f);
    EXPECT_EQ(Words(), 1) << "too soon";
    StepSeconds(1.0f);
    EXPECT_FALSE((*spawner->spawned)[0]->activeSelf()) << "a word goes after 0.75 s";
    StepSeconds(2.1f);
    // 3.1 s have passed since the word, so the pause is over and only the unchanged value holds
    // this one back. The 0.3 that came too soon was therefore still remembered.
    hub->onCandyAmountChanged.Invoke(0, 0.3f);
    EXPECT_EQ(Words(), 1) << "the same value again";
    // The refused call started no new pause, so a change for another index brings a word at once.
    hub->onCandyAmountChanged.Invoke(1, 0.1f);
    EXPECT_EQ(Words(), 2);
}

}  // namespace
