/*
 * Plays levels on a real ring of dispensers and presses buttons through the GameEvents hub, then
 * checks which dispenser turns to the front and whether it pours. A press on the selected
 * dispenser pours at once; for another one the ring turns first and pours on arrival if the button
 * is still held. OpeningTurnTest loads the game scene anew and presses at chosen frames of its
 * opening turn. The last test sends candies from a mix dispenser straight to the hub and follows
 * the fill of the entities.
 */
#include <cmath>

#include "engine/core/Transform.h"
#include "game/core/SceneManager.h"
#include "game/gameplay/CandySpawner.h"
#include "game/gameplay/JarController.h"
#include "game/ui/PanelManager.h"
#include "tests/support/PlayFieldTest.h"

using namespace engine;
using namespace game;

namespace {

class JarsManagerTest : public test::PlayFieldTest {
protected:
    void Down(int p) { GameEvents::Instance()->onButtonDown.Invoke(p); }
    void Up(int p) { GameEvents::Instance()->onButtonUp.Invoke(p); }
    // Angle in the x-z plane, in degrees, from the local position: 0 lies along the parent's x
    // axis, and negative angles turn toward negative z.
    float AngleOf(int i) {
        const glm::vec3 p = ring->jars[static_cast<std::size_t>(i)]->transform()->localPosition();
        return glm::degrees(std::atan2(p.z, p.x));
    }
    // The extra 0.1 s makes sure the turn has ended despite whole-frame stepping.
    void FinishTurn() { StepSeconds(ring->cameraMovementTime + 0.1f); }
};

TEST_F(JarsManagerTest, OneKindPoursAtOnceWithoutTurning) {
    Play(MakeLevel({0}));
    ASSERT_EQ(ring->jars.size(), 1u);
    Down(0);
    EXPECT_FALSE(ring->isMoving);
    EXPECT_TRUE(ring->isPushing());
    EXPECT_TRUE(ring->jars[0]->isPushing);
    Up(0);
    EXPECT_FALSE(ring->isPushing());
}

TEST_F(JarsManagerTest, TwoKindsMakeThreeDispensersAndBothButtonsPourTheMixAfterTheTurn) {
    Play(MakeLevel({0, 1}));
    // One dispenser for each of the two kinds and a third for their mix, set 60 degrees apart.
    ASSERT_EQ(ring->jars.size(), 3u);
    EXPECT_NEAR(AngleOf(0), 0, 1e-3);
    EXPECT_NEAR(AngleOf(1), -60, 1e-3);
    EXPECT_NEAR(AngleOf(2), -120, 1e-3);
    Down(0);
    EXPECT_TRUE(ring->isPushing());
    // With both buttons down the target becomes the mix at index 2, so the ring must leave
    // dispenser 0.
    Down(1);
    EXPECT_FALSE(ring->isPushing()) << "a second button stops the pouring at once";
    EXPECT_TRUE(ring->isMoving);
    StepFrames(5);
    EXPECT_FALSE(ring->isPushing()) << "no pouring during the turn";
    FinishTurn();
    EXPECT_EQ(ring->selectedJarIndex, 2);
    EXPECT_TRUE(ring->jars[2]->isPushing);
    // The mixed dispenser now faces the camera: on the world forward axis.
    const glm::vec3 p = ring->jars[2]->transform()->position() - ring->jarsParentTransform->position();
    EXPECT_NEAR(p.x, 0, 1e-3);
    EXPECT_GT(p.z, 0);
}

TEST_F(JarsManagerTest, ReleaseDuringATurnLeavesTheTurnRunningAndPoursNothingOnArrival) {
    Play(MakeLevel({0, 1}));
    Down(1);
    ASSERT_TRUE(ring->isMoving);
    StepFrames(3);
    // The release comes while the ring is turning; it cancels the pouring but not the move.
    Up(1);
    EXPECT_TRUE(ring->isMoving);
    FinishTurn();
    EXPECT_EQ(ring->selectedJarIndex, 1);
    EXPECT_FALSE(ring->isPushing());
}

TEST_F(JarsManagerTest, ReleasingOneOfTwoButtonsTurnsBackToTheOtherKindAFrameLater) {
    Play(MakeLevel({0, 1}));
    Down(0);
    Down(1);
    FinishTurn();
    ASSERT_TRUE(ring->isPushing());
    Up(1);
    EXPECT_FALSE(ring->isPushing());
    // In the frame of the release no dispenser counts as pressed; button 0, still held, is picked
    // up again in the next one.
    EXPECT_EQ(ring->downJarIndex(), -1);
    StepFrames(1);
    EXPECT_EQ(ring->downJarIndex(), 0);
    EXPECT_TRUE(ring->isMoving);
    FinishTurn();
    EXPECT_EQ(ring->selectedJarIndex, 0);
    EXPECT_TRUE(ring->jars[0]->isPushing);
}

TEST_F(JarsManagerTest, PressesAreIgnoredWhileAPanelIsOpenAndAfterTheEnd) {
    Play(MakeLevel({0, 1}));
    PanelManager::Instance()->showPanel("Panel-LevelFailed");
    Down(0);
    EXPECT_FALSE(ring->isPushing());
    // Releases the ignored press, so that button 0 is up before the second half.
    Up(0);
    PanelManager::Instance()->hidePanels();
    // Time for the panel to close, so that the last press can be blocked by finish() alone.
    StepSeconds(1.0f);
    ring->finish();
    Down(0);
    EXPECT_FALSE(ring->isPushing());
}

// Every onJarConnected of a level, and the frames since it started.
struct Connections {
    std::vector<int> connected;
    // Stays -1 until the level starts, which tells a level not yet running from its frame 0.
    int framesSinceStart = -1;
    void Connected(int jar) { connected.push_back(jar); }
    void Started(int) { framesSinceStart = 0; }
    int Count(int jar) const { return static_cast<int>(std::count(connected.begin(), connected.end(), jar)); }
};

class OpeningTurnTest : public JarsManagerTest {
protected:
    void TearDown() override {
        if (GameEvents::HasInstance()) {
            // The log is a member of this fixture, so the hub must drop it before the fixture goes
            // away.
            GameEvents::Instance()->onJarConnected.RemoveListener(&log);
            GameEvents::Instance()->onLevelStarted.RemoveListener(&log);
        }
        JarsManagerTest::TearDown();
    }
    // Loads the game scene through the game's own loader and stops on frame `frame` of the level.
    void LoadAndStopAt(int frame) {
        log = {};
        auto* hub = GameEvents::Instance();
        // One test calls this 90 times; removing the old registration first keeps a single one per
        // event.
        hub->onJarConnected.RemoveListener(&log);
        hub->onLevelStarted.RemoveListener(&log);
        hub->onJarConnected.AddListener(&log, &Connections::Connected);
        hub->onLevelStarted.AddListener(&log, &Connections::Started);
        game::SceneManager::Instance()->LoadScene(game::SceneIndex::Game);
        // The guard ends the wait after 600 frames if the level does not start.
        for (int guard = 0; guard < 600 && log.framesSinceStart < frame; ++guard) {
            StepFrames(1);
            // The count rises in the same pass in which the start event arrives, so a level that
            // starts during a step stands at frame 1 after it.
            if (log.framesSinceStart >= 0) ++log.framesSinceStart;
        }
        ASSERT_EQ(log.framesSinceStart, frame);
        // Fetched again after each load, because the ring belongs to the scene just loaded.
        ring = Game::Instance()->jarsMgr.get();
    }
    Connections log;
};

// The opening turn announces the first dispenser; a press at any frame of it must still turn the
// ring to the pressed kind, pour it, and leave every later hold of that button pouring it.
TEST_F(OpeningTurnTest, APressInTheFirstFramesTurnsToThePressedDispenser) {
    set().levels = {MakeLevel({0, 1, 2})};
    for (int button = 0; button < 3; ++button) {
        // Thirty frames are half a second, so presses fall on many different stages of the opening
        // turn.
        for (int frame = 1; frame <= 30; ++frame) {
            SCOPED_TRACE("button " + std::to_string(button) + " at frame " + std::to_string(frame));
            LoadAndStopAt(frame);
            Down(button);
            StepSeconds(1.0f);
            EXPECT_FALSE(ring->isMoving);
            EXPECT_EQ(ring->selectedJarIndex, button);
            EXPECT_TRUE(ring->jars[static_cast<std::size_t>(button)]->isPushing);
            const glm::vec3 p = ring->jars[static_cast<std::size_t>(button)]->transform()->position() -
                                ring->jarsParentTransform->position();
            EXPECT_NEAR(p.x, 0, 1e-3) << "the pressed dispenser faces the camera";
            EXPECT_EQ(log.Count(0), 1) << "the opening turn announces the first dispenser once";
            EXPECT_EQ(log.Count(button), 1);
            // Pressing 0 adds no announcement to the opening one, while pressing 2 must give 0 and
            // then 2.
            EXPECT_EQ(log.connected.size(), button == 0 ? 1u : 2u);
            Up(button);
            StepFrames(2);
            Down(button);
            // Checked without stepping a frame: the dispenser is already in front, so the hold
            // must pour at once.
            EXPECT_TRUE(ring->jars[static_cast<std::size_t>(button)]->isPushing)
                << "a later hold pours the same kind";
            Up(button);
        }
    }
}

TEST_F(OpeningTurnTest, UntouchedOpeningTurnAnnouncesOnceAndATimedTurnIsNotCutShort) {
    set().levels = {MakeLevel({0, 1})};
    LoadAndStopAt(1);
    StepSeconds(1.0f);
    EXPECT_EQ(log.connected, std::vector<int>{0});
    // The image tool's turn: the per-frame turn must not arrive for it on its first frame.
    ring->StartCoroutine(ring->MoveToJarCo(1));
    // Two frames in, the timed turn must still be under way; arriving now would mean that the
    // per-frame turn had finished it.
    StepFrames(2);
    EXPECT_TRUE(ring->isMoving);
    StepSeconds(1.0f);
    EXPECT_EQ(ring->selectedJarIndex, 1);
    EXPECT_EQ(log.connected, (std::vector<int>{0, 1}));
}

// mixer and mixed are positions in candies, not kinds. In {{3, 2, 1}, 2, 1} entity 2, of kind 1,
// mixes in entity 1, of kind 2.
struct MixCase {
    std::vector<int> candies;  // one pure entity per candy
    int mixer;                 // the entity that mixes in
    int mixed;                 // this other entity's kind
};

// A mix layer poured from the mix dispenser, as the recipe's picture shows it, fills the mix
// entity completely: every candy of that dispenser counts for it.
TEST_F(JarsManagerTest, MixDispenserPoursForTheMixEntity) {
    const std::vector<MixCase> cases = {
        {{0, 1}, 0, 1}, {{0, 1}, 1, 0}, {{3, 2, 1}, 2, 1}, {{0, 1, 2}, 0, 2}, {{4, 5, 6}, 1, 2},
    };
    for (const MixCase& c : cases) {
        SCOPED_TRACE("level of " + std::to_string(c.candies.size()) + " kinds, entity " +
                     std::to_string(c.mixer) + " mixes " + std::to_string(c.mixed));
        Level level = MakeLevel(c.candies);
        level.entities[static_cast<std::size_t>(c.mixer)].aditionalCandies = {c.mixed};
        Play(level);
        const int mix = ring->FindJarIndexByPrefabs({candy(c.candies[static_cast<std::size_t>(c.mixer)]),
                                                     candy(c.candies[static_cast<std::size_t>(c.mixed)])});
        // -1 means that the ring has no dispenser with exactly this pair.
        ASSERT_NE(mix, -1);
        CandySpawner* spawner = ring->jars[static_cast<std::size_t>(mix)]->candySpawner.get();
        ASSERT_NE(spawner, nullptr);
        float fill = 0;
        std::vector<float> others;
        auto* hub = GameEvents::Instance();
        // Keeps the latest fill of the mixing entity and collects each value reported for the
        // others.
        struct Fills {
            int entity;
            float* fill;
            std::vector<float>* others;
            void On(int i, float f) {
                if (i == entity)
                    *fill = f;
                else
                    others->push_back(f);
            }
        } watch{c.mixer, &fill, &others};
        hub->onCandyAmountChanged.AddListener(&watch, &Fills::On);
        // The share of one entity, poured from the mix dispenser alone: both kinds alternate.
        const int needed = static_cast<int>(std::ceil(kCapacity * level.entities[0].count));
        // The share is rounded up to whole candies, so a fractional need still reaches a full
        // entity.
        for (int i = 0; i < needed; ++i) {
            GameObject* go = spawner->SpawnSingle(glm::vec3(0, 10, 0), nullptr, true);
            ASSERT_NE(go, nullptr);
            // Reports the candy as found by hand, with the mix dispenser's index, so no candy has
            // to fall into the jar.
            hub->onCandyFound.Invoke(go->GetComponent<Candy>(), mix);
        }
        // The listener lives on the stack of this pass and must be gone from the hub before the
        // pass ends.
        hub->onCandyAmountChanged.RemoveListener(&watch);
        EXPECT_FLOAT_EQ(fill, 1.0f);
        // Half of the poured candies are of another entity's kind, yet they must not add to that
        // entity.
        for (float f : others) EXPECT_EQ(f, 0.0f) << "no other entity gains from the mix";
        // The mixer's own kind from its single dispenser still counts for it.
        EXPECT_EQ(ring->jars[static_cast<std::size_t>(c.mixer)]->candySpawner->ids,
                  std::vector<int>{c.mixer});
    }
}

}  // namespace
