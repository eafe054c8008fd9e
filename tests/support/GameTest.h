#pragma once
#include "game/scenes/Scenes.h"
#include "tests/support/EngineTest.h"

namespace test {

/// An engine with the game's scenes and service templates registered.
class GameTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        game::RegisterServiceTemplates();
        game::RegisterScenes();
    }
};

}  // namespace test
