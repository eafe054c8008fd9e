#include <gtest/gtest.h>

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
        ASSERT_TRUE(game::ContentLibrary::Get().Load(game::ContentPaths::DefaultContentDir(), error)) << error;
        levels = engine::GameObject::Create("Levels")->AddComponent<game::Levels>();
        hub = engine::GameObject::Create("GameEvents")->AddComponent<game::GameEvents>();
        ASSERT_NE(hub, nullptr);
        auto* canvas = MakeCanvas();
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

TEST_F(UISliderTest, SlidersBeyondTheLevelsKindsHideAndTheOthersFillWithTheirKind) {
    int three = -1;
    for (int i = 0; i < 50 && three < 0; ++i)
        if (levels->GetLevelByIndex(i).entities.size() == 3) three = i;
    ASSERT_GE(three, 0) << "the shipped list has a level with three kinds";
    hub->onLevelStarted.Invoke(three);
    EXPECT_FALSE(sliders[3]->gameObject()->activeSelf());
    EXPECT_TRUE(sliders[2]->gameObject()->activeSelf());
    for (int i = 0; i < 10; ++i) hub->onCandyFound.Invoke(nullptr, 1);
    const float fill = sliders[1]->imageFill->fillAmount();
    EXPECT_GT(fill, 0);
    EXPECT_LT(fill, 1);
    EXPECT_FLOAT_EQ(sliders[0]->imageFill->fillAmount(), 0);
    for (int i = 0; i < 1000; ++i) hub->onCandyFound.Invoke(nullptr, 1);
    EXPECT_FLOAT_EQ(sliders[1]->imageFill->fillAmount(), 1);
}

}  // namespace
