/*
 * Exercises the small interface widgets one at a time: the view switcher, two pagers, the scaling
 * and safe-area helpers, the switch knob, the press effects and the image shown once. The fixture
 * supplies a canvas, and each test builds its own widget, drives it by a method call, a button
 * event or a mouse press, and reads the result. Selection changes are checked at once, while
 * widgets that follow the screen, the parent or time need frames stepped first.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/ui/Toggle.h"
#include "game/ui/ButtonImageOfsetWhenClicked.h"
#include "game/ui/ButtonScaleWhenClicked.h"
#include "game/ui/MatchScaleWithParentSize.h"
#include "game/ui/SafeArea.h"
#include "game/ui/ScaleByAspectRatio.h"
#include "game/ui/ShowOnlyFirstTime.h"
#include "game/ui/TogglePin.h"
#include "game/ui/UIDot.h"
#include "game/ui/UIDotsPager.h"
#include "game/ui/UIPager.h"
#include "game/ui/UIStyle.h"
#include "game/ui/UISwitcher.h"
#include "tests/support/UiTest.h"

namespace {

class GameWidgetsTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
    }
    engine::RectTransform* canvas = nullptr;
};

TEST_F(GameWidgetsTest, SwitcherClampsTheViewAndKeepsOneSetWhileInactive) {
    auto* go = engine::GameObject::Create("Switcher");
    go->SetActive(false);
    auto* s = go->AddComponent<game::UISwitcher>();
    for (int i = 0; i < 4; ++i) s->views.emplace_back(engine::GameObject::Create("View"));
    std::vector<int> seen;
    s->onValueChanged.AddListener(&seen, [&seen](int v) { seen.push_back(v); });
    // The second argument decides whether listeners hear of the change. This call passes false, so
    // 3 is missing from the list checked at the end.
    s->SetView(3, false);
    go->SetActive(true);
    EXPECT_EQ(s->value, 3) << "set up before it became active: not reset to view 0";
    EXPECT_TRUE(s->views[3]->activeSelf());
    s->views.pop_back();
    // Three views are left after the pop, so 7 is clamped to the last index, 2.
    s->SetView(7, true);
    EXPECT_EQ(s->value, 2);
    EXPECT_TRUE(s->views[2]->activeSelf());
    EXPECT_FALSE(s->views[0]->activeSelf());
    // The lower limit is -1, not 0, and means that no view is shown. Listeners receive the clamped
    // value, not the -5.
    s->SetView(-5, true);
    for (auto& v : s->views) EXPECT_FALSE(v->activeSelf());
    EXPECT_EQ(seen, (std::vector<int>{2, -1}));

    auto* freshGo = engine::GameObject::Create("Fresh");
    freshGo->SetActive(false);
    auto* fresh = freshGo->AddComponent<game::UISwitcher>();
    fresh->views = {engine::GameObject::Create("V0"), engine::GameObject::Create("V1")};
    // Switched off beforehand, so that finding it active later proves the switcher turned it on.
    fresh->views[0]->SetActive(false);
    freshGo->SetActive(true);
    EXPECT_EQ(fresh->value, 0) << "a new switcher shows view 0";
    EXPECT_TRUE(fresh->views[0]->activeSelf());
    EXPECT_FALSE(fresh->views[1]->activeSelf());
}

TEST_F(GameWidgetsTest, ReversedPagerShowsEachArrowWhenItsStepCanMove) {
    auto* pager = game::UIStyle::Pager(canvas, "Pager", {0, 0}, 700);
    std::vector<int> seen;
    // Setup reports the starting selection too, which is why the list of seen values begins with
    // 0.
    pager->Setup({"a", "b", "c"}, 0, [&seen](int v) { seen.push_back(v); });
    auto* back = pager->buttonNext.get();  // reverse: buttonNext steps back
    auto* forward = pager->buttonPrev.get();
    StepFrames(1);
    EXPECT_FALSE(back->gameObject()->activeSelf());
    EXPECT_TRUE(forward->gameObject()->activeSelf());
    EXPECT_EQ(pager->textValue->text(), "a");
    forward->onClick.Invoke();
    forward->onClick.Invoke();
    EXPECT_EQ(pager->selected, 2);
    EXPECT_TRUE(back->gameObject()->activeSelf());
    EXPECT_FALSE(forward->gameObject()->activeSelf());
    EXPECT_TRUE(pager->spaceNext->activeSelf()) << "a spacer stands in for the hidden arrow";
    EXPECT_FALSE(pager->spacePrev->activeSelf());
    // The arrow is hidden by now, but invoking its event directly still reaches the pager. The
    // selection stays at the last entry and nothing is reported.
    forward->onClick.Invoke();  // nothing further
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    // Index 9 has no entry among the three, so the text becomes empty instead of keeping "c".
    pager->SetValue(9, false);
    EXPECT_EQ(pager->textValue->text(), "");
}

TEST_F(GameWidgetsTest, DotsPagerWrapsAndDotsClickThrough) {
    auto* dots = game::UIStyle::Dots(canvas, "Dots", {0, 0});
    std::vector<int> seen;
    dots->Setup(4, 3, [&seen](int v) { seen.push_back(v); });
    ASSERT_EQ(dots->spawnedDots.size(), 4u);
    // From dot 3 of 4 the next step wraps to 0, and the step back wraps to 3 again. With the start
    // value and the click on dot 1, the listener sees 3, 0, 3, 1.
    dots->MoveNext();
    EXPECT_EQ(dots->selected, 0);
    dots->MoveBack();
    EXPECT_EQ(dots->selected, 3);
    dots->spawnedDots[1]->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(seen, (std::vector<int>{3, 0, 3, 1}));
    // Setting up again replaces the dots.
    auto* old = dots->spawnedDots[0].get();
    dots->Setup(2, 0, nullptr);
    EXPECT_EQ(dots->spawnedDots.size(), 2u);
    EXPECT_FALSE(old->activeSelf());
}

TEST_F(GameWidgetsTest, ScaleByAspectRatioFollowsARotation) {
    auto* s =
        MakeRect(canvas, "Scaled", {0, 0}, {10, 10})->gameObject()->AddComponent<game::ScaleByAspectRatio>();
    s->defaultAspect = 0.5f;
    StepFrames(1);
    // The scale is the default aspect over the current one: 0.5 / 0.5625 is about 0.889 upright,
    // and 0.5 / 1.778 is about 0.281 after the rotation.
    EXPECT_NEAR(s->transform()->localScale().x, 0.5f / (1080.0f / 1920), 1e-4f);
    SetScreen(1920, 1080);
    StepFrames(1);
    EXPECT_NEAR(s->transform()->localScale().x, 0.5f / (1920.0f / 1080), 1e-4f);
    EXPECT_FLOAT_EQ(s->transform()->localScale().z, 1);
}

TEST_F(GameWidgetsTest, SafeAreaAnchorsToTheSafePartOfTheScreen) {
    auto* panel = MakeRect(canvas, "Safe", {0, 0}, {10, 10});
    auto* safe = panel->gameObject()->AddComponent<game::SafeArea>();
    EXPECT_EQ(panel->anchorMin(), glm::vec2(0, 0));
    EXPECT_EQ(panel->anchorMax(), glm::vec2(1, 1));
    // The height leaves out 108 at the low end and 192 at the high end, which gives 1620. The
    // anchors are fractions of the screen: 108 / 1920 = 0.05625 and (108 + 1620) / 1920 = 0.9.
    engine::Screen::state().safeArea = {0, 108, 1080, 1920 - 108 - 192};
    StepFrames(1);
    EXPECT_FLOAT_EQ(panel->anchorMin().y, 108.0f / 1920);
    EXPECT_FLOAT_EQ(panel->anchorMax().y, 1.0f - 192.0f / 1920);
    EXPECT_FLOAT_EQ(safe->GetSafeArea().y, 108);
}

TEST_F(GameWidgetsTest, KnobRestartsFromWhereItIsAndFinishesAtOnceWhenThere) {
    auto* toggle = game::UIStyle::Switch(canvas, "Switch", true, {0, 0});
    auto* pin = toggle->GetComponent<game::TogglePin>();
    pin->speed = 86;  // one second from end to end
    StepFrames(1);
    EXPECT_FLOAT_EQ(pin->pin->anchoredPosition().x, pin->fromX);
    toggle->SetIsOn(false);
    // Half of the one-second travel stops the knob strictly between its ends. fromX is the
    // position for on and toX, the smaller one, is for off.
    StepSeconds(0.5f);
    const float mid = pin->pin->anchoredPosition().x;
    EXPECT_LT(mid, pin->fromX);
    EXPECT_GT(mid, pin->toX);
    toggle->SetIsOn(true);  // back: from the middle, not from an end
    StepFrames(1);
    EXPECT_NEAR(pin->pin->anchoredPosition().x, mid, 1.0f);
    // A full second covers the whole distance, so it is enough from any point in between.
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(pin->pin->anchoredPosition().x, pin->fromX);
    // No frame is stepped before the check, so the knob must be at its end as soon as the call
    // returns.
    pin->OnValueChanged(true);  // already there
    EXPECT_FLOAT_EQ(pin->pin->anchoredPosition().x, pin->fromX);
}

TEST_F(GameWidgetsTest, PressEffectsMoveAndScaleTheImageWhileHeld) {
    int clicks = 0;
    auto* b = MakeButton(canvas, "Button", {0, 0}, {300, 120}, &clicks);
    auto* face = MakeRect(b->transform(), "Face", {0, 10}, {300, 120});
    auto* ofs = b->gameObject()->AddComponent<game::ButtonImageOfsetWhenClicked>();
    // Both effects drive the same rectangle, one through its position and the other through its
    // scale, so neither may disturb the other's value.
    ofs->image = face;
    ofs->offset = {0, -8};
    auto* scale = b->gameObject()->AddComponent<game::ButtonScaleWhenClicked>();
    scale->image = face;
    StepFrames(1);
    // The point is the middle of the 1080x1920 screen, where the button lies. The face starts at y
    // 10, so the offset of -8 puts it at 2 until the release restores it.
    Press({540, 960});
    EXPECT_EQ(face->anchoredPosition(), glm::vec2(0, 2));
    EXPECT_FLOAT_EQ(face->localScale().x, 0.99f);
    Release({540, 960});
    EXPECT_EQ(face->anchoredPosition(), glm::vec2(0, 10));
    EXPECT_FLOAT_EQ(face->localScale().x, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(GameWidgetsTest, ShowOnlyFirstTimeShowsOnceAMatchScalesWithItsParent) {
    auto* a = MakeImage(canvas, "A", {0, 0}, {10, 10});
    auto* b = MakeImage(canvas, "B", {0, 0}, {10, 10});
    a->gameObject()->AddComponent<game::ShowOnlyFirstTime>()->image = a;
    // The first image needs its frame before the second is set up. Both are wired alike, so what
    // hides b is that a has already been shown.
    StepFrames(1);
    b->gameObject()->AddComponent<game::ShowOnlyFirstTime>()->image = b;
    StepFrames(1);
    EXPECT_TRUE(a->enabled());
    EXPECT_FALSE(b->enabled());

    // The parent starts with width 0, which would give a scale of 0 if the child did not wait.
    auto* parent = MakeRect(canvas, "Parent", {0, 0}, {0, 100});
    auto* child = MakeRect(parent, "Child", {0, 0}, {50, 50});
    auto* m = child->gameObject()->AddComponent<game::MatchScaleWithParentSize>();
    m->refParentSize = 200;
    StepFrames(3);
    EXPECT_FLOAT_EQ(child->localScale().x, 1) << "waits for the parent to get a width";
    // A width of 500 against the reference of 200 gives a scale of 2.5.
    parent->SetSizeDelta({500, 100});
    StepFrames(2);
    EXPECT_FLOAT_EQ(child->localScale().x, 2.5f);
    EXPECT_TRUE(engine::Log::Contains("Parent Width: 500"));
}

}  // namespace
