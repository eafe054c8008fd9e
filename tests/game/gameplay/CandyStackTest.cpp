/*
 * Builds the same three-row stack on four half-scale dispensers that differ in yaw, and expects
 * the same number of children on each.
 */
#include "engine/core/Quaternion.h"
#include "engine/core/Template.h"
#include "game/gameplay/Candy.h"
#include "game/gameplay/CandySpawner.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using game::CandySpawner;

namespace {

class CandyStackTest : public test::EngineTest {};

// Dispensers stand turned on the ring; their stacks must not shrink or vanish with the turn.
TEST_F(CandyStackTest, StackDoesNotDependOnWhichWayTheDispenserFaces) {
    // Init receives the address of this local template, so it is declared ahead of the spawners
    // that use it.
    Template candy("Sweet", [](GameObject& root) { root.AddComponent<game::Candy>(); });
    int counts[4] = {};
    const float yaws[4] = {0, 45, -60, -120};
    for (int i = 0; i < 4; ++i) {
        auto* go = GameObject::Create("dispenser");
        go->transform()->SetRotation(Quaternion::Euler(0, yaws[i], 0));
        go->transform()->SetLocalScale(glm::vec3(0.5f));
        auto* spawner = go->AddComponent<CandySpawner>();
        spawner->rows = 3;
        spawner->Init({&candy}, {0});
        spawner->Spawn(Color(1), false);
        counts[i] = static_cast<int>(go->children().size());
    }
    // The unturned dispenser is the reference; requiring it to be non-empty keeps four empty
    // stacks from passing as equal.
    EXPECT_GT(counts[0], 0);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(counts[i], counts[0]) << "yaw " << yaws[i];
}

}  // namespace
