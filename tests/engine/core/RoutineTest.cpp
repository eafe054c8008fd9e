/*
 * Exercises coroutines through one component whose routines leave traces: a tick counter and an
 * ordered list of step names. A test starts a routine, advances the engine by whole frames, and
 * compares the trace with the expected one. Starting runs a routine up to its first wait at once,
 * so the traces already hold entries before a frame has passed. The order of the strings shows who
 * resumed whom, and the returned handles tell whether a routine still runs.
 */
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class Runner : public Component {
public:
    std::vector<std::string> steps;
    int ticks = 0;

    Routine Ticking() {
        for (;;) {
            // Counts before it waits, so the first tick falls inside StartCoroutine and the total
            // is one more than the frames stepped.
            ++ticks;
            co_await NextFrame{};
        }
    }
    Routine Seconds(float s) {
        co_await WaitForSeconds(s);
        steps.push_back("scaled");
    }
    Routine Realtime(float s) {
        co_await WaitForSecondsRealtime(s);
        steps.push_back("real");
    }
    Routine Inner() {
        steps.push_back("inner.begin");
        co_await NextFrame{};
        steps.push_back("inner.end");
    }
    Routine Outer() {
        steps.push_back("outer.begin");
        // Waits on the routine itself, not on a handle from StartCoroutine: Inner begins here, and
        // Outer goes on in the frame in which Inner ends.
        co_await Inner();
        steps.push_back("outer.end");
    }
    Routine Waiter(Coroutine other) {
        co_await other;
        steps.push_back("other done");
    }
    Routine EndOfFrame() {
        co_await WaitForEndOfFrame{};
        steps.push_back("end of frame " + std::to_string(Time::frameCount()));
    }
    Routine Until(bool* flag) {
        // The condition reads through the caller's pointer, so the flag must outlive the routine.
        co_await WaitUntil([flag] { return *flag; });
        steps.push_back("until");
    }
};

class RoutineTest : public test::EngineTest {
protected:
    Runner* runner = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        runner = GameObject::Create("runner")->AddComponent<Runner>();
    }
};

TEST_F(RoutineTest, RunsToFirstSuspensionAndStopsWithItsObject) {
    runner->StartCoroutine(runner->Ticking());
    EXPECT_EQ(runner->ticks, 1);
    // One tick from the start plus one for each of three frames gives 4.
    StepFrames(3);
    EXPECT_EQ(runner->ticks, 4);
    runner->gameObject()->SetActive(false);
    runner->gameObject()->SetActive(true);
    StepFrames(3);
    EXPECT_EQ(runner->ticks, 4) << "deactivation stops routines for good";
}

TEST_F(RoutineTest, ScaledWaitsFreezeAtTimeScaleZeroRealtimeDoNot) {
    Time::SetTimeScale(0);
    runner->StartCoroutine(runner->Seconds(0.1f));
    runner->StartCoroutine(runner->Realtime(0.1f));
    // With the scale at zero these frames add nothing to the scaled wait. It still has its full
    // 0.1 s to go when the scale returns to 1, and the seven frames below must cover that.
    StepFrames(12);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"real"}));
    Time::SetTimeScale(1);
    StepFrames(7);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(RoutineTest, NestedAwaitedAndEndOfFrameRoutines) {
    Coroutine outer = runner->StartCoroutine(runner->Outer());
    runner->StartCoroutine(runner->Waiter(outer));
    EXPECT_TRUE(outer.running());
    StepFrames(1);
    EXPECT_FALSE(outer.running());
    // The first frame ends Outer. Waiter gets a second one, so the test does not depend on which
    // of the two is resumed first.
    StepFrames(1);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"outer.begin", "inner.begin", "inner.end", "outer.end",
                                                       "other done"}));
    runner->steps.clear();
    const int frame = Time::frameCount();
    runner->StartCoroutine(runner->EndOfFrame());
    StepFrames(1);
    // The routine starts between frames, so its wait ends with the next one, whose count is one
    // above the number saved before.
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"end of frame " + std::to_string(frame + 1)}));
}

TEST_F(RoutineTest, StopCoroutineAndWaitUntil) {
    bool flag = false;
    Coroutine c = runner->StartCoroutine(runner->Until(&flag));
    StepFrames(2);
    EXPECT_TRUE(runner->steps.empty());
    flag = true;
    StepFrames(1);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"until"}));
    Coroutine ticking = runner->StartCoroutine(runner->Ticking());
    // Stopped before a frame passes, so only the tick made by the start itself remains.
    runner->StopCoroutine(ticking);
    StepFrames(2);
    EXPECT_EQ(runner->ticks, 1);
    EXPECT_FALSE(ticking.running());
}

}  // namespace
