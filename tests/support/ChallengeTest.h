/*
 * Plays challenge puzzles in the real scene and reports how each play ended. Setup loads the
 * catalogue first, because the challenge library is loaded against that catalogue and its level
 * set. Play then calls Load, which enters the scene and hooks two listeners to the event hub; they
 * latch flags that Play polls while it steps the engine.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/content/ContentLibrary.h"
#include "game/content/ContentPaths.h"
#include "game/core/GameEvents.h"
#include "game/levels/ChallengeLevels.h"
#include "game/modes/ChallengeLibrary.h"
#include "game/modes/GameChallengeLevel.h"
#include "game/scenes/SceneIndex.h"
#include "game/tools/PinDragPlayer.h"
#include "tests/support/GameTest.h"

namespace test {

/// The shipped catalogue and challenge puzzles, and the real challenge scene to play them in.
class ChallengeTest : public GameTest {
public:
    /// How a play ended.
    enum class Outcome { Won, Lost, Unfinished };

protected:
    void SetUp() override {
        GameTest::SetUp();
        const std::string dir = game::ContentPaths::DefaultContentDir();
        std::string error;
        ASSERT_TRUE(game::ContentLibrary::Get().LoadCatalogue(dir, error)) << error;
        ASSERT_TRUE(game::ChallengeLibrary::Get().Load(game::ContentPaths::ChallengesDir(dir),
                                                       game::ContentLibrary::Get().catalogue(),
                                                       game::ContentLibrary::Get().levelSet(), error))
            << error;
    }
    void TearDown() override {
        // Both listeners capture this fixture, so they come off the hub before the base teardown
        // destroys the engine. A test that made no hub skips this.
        if (game::GameEvents::HasInstance()) {
            auto* hub = game::GameEvents::Instance();
            hub->onChallengeLevelCompleted.RemoveListener(this);
            hub->onChallengeLevelFailed.RemoveListener(this);
        }
        GameTest::TearDown();
    }

    const std::vector<game::ChallengePuzzle>& puzzles() { return game::ChallengeLibrary::Get().puzzles(); }

    /// Loads challenge level `index` in the challenge scene and waits for it to start.
    game::GameChallengeLevel* Load(int index) {
        game::ChallengeLevels::SetLevelIndex(index);
        engine::SceneManager::LoadSceneNow(game::SceneIndex::Challenge);
        StepFrames(2);
        // The hub is fetched after the scene load and two frames, and the fixture's address is the
        // key that TearDown later removes the listeners by.
        auto* hub = game::GameEvents::Instance();
        hub->onChallengeLevelCompleted.AddListener(this, [this](int) { won = true; });
        hub->onChallengeLevelFailed.AddListener(this, [this](int) { lost = true; });
        return game::GameChallengeLevel::Instance();
    }

    /// Plays `drags` on challenge level `index` until it ends or `seconds` have passed.
    Outcome Play(int index, const std::vector<game::ChallengePuzzle::Drag>& drags, float seconds = 40.0f) {
        game::GameChallengeLevel* game = Load(index);
        if (!game) return Outcome::Unfinished;
        auto* player = engine::GameObject::Create("Player")->AddComponent<game::PinDragPlayer>();
        player->Play(drags);
        // The flags are read between half-second steps, so the default 40 seconds gives at most 80
        // steps and a play may run on up to half a second past its end. If both flags rise within
        // one step, the win counts.
        for (float t = 0; t < seconds && !won && !lost; t += 0.5f) StepSeconds(0.5f);
        return won ? Outcome::Won : lost ? Outcome::Lost : Outcome::Unfinished;
    }

    bool won = false;
    bool lost = false;
};

}  // namespace test
