/*
 * Drives Animator, the easing functions and the tween coroutine on a stepped engine clock and
 * checks the poses they reach. Make builds a panel with a Fader and an Animator, the animator
 * writes alpha and scale on that object, and StepFrames or StepSeconds moves time on. The tests
 * step at least one frame between setting a parameter and reading the state it leads to.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimTargets.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllers.h"
#include "engine/anim/Easing.h"
#include "engine/anim/Tween.h"
#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"

using engine::Animator;

namespace {

/// An alpha target and an event receiver, standing in for a canvas group.
class Fader : public engine::Component, public engine::IAnimAlpha, public engine::IAnimationEventReceiver {
public:
    // Starts at full, so a 0 read right after Make shows that the animator wrote the entry pose.
    float alpha = 1;
    std::vector<std::string> events;
    float animAlpha() const override { return alpha; }
    void SetAnimAlpha(float a) override { alpha = a; }
    void OnAnimationEvent(const std::string& f) override { events.push_back(f); }
};

class AnimatorTest : public test::EngineTest {
protected:
    // Adds the Fader before the controller is set, so the alpha target is already there when the
    // entry pose is applied. `fader` then points at the newest panel; a test with two panels must
    // keep the first pointer itself.
    Animator* Make(std::shared_ptr<const engine::AnimatorController> c) {
        auto* go = engine::GameObject::Create("Panel");
        fader = go->AddComponent<Fader>();
        auto* a = go->AddComponent<Animator>();
        a->SetController(std::move(c));
        return a;
    }
    Fader* fader = nullptr;
};

TEST_F(AnimatorTest, EasingsStartAtZeroAndEndAtOne) {
    using engine::Ease;
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                   Ease::InOutCubic, Ease::InBack, Ease::OutBack, Ease::OutBounce, Ease::OutElastic,
                   Ease::SmoothStep}) {
        EXPECT_NEAR(engine::Evaluate(e, 0), 0, 1e-5f);
        EXPECT_NEAR(engine::Evaluate(e, 1), 1, 1e-5f);
        EXPECT_NEAR(engine::Evaluate(e, 2), 1, 1e-5f) << "clamped";
    }
    // Clamping applies to the time passed in, not to the result, which may leave the range 0 to 1
    // on the way.
    EXPECT_GT(engine::Evaluate(Ease::OutBack, 0.7f), 1.0f) << "back overshoots";
}

TEST_F(AnimatorTest, VisibleStartsHiddenPlaysInAndOut) {
    auto* a = Make(engine::AnimatorControllers::Visible());
    EXPECT_EQ(a->currentStateName(), "Hidden");
    EXPECT_FLOAT_EQ(fader->alpha, 0) << "enabled at the end pose of the entry state";
    EXPECT_FLOAT_EQ(a->transform()->localScale().x, 0.92f);
    a->SetBool("visible", true);
    StepFrames(2);
    EXPECT_EQ(a->currentStateName(), "Visible");
    EXPECT_GT(fader->alpha, 0);
    EXPECT_LT(fader->alpha, 1);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(fader->alpha, 1);
    EXPECT_FLOAT_EQ(a->transform()->localScale().x, 1) << "a tween ends on its value exactly";
    // Hiding halfway into a show starts from where it is.
    a->SetBool("visible", false);
    StepFrames(1);
    a->SetBool("visible", true);
    // Hiding has lasted a single frame, so a show that resumes keeps alpha above 0.5, while one
    // that began again at 0 would still be low.
    StepFrames(1);
    const float mid = fader->alpha;
    EXPECT_GT(mid, 0.5f);
    a->SetBool("visible", false);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(fader->alpha, 0);
    // Deactivating resets the parameters.
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    EXPECT_FALSE(a->GetBool("visible"));
}

TEST_F(AnimatorTest, TriggersAreUsedUpAndExitTimeReturnsToRest) {
    auto* a = Make(engine::AnimatorControllers::Info());
    a->SetTrigger("info");
    StepFrames(1);
    EXPECT_EQ(a->currentStateName(), "Pop");
    EXPECT_FALSE(a->GetBool("info")) << "the transition used the trigger";
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(fader->alpha, 1);
    // No parameter is set here, so the way back to Idle comes from elapsed time alone, at most 2.5
    // seconds after the pop.
    StepSeconds(1.5f);
    EXPECT_EQ(a->currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(a->transform()->localScale().x, 0);
}

TEST_F(AnimatorTest, UnscaledAnimatorsRunWhileGameTimeIsStopped) {
    auto* scaled = Make(engine::AnimatorControllers::Visible());
    auto* scaledFader = fader;
    auto* unscaled = Make(engine::AnimatorControllers::Visible());
    unscaled->updateMode = Animator::UpdateMode::UnscaledTime;
    // Scaled time stands still from here, so 40 frames bring the unscaled panel to full alpha and
    // leave the other in its hidden pose.
    engine::Time::SetTimeScale(0);
    scaled->SetBool("visible", true);
    unscaled->SetBool("visible", true);
    StepFrames(40);
    EXPECT_FLOAT_EQ(fader->alpha, 1);
    EXPECT_FLOAT_EQ(scaledFader->alpha, 0);
    engine::Time::SetTimeScale(1);
}

TEST_F(AnimatorTest, EventsCallTheNamedFunctionOnceWhenPassed) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->parameters = {{"go", engine::AnimParameter::Type::Trigger, false}};
    engine::AnimState idle{"Idle", {}, {}, 0};
    // "Begin" sits at time 0, so it has to be raised on entry although no time has passed before
    // it.
    engine::AnimState run{"Run", {}, {{0.0f, "Begin"}, {0.1f, "Middle"}, {0.3f, "End"}}, 0};
    c->states = {idle, run};
    c->transitions = {{"Idle", "Run", {{"go", engine::AnimCondition::Mode::If}}, false}};
    c->entryState = "Idle";
    auto* a = Make(c);
    std::vector<std::string> raised;
    a->onAnimationEvent.AddListener(&raised, [&raised](std::string f) { raised.push_back(f); });
    a->SetTrigger("go");
    // One second runs well past the last event at 0.3, so a repeat on a later frame would make the
    // list longer than three.
    StepSeconds(1);
    EXPECT_EQ(fader->events, (std::vector<std::string>{"Begin", "Middle", "End"}));
    EXPECT_EQ(raised, fader->events);
}

class TweenHost : public engine::Component {
public:
    std::vector<float> seen;
    void Go() {
        StartCoroutine(
            engine::TweenCo(0.1f, engine::Ease::Linear, false, [this](float t) { seen.push_back(t); }));
    }
};

TEST_F(AnimatorTest, TweenRoutineEndsOnExactlyOne) {
    auto* h = engine::GameObject::Create("Host")->AddComponent<TweenHost>();
    h->Go();
    StepSeconds(0.3f);
    // Three values mean a start, an end and at least one step between, so the order check below
    // has something to compare.
    ASSERT_GE(h->seen.size(), 3u);
    EXPECT_FLOAT_EQ(h->seen.front(), 0);
    EXPECT_FLOAT_EQ(h->seen.back(), 1);
    EXPECT_TRUE(std::is_sorted(h->seen.begin(), h->seen.end()));
}

}  // namespace
