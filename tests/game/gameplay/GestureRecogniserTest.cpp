/*
 * Feeds hand-made pointer events to a gesture recogniser and counts the swipes and long presses it
 * reports. DragLeft plays a whole press, drag and release with a frame between moves, because the
 * recogniser judges movement against time. The hold test sends a press alone and lets the clock
 * run.
 */
#include "engine/ui/PointerEventData.h"
#include "game/gameplay/GestureRecogniser.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using game::GestureRecogniser;

namespace {

class GestureRecogniserTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g = GameObject::Create("gestures")->AddComponent<GestureRecogniser>();
        // Directions are named the other way round from the finger: a drag to the left is expected
        // to raise onSwipeRight.
        g->onSwipeRight.AddListener(this, [this] { ++swipesRight; });
        g->onSwipeLeft.AddListener(this, [this] { ++swipesLeft; });
        // onPointerDown is raised after a still hold, not at the press itself.
        g->onPointerDown.AddListener(this, [this] { ++longPresses; });
    }
    // A drag to the left of `pixels` spread evenly over `seconds`, one step a frame.
    void DragLeft(float pixels, float seconds) {
        PointerEventData e;
        e.position = {500, 500};
        g->OnPointerDown(e);
        g->OnBeginDrag(e);
        // At 60 frames a second, 0.5 s gives 30 moves; for 400 pixels that is about 13.3 pixels a
        // frame.
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 1; i <= frames; ++i) {
            StepFrames(1);
            e.position.x = 500 - pixels * static_cast<float>(i) / static_cast<float>(frames);
            g->OnDrag(e);
        }
        g->OnEndDrag(e);
        g->OnPointerUp(e);
    }
    GestureRecogniser* g = nullptr;
    int swipesRight = 0, swipesLeft = 0, longPresses = 0;
};

TEST_F(GestureRecogniserTest, SwipeCountsOnlyWhenTheThresholdIsCrossedEarly) {
    g->distanceThreshold = 40;
    DragLeft(400, 0.5f);  // 80 px in the first 0.1 s
    EXPECT_GT(swipesRight, 0);
    EXPECT_EQ(swipesLeft, 0);
    swipesRight = 0;
    DragLeft(100, 0.5f);  // 20 px in the first 0.1 s
    EXPECT_EQ(swipesRight, 0);
    EXPECT_EQ(longPresses, 0) << "a moving drag is no long press";
}

TEST_F(GestureRecogniserTest, HoldingStillFiresOneLongPress) {
    PointerEventData e;
    g->OnPointerDown(e);
    StepSeconds(1.0f);
    EXPECT_EQ(longPresses, 1);
    g->OnPointerUp(e);
    // A new press arms the long press again, and half a second is enough for it.
    g->OnPointerDown(e);
    StepSeconds(0.5f);
    EXPECT_EQ(longPresses, 2);
}

}  // namespace
