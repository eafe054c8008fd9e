/*
 * Checks that the fill bars follow the level-started and candy-amount events. The fixture loads
 * the shipped content, creates the level list and the event hub, and wires four sliders with
 * indexes 0 to 3. The test then only raises events on the hub and reads back each bar's
 * visibility, colour, row and fill.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Template.h"
#include "game/content/ContentLibrary.h"
#include "game/content/ContentPaths.h"
#include "game/core/GameEvents.h"
#include "game/levels/Level.h"
#include "game/levels/Levels.h"
#include "game/ui/UISlider.h"
#include "tests/support/UiTest.h"

namespace {

class UISliderTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        std::string error;
        // A fatal failure in SetUp makes the test framework skip the test body, so the checks
        // never run on content that did not load.
        ASSERT_TRUE(game::ContentLibrary::Get().Load(game::ContentPaths::DefaultContentDir(), error))
            << error;
        levels = engine::GameObject::Create("Levels")->AddComponent<game::Levels>();
        hub = engine::GameObject::Create("GameEvents")->AddComponent<game::GameEvents>();
        ASSERT_NE(hub, nullptr);
        auto* canvas = MakeCanvas();
        // Four sliders are one more than the kinds in the level used below, so the last must hide.
        for (int i = 0; i < 4; ++i) {
            auto* img = MakeImage(canvas, "Slider", {0, 0}, {200, 20});
            img->SetType(engine::Image::Type::Filled);
            img->gameObject()->SetActive(false);  // wired before it wakes, as a scene does
            auto* s = img->gameObject()->AddComponent<game::UISlider>();
            s->imageFill = img;
            s->index = i;
            img->gameObject()->SetActive(true);
            sliders.push_back(s);
        }
    }
    game::Levels* levels = nullptr;
    game::GameEvents* hub = nullptr;
    std::vector<game::UISlider*> sliders;
};

TEST_F(UISliderTest, SlidersBeyondTheLevelsKindsHideAndTheOthersShowTheControllersFill) {
    // -1 means not found. The loop stops at the first level with exactly three entities, or after
    // 50 tries.
    int three = -1;
    for (int i = 0; i < 50 && three < 0; ++i)
        if (levels->GetLevelByIndex(i).entities.size() == 3) three = i;
    ASSERT_GE(three, 0) << "the shipped list has a level with three kinds";
    hub->onLevelStarted.Invoke(three);
    EXPECT_FALSE(sliders[3]->gameObject()->activeSelf());
    EXPECT_TRUE(sliders[2]->gameObject()->activeSelf());
    const auto& level = levels->GetLevelByIndex(three);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sliders[static_cast<std::size_t>(i)]->imageFill->color(),
                  level.entities[static_cast<std::size_t>(i)].GetColor())
            << "each bar wears its own kind's colour from the start";
        // Three buttons: the first kind's stands on the right, so its bar is the last row.
        const auto kinds = level.GetCandiesPrefabs();
        // The slot is the kind's position among the level's kinds, and rows count the other way:
        // slot 0 gives row 2 and slot 2 gives row 0. A kind missing from the list would give slot
        // 3 and an expected row of -1.
        const auto slot =
            std::find(kinds.begin(), kinds.end(), level.entities[static_cast<std::size_t>(i)].candy);
        EXPECT_EQ(sliders[static_cast<std::size_t>(i)]->row(), 2 - static_cast<int>(slot - kinds.begin()));
    }
    // The bar shows the level controller's fill of its entity, which is what scores.
    hub->onCandyAmountChanged.Invoke(1, 0.4f);
    // The first argument selects the bar by index, so slider 1 moves and slider 0 keeps its 0.
    EXPECT_FLOAT_EQ(sliders[1]->imageFill->fillAmount(), 0.4f);
    EXPECT_FLOAT_EQ(sliders[0]->imageFill->fillAmount(), 0);
    hub->onCandyAmountChanged.Invoke(1, 1.0f);
    EXPECT_FLOAT_EQ(sliders[1]->imageFill->fillAmount(), 1);
}

}  // namespace
