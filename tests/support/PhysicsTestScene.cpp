/*
 * Assembles pouring scenes from the game's own templates and measures where the candies end up.
 * Each template made here is stored in the scene helper, and the objects instantiated from it
 * point back at it, so the engine must be gone before that storage is. Counting goes through one
 * walk of the active scene's object tree, which the candy queries filter by activity or by the
 * shape of a jar.
 */
#include "tests/support/PhysicsTestScene.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRegistry.h"
#include "engine/core/Transform.h"
#include "game/content/BottleTemplate.h"
#include "game/content/ItemTemplates.h"
#include "game/content/PhysicsShapes.h"
#include "game/core/Tags.h"
#include "game/gameplay/BottleController.h"
#include "game/gameplay/Candy.h"
#include "game/gameplay/CandySpawner.h"
#include "game/gameplay/JarController.h"
#include "game/gameplay/JarDefinition.h"
#include "game/gameplay/MeshColor.h"

namespace test {

void PourTest::SetUp() {
    PhysicsTest::SetUp();
    game::ILevelContext::Set(&context);
}

void PourTest::TearDown() {
    // Left to the destructors the order would be wrong: bases are destroyed in reverse, so
    // PourScene and its templates would go before the engine held by the other base.
    PhysicsTest::TearDown();  // the engine goes before the templates its objects point at
}

game::CandyKind PourScene::Kind(const char* title, float size) {
    game::CandyKind k;
    k.title = title;
    k.size = size;
    return k;
}

game::JarModel PourScene::StraightJar(const char* title, float radius, float height, int capacity) {
    game::JarModel j;
    j.title = title;
    // Points are radius and height from the centre of the base outwards and up. A radius of 0.5
    // gives a flat base to 0.44, a slanted edge to 0.5 at height 0.06, then a vertical wall. The
    // radius must exceed 0.06 and so must the height.
    j.profile = {{0, 0}, {radius - 0.06f, 0}, {radius, 0.06f}, {radius, height}};
    j.candiesTotal = capacity;
    j.meshHeight = height;
    j.lidAnchor = {0, height, 0};
    return j;
}

const engine::Template* PourScene::CandyTemplate(const game::CandyKind& kind) {
    templates_.push_back(game::ItemTemplates::MakeCandy(kind));
    // The vector owns the template through a unique_ptr, so the returned pointer stays valid when
    // later calls make the vector grow.
    return templates_.back().get();
}

const engine::Template* PourScene::JarTemplate(const game::JarModel& jar) {
    templates_.push_back(game::ItemTemplates::MakeJar(jar));
    return templates_.back().get();
}

const engine::Template* PourScene::LidTemplate(const char* title) {
    game::LidModel lid;
    lid.title = title;
    templates_.push_back(game::ItemTemplates::MakeLid(lid));
    return templates_.back().get();
}

game::BottleController* PourScene::MakeBottle(const glm::vec3& position, int jarIndex) {
    templates_.push_back(std::make_unique<engine::Template>(
        "Bottle", [](engine::GameObject& root) { game::BottleTemplate::Build(root); }));
    // The quaternion is given w first, so this is no rotation.
    engine::GameObject* root = engine::Instantiate(*templates_.back(), position, glm::quat(1, 0, 0, 0));
    auto* bottle = root->GetComponent<game::BottleController>();
    bottle->ShowJarModel(jarIndex);
    return bottle;
}

game::JarController* PourScene::MakeDispenser(const glm::vec3& position,
                                              std::vector<const engine::Template*> kinds) {
    templates_.push_back(game::ItemTemplates::MakeDispenser());
    engine::GameObject* go = engine::Instantiate(*templates_.back(), position, glm::quat(1, 0, 0, 0));
    auto* jar = go->GetComponent<game::JarController>();
    std::vector<int> ids;
    // Ids are numbered from the size of the list before it is moved into the spawner; three kinds
    // get 0, 1 and 2.
    for (int i = 0; i < static_cast<int>(kinds.size()); ++i) ids.push_back(i);
    jar->candySpawner->Init(std::move(kinds), std::move(ids));
    // It waits above its place until its entry animation brings it down.
    jar->startIntro();
    // This steps the whole engine, so anything already in the scene also moves for that second.
    engine::Engine::Current().StepSeconds(1.0f);
    return jar;
}

std::vector<engine::GameObject*> PourScene::Walk(bool activeOnly) const {
    std::vector<engine::GameObject*> out;
    auto& scene = engine::Engine::Current().Get<engine::SceneRegistry>().Active();
    // Depth-first walk with an explicit stack. Children are pushed for inactive objects too, which
    // lets the caller that wants inactive candies find them.
    std::vector<engine::GameObject*> stack;
    for (auto& r : scene.roots()) stack.push_back(r.get());
    while (!stack.empty()) {
        engine::GameObject* g = stack.back();
        stack.pop_back();
        // Skipping before the children are pushed leaves out the whole subtree.
        if (g->CompareTag(game::Tags::Dispencer)) continue;  // the decorative stacks
        if (g->CompareTag(game::Tags::Candy) && (!activeOnly || g->activeInHierarchy())) out.push_back(g);
        for (auto& c : g->children()) stack.push_back(c.get());
    }
    // The stack yields siblings in reverse, so sorting by instance id gives a stable order that
    // does not depend on the hierarchy.
    std::sort(out.begin(), out.end(),
              [](auto* a, auto* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return out;
}

std::vector<engine::GameObject*> PourScene::Candies() const {
    return Walk(true);
}

int PourScene::CandiesMade() const {
    return static_cast<int>(Walk(false).size());
}

std::vector<glm::vec3> PourScene::Column(int count, float radius, float spacing, float bottom) {
    std::vector<glm::vec3> out;
    // Grid steps that fit on each side of the axis. Radius 0.5 with spacing 0.2 gives 2, a 5 by 5
    // grid whose four corners lie about 0.57 out and are dropped, leaving 21 per layer; 50 candies
    // then fill layers of 21, 21 and 8. Spacing must be above zero.
    const int across = static_cast<int>(radius / spacing);
    for (int layer = 0; static_cast<int>(out.size()) < count; ++layer) {
        for (int x = -across; x <= across; ++x)
            for (int z = -across; z <= across; ++z) {
                const glm::vec2 p(x * spacing, z * spacing);
                if (glm::length(p) > radius || static_cast<int>(out.size()) >= count) continue;
                out.emplace_back(p.x, bottom + layer * spacing, p.y);
            }
    }
    return out;
}

int PourScene::CandiesInside(const game::JarModel& jar, const glm::vec3& base) const {
    const auto inner = game::PhysicsShapes::InnerProfile(jar);
    int n = 0;
    for (auto* c : Candies()) {
        // Only the base position is subtracted, so the jar is taken to stand upright. A candy is
        // judged by its centre, not its outer edge.
        const glm::vec3 p = c->transform()->position() - base;
        if (p.y < inner.front().height - 0.05f || p.y > inner.back().height) continue;
        // Inner radius at this height, by linear interpolation along the profile.
        float r = 0;
        for (std::size_t i = 0; i + 1 < inner.size(); ++i) {
            if (p.y < inner[i].height || p.y > inner[i + 1].height) continue;
            const float span = inner[i + 1].height - inner[i].height;
            // Between radius 0.4 at height 0 and 0.5 at height 0.1, a candy at 0.05 gets t = 0.5
            // and radius 0.45. A flat segment has no span to divide by, so it takes its end
            // point's radius.
            const float t = span > 0 ? (p.y - inner[i].height) / span : 1.0f;
            // A height on a shared profile point matches both neighbouring segments, and the wider
            // radius wins.
            r = std::max(r, inner[i].radius + (inner[i + 1].radius - inner[i].radius) * t);
        }
        if (glm::length(glm::vec2(p.x, p.z)) <= r + 0.02f) ++n;
    }
    return n;
}

}  // namespace test
