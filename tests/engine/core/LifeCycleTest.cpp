/*
 * Checks when the engine calls a component's life-cycle methods, and how destruction, activation,
 * templates, transforms and scene loads behave around them. Recorder components append their tag
 * and the method's name to the fixture's log, which they reach through the global journal pointer.
 * A test changes some objects, steps whole frames and compares the log with the exact sequence it
 * expects. Clearing the log between phases keeps calls made during construction out of the next
 * comparison.
 */
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Global because AddComponent creates the components without passing them anything. It is null
// until SetUp points it at the log of the current test, so no Recorder may be created before that.
std::vector<std::string>* journal = nullptr;

class Recorder : public Component {
public:
    // On an active object Awake and OnEnable run inside AddComponent, so they are logged under "r"
    // even if the caller sets a tag on the returned component. Only a component whose life cycle
    // is held back, as in a template's builder, logs them under its own tag.
    std::string tag = "r";
    void Awake() override { journal->push_back(tag + ".Awake"); }
    void OnEnable() override { journal->push_back(tag + ".OnEnable"); }
    void Start() override { journal->push_back(tag + ".Start"); }
    void FixedUpdate() override { journal->push_back(tag + ".FixedUpdate"); }
    void Update() override { journal->push_back(tag + ".Update"); }
    void LateUpdate() override { journal->push_back(tag + ".LateUpdate"); }
    void OnDisable() override { journal->push_back(tag + ".OnDisable"); }
    void OnDestroy() override { journal->push_back(tag + ".OnDestroy"); }
};

class LifeCycleTest : public test::EngineTest {
protected:
    // This override replaces the base set-up, so it has to call it explicitly.
    void SetUp() override {
        EngineTest::SetUp();
        journal = &log;
    }
    std::vector<std::string> log;
};

TEST_F(LifeCycleTest, RunsInOrderThroughAFrameAndDestruction) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    log.clear();
    // One frame adds about 0.0167 s, less than a fixed step; two add 0.0333 s, enough for one step
    // of 0.02 s.
    StepFrames(2);  // 1/60 s frames with a 0.02 s fixed step: the second frame has a fixed step
    // Start waits for the first frame and runs once, and FixedUpdate comes before Update within a
    // frame.
    EXPECT_EQ(log, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate", "r.FixedUpdate",
                                             "r.Update", "r.LateUpdate"}));
    log.clear();
    Destroy(go);
    EXPECT_TRUE(log.empty()) << "Destroy takes effect at the end of the frame";
    StepFrames(1);
    // The object still gets its updates in the frame that destroys it, so only the last two
    // entries are compared. The size check keeps log.size() - 2 from wrapping around.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "r.OnDisable");
    EXPECT_EQ(log.back(), "r.OnDestroy");
}

TEST_F(LifeCycleTest, InactiveObjectWaitsForActivationAndDisabledComponentSkipsUpdates) {
    auto* go = GameObject::Create("a");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    StepFrames(1);
    EXPECT_TRUE(log.empty());
    go->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    log.clear();
    // Disabled before its first frame, the component has not had Start yet; that call is put off
    // until it is enabled again, while Awake is not repeated.
    r->SetEnabled(false);
    StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"r.OnDisable"}));
    log.clear();
    r->SetEnabled(true);
    StepFrames(1);
    // Fixed steps depend on the time gathered so far: after three frames, 0.05 s, a second one has
    // come due. It is dropped because this test is not about it.
    std::erase(log, "r.FixedUpdate");
    EXPECT_EQ(log, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

// Each pass calls only what overrides it, in the order the components came, frame after
// frame; one destroyed by an earlier one's Update is not called again.
TEST_F(LifeCycleTest, EachPassCallsWhatOverridesItInOrderAndNotTheDestroyed) {
    struct LateOnly : Component {
        void LateUpdate() override { journal->push_back("late.LateUpdate"); }
    };
    struct Killer : Component {
        // A Ref turns empty once its object is destroyed, so the test in Update is safe to repeat
        // in later frames.
        Ref<GameObject> victim;
        void Update() override {
            journal->push_back("killer.Update");
            // DestroyImmediate acts within the call, unlike Destroy, which waits for the end of
            // the frame; that is what removes the victim in the middle of a pass.
            if (victim && Time::frameCount() == 3) DestroyImmediate(victim.get());
        }
    };
    // The order of creation is the point: the killer stands between a and b, so in frame 3 a has
    // already been updated and b has not.
    auto* a = GameObject::Create("a");
    a->AddComponent<Recorder>()->tag = "a";
    a->AddComponent<LateOnly>();
    auto* killer = GameObject::Create("k")->AddComponent<Killer>();
    auto* b = GameObject::Create("b");
    b->AddComponent<Recorder>()->tag = "b";
    killer->victim = b;
    StepFrames(1);  // frame 1: the starts
    log.clear();
    StepFrames(3);
    std::erase_if(log, [](const std::string& e) { return e.ends_with(".FixedUpdate"); });
    // A full frame, as expected in frame 2. The killer has no LateUpdate and LateOnly no Update,
    // so each is missing from the other pass.
    const std::vector<std::string> both = {"a.Update",     "killer.Update",   "b.Update",
                                           "a.LateUpdate", "late.LateUpdate", "b.LateUpdate"};
    std::vector<std::string> want = both;
    // Frame 3: b goes in the killer's Update, before its own turn.
    want.insert(want.end(), {"a.Update", "killer.Update", "b.OnDisable", "b.OnDestroy", "a.LateUpdate",
                             "late.LateUpdate"});
    // Frame 4 runs without b, and the order of the others is unchanged.
    want.insert(want.end(), {"a.Update", "killer.Update", "a.LateUpdate", "late.LateUpdate"});
    EXPECT_EQ(log, want);
}

TEST_F(LifeCycleTest, ChildFollowsParentActivation) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", parent->transform());
    child->AddComponent<Recorder>()->tag = "c";
    log.clear();
    // The change reaches the child at once, without a frame step. The child keeps its own active
    // flag; only its state in the hierarchy turns false.
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(LifeCycleTest, RefIsEmptyAfterDestroyTakesEffect) {
    auto* go = GameObject::Create("a");
    Ref<GameObject> ref(go);
    Ref<Recorder> comp(go->AddComponent<Recorder>());
    Ref<Transform> child(GameObject::Create("child", go->transform())->transform());
    // Destroying the object also takes its components and children, but not before the end of the
    // frame, so the Ref still holds right after the call.
    Destroy(go);
    EXPECT_TRUE(ref);
    StepFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    EXPECT_FALSE(child);
    EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(LifeCycleTest, TemplateBuildsWholeHierarchyBeforeLifeCycleAndPrototypeNeverRuns) {
    Template tmpl("Thing", [](GameObject& root) {
        root.AddComponent<Recorder>()->tag = "root";
        auto* kid = GameObject::Create("Kid", root.transform());
        kid->AddComponent<Recorder>()->tag = "kid";
        journal->push_back("built");
    });
    // Asking for the prototype runs the builder but no life-cycle method, so "built" is the only
    // entry.
    GameObject& proto = tmpl.Prototype();
    EXPECT_EQ(log, (std::vector<std::string>{"built"}));
    EXPECT_TRUE(proto.isPrototype());
    EXPECT_NE(proto.GetComponentInChildren<Recorder>(), nullptr) << "fields of a prototype can be read";
    log.clear();
    // The builder runs again for the copy, and only then does the life cycle start, parent before
    // child. The tags are set by that time, so even Awake shows them. The quaternion is the
    // identity, as glm takes w first.
    GameObject* a = Instantiate(tmpl, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(a->name(), "Thing");
    EXPECT_EQ(a->transform()->position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(
        log, (std::vector<std::string>{"built", "root.Awake", "root.OnEnable", "kid.Awake", "kid.OnEnable"}));
    // The prototype is kept: a later call returns the same object.
    EXPECT_EQ(&tmpl.Prototype(), &proto);
}

TEST_F(LifeCycleTest, TransformHierarchyIsLeftHandedWithDegrees) {
    auto* parent = GameObject::Create("p");
    parent->transform()->SetLocalPosition({1, 0, 0});
    parent->transform()->SetLocalEulerAngles({0, 90, 0});
    auto* child = GameObject::Create("c", parent->transform());
    child->transform()->SetLocalPosition({0, 0, 1});
    // The parent's turn carries the child's (0, 0, 1) to (1, 0, 0), and the parent's position adds
    // 1, giving (2, 0, 0).
    const glm::vec3 p = child->transform()->position();
    EXPECT_NEAR(p.x, 2, 1e-5);  // +90 about y turns +z to +x
    EXPECT_NEAR(p.z, 0, 1e-5);
    const auto v = child->transform()->version();
    parent->transform()->SetLocalPosition({0, 0, 0});
    EXPECT_NE(child->transform()->version(), v) << "moving a parent changes the child's version";
    auto* grand = GameObject::Create("g", child->transform());
    EXPECT_EQ(parent->transform()->Find("c/g"), grand->transform());
    EXPECT_EQ(parent->transform()->Find("c/x"), nullptr);
    // With the parent now at the origin, child and grandchild are both at x = 1. Passing true
    // keeps that world position on detaching; keeping the local one instead would give 0.
    grand->transform()->SetParent(nullptr, true);
    EXPECT_NEAR(grand->transform()->position().x, 1, 1e-5);
}

TEST_F(LifeCycleTest, SceneLoadReplacesObjectsAndKeepsSurvivors) {
    SceneManager::Register(0, "zero", [](Scene&) { GameObject::Create("fromZero"); });
    SceneManager::Register(1, "one", [](Scene&) { GameObject::Create("fromOne"); });
    ASSERT_TRUE(SceneManager::LoadSceneNow(0));
    auto* keeper = GameObject::Create("keeper");
    DontDestroyOnLoad(keeper);
    // The load is only requested here; the scenes are swapped during the next frame, so isDone is
    // still false until a frame has been stepped.
    auto op = SceneManager::LoadSceneAsync(1);
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone);
    StepFrames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_EQ(GameObject::Find("fromZero"), nullptr);
    EXPECT_NE(GameObject::Find("fromOne"), nullptr);
    // The same pointer must come back: the survivor is carried over, not built again.
    EXPECT_EQ(GameObject::Find("keeper"), keeper);
    EXPECT_EQ(SceneManager::LoadSceneAsync(7), nullptr) << "unknown scenes are refused";
}

}  // namespace
