#pragma once
#include <vector>

#include "engine/core/SceneManager.h"
#include "game/core/Game.h"
#include "game/core/GameEvents.h"
#include "game/gameplay/Candy.h"
#include "game/gameplay/JarsManager.h"
#include "game/scenes/SceneIndex.h"
#include "game/scenes/Scenes.h"
#include "tests/support/LevelsTest.h"

namespace test {

/// The real game scene on a small catalogue: every jar holds `capacity` candies.
class PlayFieldTest : public LevelsTest {
protected:
    static constexpr int kCapacity = 100;

    void SetUp() override {
        LevelsTest::SetUp();
        game::Catalogue c = game::ContentLibrary::Get().catalogue();
        for (auto& jar : c.jars) jar.candiesTotal = kCapacity;
        game::ContentLibrary::Get().SetCatalogue(std::move(c));
        levels->levels = &set();
        game::RegisterServiceTemplates();
        game::RegisterScenes();
    }

    /// Loads the game scene on `level` (the only level of the list) and lets it start, until the
    /// ring's opening turn is over.
    void Play(const game::Level& level) {
        set().levels = {level};
        engine::SceneManager::LoadSceneNow(game::SceneIndex::Game);
        StepSeconds(1.0f);
        game = game::Game::Instance();
        ring = game ? game->jarsMgr.get() : nullptr;
        ASSERT_NE(game, nullptr);
        ASSERT_NE(ring, nullptr);
    }

    /// A free candy of entity `id`, as the bottle's sensor would report it.
    game::Candy* MakeCandy(int id) {
        auto* go = engine::GameObject::Create("candy");
        auto* c = go->AddComponent<game::Candy>();
        c->id = id;
        return c;
    }

    game::Game* game = nullptr;
    game::JarsManager* ring = nullptr;
};

}  // namespace test
