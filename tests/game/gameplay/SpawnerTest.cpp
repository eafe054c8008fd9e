/*
 * Exercises a spawner that fills a list with copies of a template. The fixture gives each test a
 * fresh spawner whose prefab builds objects carrying a counting component, so a test can tell when
 * a copy was handed over and when it woke. Init replaces the whole list, Spawn adds to it, and
 * Count and Get read it back.
 */
#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/gameplay/Spawner.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using namespace game;

namespace {

// Counting Awake calls tells a copy that is still inactive from one that has started. The -1 makes
// a copy whose callback never ran stand out.
struct Row : Component {
    int awakes = 0;
    int value = -1;
    void Awake() override { ++awakes; }
};

class SpawnerTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* go = GameObject::Create("List");
        spawner = go->AddComponent<Spawner>();
        spawner->prefab = &rowTemplate;
    }
    // SetUp hands the spawner the address of this member, so it must live as long as the spawner
    // uses it.
    Template rowTemplate{"Row", [](GameObject& root) { root.AddComponent<Row>(); }};
    Spawner* spawner = nullptr;
};

TEST_F(SpawnerTest, InitMakesOneCopyPerItemAndHandsItOverBeforeItStarts) {
    const std::vector<std::string> items{"a", "b", "c"};
    std::vector<int> indices;
    spawner->Init<Row, std::string>(items, [&](Row* row, const std::string&, int i) {
        indices.push_back(i);
        // The copy is still inactive and unwoken here, so whatever the callback writes is in place
        // before Awake runs.
        EXPECT_FALSE(row->gameObject()->activeSelf());
        EXPECT_EQ(row->awakes, 0);
        row->value = i * 10;
    });
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(spawner->Count(), 3);
    EXPECT_EQ(spawner->Get<Row>(2)->value, 20);
    EXPECT_EQ(spawner->Get<Row>(1)->awakes, 1);
    EXPECT_EQ(spawner->Get<Row>(0)->transform()->parent(), spawner->transform());

    // A Ref turns false once its object is destroyed, which a raw pointer could not show.
    std::vector<Ref<GameObject>> first;
    spawner->ForEach<Row>([&](Row* row, int) { first.emplace_back(row->gameObject()); });
    spawner->Init<Row>(2, [](Row* row, int i) { row->value = 100 + i; });
    StepFrames(1);
    for (auto& old : first) EXPECT_FALSE(old) << "the second Init destroyed the first copies";
    ASSERT_EQ(spawner->Count(), 2);
    EXPECT_EQ(spawner->Get<Row>(1)->value, 101);
    // An index past the end gives null instead of failing.
    EXPECT_EQ(spawner->Get<Row>(5), nullptr);
}

TEST_F(SpawnerTest, SpawnActivatesAsAskedAndClearWithoutAListDoesNothing) {
    spawner->Clear();
    EXPECT_FALSE(spawner->spawned.has_value());
    GameObject* hidden = spawner->Spawn(false);
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_TRUE(spawner->Spawn(true)->activeSelf());
    Row* typed = spawner->Spawn<Row>([](Row* r) { r->value = 7; });
    EXPECT_EQ(typed->value, 7);
    EXPECT_EQ(spawner->Count(), 3);
}

TEST_F(SpawnerTest, SampleObjectIsHiddenWhenEnabled) {
    auto* list = GameObject::Create("Other");
    // Kept inactive until prefabObject is assigned, because enabling the spawner is what hides the
    // sample.
    list->SetActive(false);
    auto* sample = GameObject::Create("Sample", list->transform());
    auto* s = list->AddComponent<Spawner>();
    s->prefabObject = sample;
    list->SetActive(true);
    EXPECT_FALSE(sample->activeSelf());
}

}  // namespace
