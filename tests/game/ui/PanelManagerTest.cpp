/*
 * Drives a PanelManager through showing, switching, toggling and hiding panels, and checks which
 * objects are active, the overlay's alpha and the two dialog events. The fixture builds a canvas,
 * an overlay and two animated panels, then steps one frame so that Start has run before a test
 * body begins. Tests call the manager, step frames and read the state back. Some stop game time,
 * which separates the work timed on real time from the work that waits for game time.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimatorControllers.h"
#include "engine/core/Time.h"
#include "game/ui/PanelManager.h"
#include "tests/support/UiTest.h"

using game::PanelManager;

namespace {

/// A panel manager with an overlay and panels "A" and "B" made as a scene would make them.
class PanelManagerTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto* canvas = MakeCanvas();
        manager = canvas->gameObject()->AddComponent<PanelManager>();
        auto* overlayRt = MakeRect(canvas, "Overlay", {0, 0}, {1080, 1920});
        overlayRt->gameObject()->AddComponent<engine::Image>();
        manager->overlay = overlayRt->gameObject()->AddComponent<engine::CanvasGroup>();
        // The order fixes the indexes the tests use: Panel(0) is "Panel-A" and Panel(1) is
        // "Panel-B".
        for (const char* title : {"Panel-A", "Panel-B"}) {
            auto* p = MakeRect(canvas, title, {0, 0}, {800, 800});
            auto* a = p->gameObject()->AddComponent<engine::Animator>();
            // Unscaled time keeps the panel animators running in the tests that set the time scale
            // to 0.
            a->updateMode = engine::Animator::UpdateMode::UnscaledTime;
            a->SetController(engine::AnimatorControllers::Visible());
            manager->panels.emplace_back(a);
        }
        manager->onDialogsShown.AddListener(this, [this]() { ++shown; });
        manager->onDialogsHidden.AddListener(this, [this]() { ++hidden; });
        StepFrames(1);  // Start: overlay off, panels off
    }
    engine::GameObject* Panel(int i) { return manager->panels[i]->gameObject(); }
    engine::GameObject* OverlayObject() { return manager->overlay->gameObject(); }
    float OverlayAlpha() { return manager->overlay->alpha(); }

    PanelManager* manager = nullptr;
    int shown = 0, hidden = 0;
};

TEST_F(PanelManagerTest, StartHidesEverythingButTheStartPanel) {
    EXPECT_FALSE(OverlayObject()->activeSelf());
    EXPECT_FALSE(Panel(0)->activeSelf());
    EXPECT_FALSE(Panel(1)->activeSelf());
    EXPECT_FALSE(manager->HasAnyPanelOpened());
    EXPECT_EQ(manager->findPanel("Panel-B"), Panel(1));
    EXPECT_EQ(manager->findPanel("panel-b"), nullptr) << "titles compare exactly";
}

TEST_F(PanelManagerTest, OverlayFadesInOnRealTimeWithGameTimeStopped) {
    engine::Time::SetTimeScale(0);
    EXPECT_EQ(manager->showPanel("Panel-A"), Panel(0));
    EXPECT_TRUE(OverlayObject()->activeSelf());
    EXPECT_FLOAT_EQ(OverlayAlpha(), 0);
    // Six of the 60 frames in a second are 0.1 s of a 0.25 s fade, so alpha is near 0.4. One frame
    // adds about 0.067, more than the tolerance, so a fade one frame early or late fails.
    StepFrames(6);  // 0.1 s
    EXPECT_NEAR(OverlayAlpha(), 0.1f / 0.25f, 0.05f);
    // Eighteen frames in all make 0.3 s, past the end of the fade, so alpha must have stopped at
    // exactly 1.
    StepFrames(12);
    EXPECT_FLOAT_EQ(OverlayAlpha(), 1);
    EXPECT_TRUE(manager->panels[0]->GetBool("visible"));
    EXPECT_EQ(shown, 1);
    // The time scale belongs to the engine and not to the manager, so the test puts it back. An
    // EXPECT does not return early, so this line runs even after a failed check.
    engine::Time::SetTimeScale(1);
}

TEST_F(PanelManagerTest, SwitchingPanelsLeavesTheOldOneAndTheOverlayAlone) {
    manager->showPanel("Panel-A");
    StepSeconds(0.5f);
    // The typed form returns the component found on the panel, not the panel object, so it is
    // compared with the Animator.
    EXPECT_EQ(manager->showPanel<engine::Animator>("Panel-B"), manager->panels[1].get());
    StepSeconds(0.5f);
    EXPECT_FALSE(manager->panels[0]->GetBool("visible"));
    EXPECT_TRUE(Panel(0)->activeSelf()) << "only hidePanels deactivates";
    EXPECT_TRUE(manager->panels[1]->GetBool("visible"));
    EXPECT_TRUE(OverlayObject()->activeSelf());
    EXPECT_FLOAT_EQ(OverlayAlpha(), 1);
    EXPECT_EQ(manager->GetCurrentPanel<engine::Animator>(), manager->panels[1].get());
    // Switching while a panel is already open raises the shown event again, so the count is 2
    // after two shows.
    EXPECT_EQ(shown, 2);
    // An unknown title changes nothing.
    EXPECT_EQ(manager->showPanel("Panel-C"), nullptr);
    EXPECT_EQ(manager->showPanel<engine::Animator>("Panel-C"), nullptr);
    EXPECT_EQ(manager->GetCurrentPanel<engine::Animator>(), manager->panels[1].get());
    EXPECT_EQ(shown, 2);
}

TEST_F(PanelManagerTest, HideTakesARealQuarterSecondThenFadesOnGameTime) {
    manager->showPanel("Panel-A");
    StepSeconds(0.5f);
    engine::Time::SetTimeScale(0);
    manager->hidePanels();
    manager->hidePanels();  // the second call does nothing
    EXPECT_FALSE(manager->HasAnyPanelOpened());
    // Fourteen frames are 0.233 s, just short of the quarter second. The two that follow make
    // 0.267 s, just past it.
    StepFrames(14);
    EXPECT_TRUE(Panel(0)->activeSelf());
    StepFrames(2);
    EXPECT_FALSE(Panel(0)->activeSelf()) << "deactivated after 0.25 s of real time";
    StepFrames(60);
    EXPECT_FLOAT_EQ(OverlayAlpha(), 1) << "the fade-out waits for game time";
    EXPECT_EQ(hidden, 0);
    engine::Time::SetTimeScale(1);
    // Once game time runs again, 0.3 s is enough for the fade-out to end, switch the overlay off
    // and raise the hidden event.
    StepSeconds(0.3f);
    EXPECT_FALSE(OverlayObject()->activeSelf());
    EXPECT_FLOAT_EQ(OverlayAlpha(), 0);
    EXPECT_EQ(hidden, 1) << "raised once for the one hide";
}

TEST_F(PanelManagerTest, ToggleShowPanelHidesAnOpenPanelAndShowsAClosedOne) {
    manager->animateOverlay = false;
    manager->toggleShowPanel("Panel-A");
    EXPECT_TRUE(Panel(0)->activeSelf());
    EXPECT_TRUE(OverlayObject()->activeSelf());
    EXPECT_FLOAT_EQ(OverlayAlpha(), 0) << "simpleShowPanel fades in whatever animateOverlay says";
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(OverlayAlpha(), 1);
    manager->toggleShowPanel("Panel-A");
    EXPECT_FALSE(manager->HasAnyPanelOpened());
    EXPECT_FALSE(OverlayObject()->activeSelf()) << "without animation the overlay goes at once";
    StepSeconds(0.5f);
    EXPECT_TRUE(Panel(0)->activeSelf()) << "...and the panel object stays active";
    // Half a second later there is still no hidden event, so a listener cannot count on one after
    // a hide without overlay animation.
    EXPECT_EQ(hidden, 0);
}

TEST_F(PanelManagerTest, APanelReShownWithinThePendingHideIsStillDeactivated) {
    manager->showPanel("Panel-A");
    StepSeconds(0.5f);
    manager->hidePanels();
    // Five frames are 0.083 s, so the second show arrives while the first hide is still waiting to
    // deactivate the panel. The 0.6 s after it covers the rest of that wait and the fade-out.
    StepFrames(5);
    manager->showPanel("Panel-A");
    EXPECT_TRUE(manager->HasAnyPanelOpened());
    StepSeconds(0.6f);
    EXPECT_FALSE(Panel(0)->activeSelf());
    EXPECT_FALSE(OverlayObject()->activeSelf());
    EXPECT_EQ(hidden, 1);
}

/// Runs a panel manager routine and notes when it ends.
class Waiter : public engine::Component {
public:
    // Set after the awaited routine returns, while `called` is set by the callback handed to the
    // manager.
    bool done = false;
    bool called = false;
    // The title is taken by value so that the coroutine frame owns a copy. A reference to the
    // temporary made from the caller's literal would dangle after the first suspension.
    engine::Routine Wait(PanelManager* m, std::string title) {
        co_await m->showPanelCoroutine(title);
        done = true;
    }
    engine::Routine WaitHidden(PanelManager* m, engine::Ref<engine::Animator> a) {
        co_await m->waitForPanelHiddenCoroutine(a, [this]() { called = true; });
        done = true;
    }
};

TEST_F(PanelManagerTest, ShowPanelCoroutineWithAnUnknownTitleWaitsForTheCurrentOneToGo) {
    auto* w = engine::GameObject::Create("Waiter")->AddComponent<Waiter>();
    manager->showPanel("Panel-A");
    // "Panel-X" matches no panel, so "Panel-A" stays current and the routine goes on waiting for
    // as long as that one is open.
    w->StartCoroutine(w->Wait(manager, "Panel-X"));
    StepSeconds(1);
    EXPECT_FALSE(w->done);
    manager->hidePanels();
    // hidePanels closes the current panel at once, so two frames are enough here and the quarter
    // second need not pass.
    StepFrames(2);
    EXPECT_TRUE(w->done);

    auto* w2 = engine::GameObject::Create("Waiter2")->AddComponent<Waiter>();
    manager->showPanel("Panel-B");
    w2->StartCoroutine(w2->WaitHidden(manager, manager->panels[1]));
    manager->hidePanels();
    // The callback must come after frame 10 (0.167 s) and by frame 20 (0.333 s), which brackets
    // the 0.25 s a hidden panel takes to be deactivated.
    StepFrames(10);
    EXPECT_FALSE(w2->called);
    StepFrames(10);
    EXPECT_TRUE(w2->called);
    EXPECT_TRUE(w2->done);
}

TEST_F(PanelManagerTest, StartWithPanelIsShownAtStart) {
    auto* canvas = MakeCanvas(1, "Other");
    auto* other = canvas->gameObject()->AddComponent<PanelManager>();
    auto* p = MakeRect(canvas, "Panel-Start", {0, 0}, {10, 10});
    auto* a = p->gameObject()->AddComponent<engine::Animator>();
    a->SetController(engine::AnimatorControllers::Visible());
    other->panels.emplace_back(a);
    // Set before the first frame is stepped, because Start reads it then.
    other->startWithPanel = a;
    StepFrames(1);
    EXPECT_TRUE(p->gameObject()->activeSelf());
    EXPECT_TRUE(other->HasAnyPanelOpened());
    // Asking for the first panel while it is already open leaves it current.
    other->ShowFirstPanel();
    EXPECT_EQ(other->GetCurrentPanel<engine::Animator>(), a);
}

}  // namespace
