#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Screen.h"
#include "engine/platform/GraphicsContext.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UISystem.h"
#include "game/scenes/DialogsScene.h"
#include "game/ui/PanelManager.h"
#include "tests/support/Missing.h"
#include "tests/support/UiTest.h"

namespace {

class DialogsSceneTest : public test::UiTest {
protected:
    void Load() {
        engine::SceneManager::Register(90, "dialogs", game::BuildDialogsScene);
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(90));
        StepFrames(60);
    }
    // Renders the scene offscreen at w x h (writing the picture to $CONFETTO_UI_SHOTS if set);
    // false without GL.
    bool Shoot(int w, int h, const std::string& file, engine::Texture2D& out) {
        gl = engine::GraphicsContext::Create(engine::GraphicsContext::Mode::Offscreen, w, h, "dialogs");
        if (!gl) return false;
        SetScreen(w, h);
        Load();
        out.Reinitialize(w, h);
        EXPECT_TRUE(out.ReadPixels({0, 0, static_cast<float>(w), static_cast<float>(h)}, 0, 0));
        if (const char* dir = std::getenv("CONFETTO_UI_SHOTS")) out.SavePNG(std::string(dir) + "/" + file);
        return true;
    }
    void TearDown() override {
        engine_.reset();  // the interface lets go of its GL objects while the context exists
        gl.reset();
    }
    std::unique_ptr<engine::GraphicsContext> gl;
};

TEST_F(DialogsSceneTest, ThePanelIsShownOverTheGameAndDrawsInFewCalls) {
    Load();
    auto* pm = game::PanelManager::Instance();
    ASSERT_NE(pm, nullptr);
    EXPECT_TRUE(pm->HasAnyPanelOpened());
    EXPECT_FLOAT_EQ(pm->overlay->alpha(), 1);
    EXPECT_EQ(pm->GetCurrentPanel<engine::Animator>()->currentStateName(), "Visible");
    auto& ui = engine::UISystem::Get();
    ui.BuildDrawList();
    EXPECT_LE(ui.stats().drawCalls, 2);
    EXPECT_GT(ui.stats().graphics, 60);
}

// Each size in an engine (and GL context) of its own.
class DialogsShotTest : public DialogsSceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(DialogsShotTest, RendersTheCardOverTheBackground) {
    const int w = GetParam(), h = w * 16 / 9;
    const std::string name = "dialogs_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
    engine::Texture2D shot(1, 1);
    if (!Shoot(w, h, name, shot)) CONFETTO_MISSING() << "no offscreen GL here";
    // The card's centre is near white and the background behind it is not.
    const engine::Color card = shot.GetPixel(w / 2, h * 2 / 5);
    EXPECT_GT(card.r + card.g + card.b, 2.6f) << name;
    const engine::Color corner = shot.GetPixel(w / 30, h / 30);
    EXPECT_LT(corner.r + corner.g + corner.b, 2.4f) << name;
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, DialogsShotTest, ::testing::Values(1080, 540));

}  // namespace
