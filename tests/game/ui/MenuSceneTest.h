#pragma once
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameEvents.h"
#include "game/scenes/SceneIndex.h"
#include "game/tools/ScriptDriver.h"
#include "tests/support/PlayFieldTest.h"

namespace test {

/// The real menu and game scenes on a small catalogue, on a 1080x1920 screen, with helpers
/// that press interface objects by path and keys by name as a player would.
class MenuSceneTest : public PlayFieldTest {
protected:
    void SetUp() override {
        PlayFieldTest::SetUp();
        auto& s = engine::Screen::state();
        s.width = 1080;
        s.height = 1920;
        s.safeArea = {0, 0, 1080, 1920};
        set().levels = {MakeLevel({0}), MakeLevel({1, 2})};
        auto* hub = game::GameEvents::Instance();
        hub->onTutorialStarted.AddListener(
            this, [this](int n) { events.push_back("started" + std::to_string(n)); });
        hub->onTutorialEnded.AddListener(this,
                                         [this](int n) { events.push_back("ended" + std::to_string(n)); });
        hub->onLevelRestarted.AddListener(this, [this](int) { events.push_back("restarted"); });
    }

    void LoadMenu() {
        engine::SceneManager::LoadSceneNow(game::SceneIndex::MainMenu);
        StepFrames(2);
    }

    /// The object at "Root/Child/..." where the root may be anywhere in the loaded scenes.
    static engine::GameObject* At(const std::string& path) { return game::ScriptDriver::FindByPath(path); }

    /// Presses and releases the mouse over the middle of an interface object.
    void Click(const std::string& path) {
        engine::GameObject* go = At(path);
        ASSERT_NE(go, nullptr) << path;
        auto* rect = dynamic_cast<engine::RectTransform*>(go->transform());
        ASSERT_NE(rect, nullptr) << path;
        const auto c = rect->GetWorldCorners();
        engine::Input::InjectMousePosition((glm::vec2(c[0]) + glm::vec2(c[2])) * 0.5f);
        engine::Input::InjectMouseButton(0, true);
        StepFrames(1);
        engine::Input::InjectMouseButton(0, false);
        StepFrames(1);
    }

    void Key(const std::string& name) {
        engine::Input::InjectKey(name, true);
        StepFrames(1);
        engine::Input::InjectKey(name, false);
        StepFrames(1);
    }

    /// Frames for `seconds` of real time (game time may stand still).
    void StepRealSeconds(float seconds) { StepFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    bool Shown(const std::string& path) {
        engine::GameObject* go = At(path);
        return go && go->activeInHierarchy();
    }

    std::vector<std::string> events;
};

}  // namespace test
