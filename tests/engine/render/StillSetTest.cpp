#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/StillSet.h"
#include "tests/support/EngineTest.h"

// When the still layer is redrawn, used or left off, without GL: frames are given by number.
namespace {

using Action = engine::StillSet::Action;
using engine::StillSet;

class StillSetTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
        mesh = engine::MeshBuilder::Sphere(0.2f, 8, 6);
        material = engine::Material::Create("Lit");
    }

    engine::MeshRenderer* Add(int n) {
        engine::MeshRenderer* last = nullptr;
        for (int i = 0; i < n; ++i) {
            auto* go = engine::GameObject::Create("Still");
            go->transform()->SetPosition({static_cast<float>(renderers().size()), 0, 0});
            last = go->AddComponent<engine::MeshRenderer>();
            last->SetMesh(mesh);
            last->SetSharedMaterial(material);
        }
        return last;
    }
    const std::vector<engine::Renderer*>& renderers() { return engine::RenderSystem::Get().renderers(); }
    Action Frame(std::uint64_t view = 1) {
        return lastAction = set.Update(*camera, renderers(), view, ++frame);
    }
    /// Runs frames until the answer is not `a`; returns the frames it took.
    int Until(Action a, std::uint64_t view = 1) {
        int n = 0;
        while (Frame(view) == a && n < 1000) ++n;
        return n;
    }
    int InLayer() {
        int n = 0;
        for (auto* r : renderers()) n += r->stillGeneration == set.generation() ? 1 : 0;
        return n;
    }

    engine::Camera* camera = nullptr;
    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<engine::Material> material;
    StillSet set;
    std::uint64_t frame = 100;
    Action lastAction = Action::Off;
};

TEST_F(StillSetTest, RenderersThatStandStillJoinTheLayerOnceAndAreThenCopied) {
    Add(20);
    // The first frame sees them; they must stand still a while before they join.
    EXPECT_EQ(Until(Action::Off), static_cast<int>(StillSet::kStillFrames));
    EXPECT_EQ(set.members(), 20);
    EXPECT_EQ(InLayer(), 20);
    EXPECT_EQ(Frame(), Action::Use);
    EXPECT_EQ(Frame(), Action::Use);
}

TEST_F(StillSetTest, AMemberThatChangesLeavesAndOnlyWhereItWasIsDrawnAgain) {
    auto* mover = Add(20);
    Until(Action::Off);
    const engine::Bounds was = mover->bounds();
    mover->transform()->SetPosition({0, 5, 0});
    EXPECT_EQ(Frame(), Action::Patch);
    ASSERT_EQ(set.dirty().size(), 1u);
    EXPECT_EQ(set.dirty()[0].box.center, was.center);
    EXPECT_EQ(set.members(), 19);
    EXPECT_NE(mover->stillGeneration, set.generation());
    EXPECT_EQ(Frame(), Action::Use);
    EXPECT_TRUE(set.dirty().empty());
    // Retinting is a change too; so is going away (the renderer system reports it).
    engine::MaterialPropertyBlock block;
    block.SetColor("_BaseColor", engine::Color(1, 0, 0, 1));
    renderers()[3]->SetPropertyBlock(block);
    EXPECT_EQ(Frame(), Action::Patch);
    EXPECT_EQ(set.members(), 18);
    set.Leave(*renderers()[5]);
    renderers()[5]->gameObject()->SetActive(false);
    EXPECT_EQ(Frame(), Action::Patch);
    EXPECT_EQ(set.dirty().size(), 1u);
    EXPECT_EQ(set.members(), 17);
    // One that vanishes unreported makes the whole layer be drawn again.
    renderers()[7]->gameObject()->SetActive(false);
    EXPECT_EQ(Frame(), Action::Redraw);
    EXPECT_EQ(set.members(), 16);
}

TEST_F(StillSetTest, NewStillRenderersJoinByAPatchOnceAFewGatherOrTimePasses) {
    Add(20);
    Until(Action::Off);
    const std::uint64_t generation = set.generation();
    // A few newcomers are drawn live; after a while they join, where they stand drawn again.
    Add(StillSet::kJoinGroup - 1);
    EXPECT_EQ(Until(Action::Use), static_cast<int>(StillSet::kJoinAfter) - 1);
    EXPECT_EQ(lastAction, Action::Patch);
    EXPECT_EQ(set.dirty().size(), static_cast<std::size_t>(StillSet::kJoinGroup - 1));
    EXPECT_EQ(set.members(), 20 + StillSet::kJoinGroup - 1);
    EXPECT_EQ(set.generation(), generation) << "the rest is not drawn again";
    EXPECT_EQ(Frame(), Action::Use);
    // A group is taken in as soon as it has stood still.
    Add(StillSet::kJoinGroup);
    EXPECT_EQ(Until(Action::Use), static_cast<int>(StillSet::kStillFrames));
    EXPECT_EQ(lastAction, Action::Patch);
    EXPECT_EQ(set.members(), 20 + 2 * StillSet::kJoinGroup - 1);
    EXPECT_EQ(InLayer(), set.members());
}

TEST_F(StillSetTest, OnlyCastersOfTheLightWaitOutsideTheKeptShadowFit) {
    Add(20);
    Until(Action::Off);
    // The kept fit holds a row along x; the light casts from every layer but one.
    const int quiet = engine::LayerMask::NameToLayer("Camera1Only");
    ASSERT_GE(quiet, 0);
    set.SetJoinRegion(glm::mat4(1.0f), engine::Bounds::FromMinMax({-1, -1, -1}, {40, 1, 1}),
                      ~(1u << static_cast<unsigned>(quiet)));
    auto* outside = Add(StillSet::kJoinGroup);
    outside->transform()->SetPosition({0, 5, 0});
    // Those within the fit, and one outside it that casts nothing by the light, join by a patch.
    outside->gameObject()->SetLayer(quiet);
    EXPECT_EQ(Until(Action::Use), static_cast<int>(StillSet::kStillFrames));
    EXPECT_EQ(lastAction, Action::Patch);
    EXPECT_EQ(set.members(), 20 + StillSet::kJoinGroup);
    // A caster outside it waits, drawn live, and is then taken in by drawing the whole layer again.
    auto* waiting = Add(1);
    waiting->transform()->SetPosition({0, 5, 0});
    EXPECT_EQ(Until(Action::Use), static_cast<int>(StillSet::kJoinAfter) - 1);
    EXPECT_EQ(lastAction, Action::Redraw);
    EXPECT_EQ(waiting->stillGeneration, set.generation());
    EXPECT_EQ(set.members(), 21 + StillSet::kJoinGroup);
}

TEST_F(StillSetTest, AMemberThatSettlesByASliverStaysInTheLayer) {
    auto* settler = Add(20);
    Until(Action::Off);
    const glm::vec3 p = settler->transform()->position();
    // The sphere is 0.4 across: a hundredth of a millimetre is a sliver, a centimetre is not.
    settler->transform()->SetPosition(p + glm::vec3(0, 1e-5f, 0));
    EXPECT_EQ(Frame(), Action::Use);
    settler->transform()->SetPosition(p + glm::vec3(0, 0.01f, 0));
    EXPECT_EQ(Frame(), Action::Patch);
    EXPECT_EQ(set.members(), 19);
}

TEST_F(StillSetTest, AMovingViewDrawsLiveUntilItStops) {
    Add(20);
    Until(Action::Off);
    for (std::uint64_t v = 2; v < 10; ++v) EXPECT_EQ(Frame(v), Action::Off);
    EXPECT_EQ(Frame(9), Action::Redraw);
    EXPECT_EQ(Frame(9), Action::Use);
}

TEST_F(StillSetTest, AFewStillRenderersAreNotWorthALayer) {
    Add(StillSet::kMinMembers - 1);
    EXPECT_EQ(Until(Action::Off), 1000);
}

}  // namespace
