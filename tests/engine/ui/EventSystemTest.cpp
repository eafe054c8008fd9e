/*
 * Sends simulated mouse and touch input through the event system and checks which object gets it.
 * The fixture stacks two buttons around the screen centre, and the tests read the result from
 * click counters and from recorder components that log events as words. Counters and logs are not
 * reset within a test, so each expectation includes what the earlier steps left there.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectMask2D.h"
#include "tests/support/UiTest.h"

namespace {

/// Records every pointer event it gets.
class Recorder : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
public:
    // Event names in order of arrival, each followed by a space, so a whole gesture compares as
    // one string.
    std::string log;
    void OnPointerDown(engine::PointerEventData&) override { log += "down "; }
    void OnPointerUp(engine::PointerEventData&) override { log += "up "; }
    void OnPointerClick(engine::PointerEventData&) override { log += "click "; }
    void OnBeginDrag(engine::PointerEventData&) override { log += "begin "; }
    void OnDrag(engine::PointerEventData&) override {
        // A run of drag events is logged as one word, so the expected text does not depend on how
        // many moves the gesture had. The length test has to come first: on a very short log,
        // size() - 5 would wrap around and substr would throw.
        if (log.size() < 6 || log.substr(log.size() - 5) != "drag ") log += "drag ";
    }
    void OnEndDrag(engine::PointerEventData&) override { log += "end "; }
};

/// Records presses only (no drag handler, so drags go elsewhere).
class PressRecorder : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler {
public:
    std::string log;
    void OnPointerDown(engine::PointerEventData&) override { log += "down "; }
    void OnPointerUp(engine::PointerEventData&) override { log += "up "; }
};

class EventSystemTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        // Back is made first, so Front lies over it. Front reaches 100 from the centre and Back
        // 200, which leaves a ring 100 wide where only Back can be hit.
        back = MakeButton(canvas, "Back", {0, 0}, {400, 400}, &backClicks);
        front = MakeButton(canvas, "Front", {0, 0}, {200, 200}, &frontClicks);
        StepFrames(1);
    }
    // The middle of a 1080x1920 screen, which is where a rectangle placed at {0, 0} on the canvas
    // has its centre.
    const glm::vec2 centre{540, 960};
    engine::RectTransform* canvas = nullptr;
    engine::Button* back = nullptr;
    engine::Button* front = nullptr;
    int backClicks = 0, frontClicks = 0;
};

TEST_F(EventSystemTest, AClickLandsOnTheTopmostTargetOnly) {
    Click(centre);
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    Click(centre + glm::vec2(150, 0));  // only the back button is there
    EXPECT_EQ(backClicks, 1);

    // A canvas with a higher sorting order is on top whatever the hierarchy says.
    auto* over = MakeCanvas(5, "Over");
    int overClicks = 0;
    MakeButton(over, "Cover", {0, 0}, {100, 100}, &overClicks);
    // Moves the first canvas to the end of the hierarchy, so sibling order alone would put Front
    // on top and only the sorting order can explain a hit on Cover.
    canvas->SetAsLastSibling();
    StepFrames(1);
    Click(centre);
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(frontClicks, 1);
}

TEST_F(EventSystemTest, CanvasGroupsLetRaysThroughOrMakeButtonsIgnorePresses) {
    auto* group = front->gameObject()->AddComponent<engine::CanvasGroup>();
    group->SetBlocksRaycasts(false);
    Click(centre);
    EXPECT_EQ(frontClicks, 0);
    EXPECT_EQ(backClicks, 1) << "a group that does not block lets the click through";

    group->SetBlocksRaycasts(true);
    group->SetInteractable(false);
    Click(centre);
    EXPECT_EQ(frontClicks, 0) << "not interactable: the button ignores it";
    EXPECT_EQ(backClicks, 1) << "...and still takes the ray, so nothing below gets it";

    // Groups inherit: a parent group decides for its children.
    auto* parentGroup = canvas->gameObject()->AddComponent<engine::CanvasGroup>();
    // The button's own group allows presses again, so only the parent group can be what stops the
    // next click.
    group->SetInteractable(true);
    parentGroup->SetInteractable(false);
    Click(centre);
    EXPECT_EQ(frontClicks, 0);
    // The parent is still not interactable; the click counts because the button's group no longer
    // asks it.
    group->SetIgnoreParentGroups(true);
    Click(centre);
    EXPECT_EQ(frontClicks, 1);
}

TEST_F(EventSystemTest, ADragBeyondTheThresholdSendsNoClick) {
    Drag(centre, centre + glm::vec2(5, 0));
    EXPECT_EQ(frontClicks, 1) << "a wobble below the threshold still clicks";
    Drag(centre, centre + glm::vec2(60, 0));
    // Still the 1 from the wobble: a move of 60 is past the threshold, and the release over the
    // same button adds nothing.
    EXPECT_EQ(frontClicks, 1);
    Drag(centre, centre + glm::vec2(60, 0), 1);
    EXPECT_EQ(frontClicks, 1);
}

TEST_F(EventSystemTest, DragEventsGoToTheNearestDragHandlerAndThePressEnds) {
    auto* rec = canvas->gameObject()->AddComponent<Recorder>();  // behind both buttons, as a scroll view is
    // This recorder handles no drags, so the search for a drag handler has to go on from Front up
    // to the canvas.
    auto* pressRec = front->gameObject()->AddComponent<PressRecorder>();
    Drag(centre, centre + glm::vec2(0, 200), 4);
    // The recorder on the canvas handles presses too but logs none, because the press was taken by
    // the button in front of it.
    EXPECT_EQ(rec->log, "begin drag end ");
    EXPECT_EQ(pressRec->log, "down up ") << "the button is let go when the drag starts";
    EXPECT_EQ(frontClicks, 0);
}

TEST_F(EventSystemTest, TouchesClickAndATapWithinOneFrameCounts) {
    engine::Input::InjectTouch(3, engine::TouchPhase::Began, centre);
    StepFrames(1);
    engine::Input::InjectTouch(3, engine::TouchPhase::Ended, centre);
    StepFrames(1);
    EXPECT_EQ(frontClicks, 1);

    // Both phases are queued before the frame runs, so a single frame has to deliver the press and
    // the release.
    engine::Input::InjectTouch(4, engine::TouchPhase::Began, centre);
    engine::Input::InjectTouch(4, engine::TouchPhase::Ended, centre);
    StepFrames(1);
    EXPECT_EQ(frontClicks, 2);

    engine::Input::InjectTouch(5, engine::TouchPhase::Began, centre);
    StepFrames(1);
    engine::Input::InjectTouch(5, engine::TouchPhase::Canceled, centre);
    StepFrames(1);
    EXPECT_EQ(frontClicks, 2) << "a cancelled touch is no click";
}

TEST_F(EventSystemTest, SwitchedOffItSendsNothingAndReleasesAPressWithoutAClick) {
    auto& es = engine::EventSystem::current();
    es.SetEnabled(false);
    Click(centre);
    EXPECT_EQ(frontClicks, 0);
    es.SetEnabled(true);

    // Added only now, so its log starts with the press below and not with the click made while the
    // system was off.
    auto* rec = front->gameObject()->AddComponent<PressRecorder>();
    Press(centre);
    EXPECT_TRUE(front->isPressed());
    es.SetEnabled(false);
    // No frame runs in between: switching the system off releases the held button at once.
    EXPECT_FALSE(front->isPressed());
    // The system is off by now, so this release must not add a second "up " to the log.
    Release(centre);
    es.SetEnabled(true);
    EXPECT_EQ(rec->log, "down up ");
    EXPECT_EQ(frontClicks, 0);
}

// A click handler may switch the input off (a spin that nothing may interrupt) and on again later.
TEST_F(EventSystemTest, AHandlerThatSwitchesItOffLetsGoOnceAndTheNextClickWorks) {
    auto& es = engine::EventSystem::current();
    auto* rec = front->gameObject()->AddComponent<PressRecorder>();
    // The listener runs while the click is being delivered, so the system is switched off in the
    // middle of its own work.
    front->onClick.AddListener(front, [&es] { es.SetEnabled(false); });
    Click(centre);
    EXPECT_EQ(frontClicks, 1);
    EXPECT_FALSE(es.enabled());
    // The press was already released when the click was sent, so switching off must not release it
    // again.
    EXPECT_EQ(rec->log, "down up ");
    Click(centre);
    EXPECT_EQ(frontClicks, 1) << "off means off";
    es.SetEnabled(true);
    // Listeners are removed by the owner they were added with. The counting listener from
    // MakeButton stays, as the next click shows.
    front->onClick.RemoveListener(front);
    Click(centre);
    EXPECT_EQ(frontClicks, 2);
    // Two pairs for three clicks: the one made while the system was off left no trace.
    EXPECT_EQ(rec->log, "down up down up ");
}

TEST_F(EventSystemTest, RaysSkipNonTargetsHiddenObjectsAndMaskedParts) {
    front->gameObject()->GetComponent<engine::Image>()->SetRaycastTarget(false);
    Click(centre);
    EXPECT_EQ(backClicks, 1);
    // Put back so that the next step tests the inactive object alone.
    front->gameObject()->GetComponent<engine::Image>()->SetRaycastTarget(true);
    front->gameObject()->SetActive(false);
    Click(centre);
    EXPECT_EQ(backClicks, 2);
    front->gameObject()->SetActive(true);

    // A mask clips the button's rectangle for rays too.
    auto* mask = MakeRect(canvas, "Mask", {-150, 0}, {100, 600});
    mask->gameObject()->AddComponent<engine::RectMask2D>();
    int clipped = 0;
    // Measured from the canvas centre, the mask covers x from -200 to -100. Wide sits 150 right of
    // the mask's middle, so it is centred at 0 and covers -200 to 200. A click at -150 is inside
    // both; one at +150 is inside the button but outside the mask, and falls through to Back.
    MakeButton(mask, "Wide", {150, 0}, {400, 100}, &clipped);
    StepFrames(1);
    Click({540 - 150, 960});
    EXPECT_EQ(clipped, 1);
    Click({540 + 150, 960});
    EXPECT_EQ(clipped, 1) << "outside the mask";
    EXPECT_EQ(backClicks, 3);
    EXPECT_TRUE(engine::EventSystem::current().IsPointerOverGameObject());
    // No frame is run after this, so the query has to work from the new mouse position. (5, 5) is
    // far from the buttons around the centre.
    engine::Input::InjectMousePosition({5, 5});
    EXPECT_FALSE(engine::EventSystem::current().IsPointerOverGameObject());
}

}  // namespace
