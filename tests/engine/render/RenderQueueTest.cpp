/*
 * Checks what a camera would draw, how it is grouped into batches and in which order, by looking
 * at the queue's lists instead of at pixels. The fixture places a camera, Make adds renderers to
 * the scene and Build fills the queue from all registered renderers. The queue lives for the whole
 * test, so a second Build refills the lists that earlier references point to, while instance data
 * already written can be reused.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/EngineTest.h"

// The queue without GL: what a camera would draw, in which batches and in which order.
namespace {

using engine::Color;
using engine::Material;
using engine::MeshBuilder;
using engine::RenderBatch;

class RenderQueueTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto& s = engine::Screen::state();
        s.width = 320;
        s.height = 480;
        s.graphicsAvailable = false;  // nothing here needs GL
        auto* go = engine::GameObject::Create("Camera");
        // Looking along +z, a larger world z is farther away: z 5 is 15 units from the camera, z
        // -5 only 5.
        go->transform()->SetPosition({0, 0, -10});
        go->transform()->LookAt({0, 0, 0});
        camera = go->AddComponent<engine::Camera>();
    }

    engine::MeshRenderer* Make(std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<Material> material,
                               const glm::vec3& position, Color color = Color(1, 1, 1, 1)) {
        auto* go = engine::GameObject::Create("Renderer");
        go->transform()->SetPosition(position);
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->SetMesh(std::move(mesh));
        r->SetSharedMaterial(std::move(material));
        engine::MaterialPropertyBlock block;
        block.SetColor("_BaseColor", color);
        r->SetPropertyBlock(block);
        return r;
    }

    const engine::RenderQueue& Build() {
        queue.Build(*camera, engine::RenderSystem::Get().renderers());
        return queue;
    }

    // Counts renderers whatever way they were split into batches, so a test can ask what was
    // gathered apart from how it was grouped.
    static std::size_t Members(const std::vector<RenderBatch*>& list) {
        std::size_t n = 0;
        for (const RenderBatch* b : list) n += b->members.size();
        return n;
    }

    engine::Camera* camera = nullptr;
    engine::RenderQueue queue;
};

TEST_F(RenderQueueTest, RenderersSharingMeshMaterialAndLayerFormOneBatchWhateverTheirTint) {
    auto sphere = MeshBuilder::Sphere(0.3f, 12, 8);
    auto box = MeshBuilder::Box({0.5f, 0.5f, 0.5f});
    auto lit = Material::Create("Lit");
    for (int i = 0; i < 6; ++i)
        Make(sphere, lit, {i * 0.5f, 0, 0}, i % 2 ? Color(1, 0, 0, 1) : Color(0, 0, 1, 1));
    // A tinted copy of the material still shares the draw; another mesh does not.
    auto copy = std::make_shared<Material>(*lit);
    copy->SetColor("_BaseColor", Color(0, 1, 0, 1));
    Make(sphere, copy, {0, 1, 0});
    Make(box, lit, {0, -1, 0});
    const auto& q = Build();
    ASSERT_EQ(q.opaque().size(), 2u);
    EXPECT_TRUE(q.transparent().empty());
    const auto it = std::find_if(q.opaque().begin(), q.opaque().end(),
                                 [&](const RenderBatch* b) { return b->key.mesh == sphere.get(); });
    ASSERT_NE(it, q.opaque().end());
    EXPECT_EQ((*it)->members.size(), 7u);

    // Another layer is another batch.
    auto* other = Make(sphere, lit, {0, 2, 0});
    other->gameObject()->SetLayer(engine::LayerMask::NameToLayer("Camera1Only"));
    EXPECT_EQ(Build().opaque().size(), 3u);
}

TEST_F(RenderQueueTest, OnlyWhatTheCameraCanSeeIsGathered) {
    auto mesh = MeshBuilder::Sphere(0.3f, 12, 8);
    auto lit = Material::Create("Lit");
    Make(mesh, lit, {0, 0, 0});
    Make(mesh, lit, {1, 0, 0})->gameObject()->SetActive(false);
    Make(mesh, lit, {2, 0, 0})->SetEnabled(false);
    Make(std::make_shared<engine::Mesh>(), lit, {3, 0, 0});  // nothing to draw
    Make(mesh, nullptr, {4, 0, 0});
    auto* hidden = Make(mesh, lit, {5, 0, 0});
    const int layer = engine::LayerMask::NameToLayer("Camera1Only");
    hidden->gameObject()->SetLayer(layer);
    camera->cullingMask = ~engine::LayerMask::GetMask({"Camera1Only"});
    // Of the six renderers, five drop out here: inactive, disabled, empty mesh, no material and
    // masked layer.
    EXPECT_EQ(Members(Build().opaque()), 1u);
    // Setting all layer bits brings back the masked one; the other four stay out whatever the
    // mask.
    camera->cullingMask = ~0;
    EXPECT_EQ(Members(Build().opaque()), 2u);
}

TEST_F(RenderQueueTest, OpaqueGoesFrontToBackAndTransparentBackToFrontInRuns) {
    auto lit = Material::Create("Lit");
    auto unlit = Material::Create("Unlit");
    auto far = MeshBuilder::Box({1, 1, 1}), near = MeshBuilder::Sphere(0.5f, 12, 8);
    // The far box is made first, so creation order alone would give the wrong result.
    Make(far, lit, {0, 0, 5});
    Make(near, lit, {0, 0, -5});
    // Four see-through quads: the two farthest share a key and become one run; the nearest
    // shares it too but another quad comes between.
    auto quad = MeshBuilder::Quad(1, 1), quad2 = MeshBuilder::Quad(2, 2);
    Make(quad, unlit, {0, 0, 1}, Color(1, 0, 0, 0.5f));
    Make(quad2, unlit, {0, 0, 3}, Color(1, 0, 0, 0.5f));
    Make(quad2, unlit, {0, 0, 4}, Color(0, 1, 0, 0.5f));
    Make(quad2, unlit, {0, 0, -1}, Color(1, 0, 0, 0.5f));
    const auto& q = Build();
    ASSERT_EQ(q.opaque().size(), 2u);
    EXPECT_EQ(q.opaque()[0]->key.mesh, near.get());
    EXPECT_EQ(q.opaque()[1]->key.mesh, far.get());
    // From the back: z 4 and 3 share quad2, z 1 is the other quad, z -1 is quad2 again. Joining
    // all three quad2 into one batch would draw the nearest before the quad behind it.
    ASSERT_EQ(q.transparent().size(), 3u);
    EXPECT_EQ(q.transparent()[0]->key.mesh, quad2.get());
    EXPECT_EQ(q.transparent()[0]->members.size(), 2u);
    EXPECT_EQ(q.transparent()[1]->key.mesh, quad.get());
    EXPECT_EQ(q.transparent()[2]->key.mesh, quad2.get());
    for (const RenderBatch* b : q.transparent()) EXPECT_TRUE(b->transparent);
    // An opaque material made see-through by a block's alpha never casts a shadow.
    EXPECT_EQ(Members(q.ShadowCasters(~0u)), 2u);
}

TEST_F(RenderQueueTest, MembersOfALargeBatchAreSortedFrontToBack) {
    auto mesh = MeshBuilder::Sphere(0.1f, 8, 6);
    auto lit = Material::Create("Lit");
    // 7 and 20 share no factor, so i * 7 % 20 gives each depth from 0 to 19 once, out of order: 0,
    // 7, 14, 1, 8 and so on.
    for (int i = 0; i < 20; ++i) Make(mesh, lit, {0, 0, static_cast<float>((i * 7) % 20)});
    const auto& q = Build();
    ASSERT_EQ(q.opaque().size(), 1u);
    const auto& m = q.opaque()[0]->members;
    for (std::size_t k = 1; k < m.size(); ++k)
        EXPECT_LE(m[k - 1].renderer->transform()->position().z, m[k].renderer->transform()->position().z);
}

TEST_F(RenderQueueTest, ABatchDrawsTheDetailItsLargestMemberNeedsAndCastsWithTheCoarsest) {
    auto fine = MeshBuilder::Sphere(0.3f, 24, 16), mid = MeshBuilder::Sphere(0.3f, 12, 8),
         coarse = MeshBuilder::Sphere(0.3f, 6, 4);
    auto lit = Material::Create("Lit");
    auto make = [&](const glm::vec3& p) {
        auto* r = Make(fine, lit, p);
        // Each level goes with a size in pixels: below 40 the middle mesh will do, below 12 the
        // coarse one.
        r->SetLods({{mid, 40}, {coarse, 12}});
        return r;
    };
    // 0.6 wide at 10 units: about 25 px at 480 px and 60 degrees: the middle level.
    make({0, 0, 0});
    // At 40 units it is only about 6 px and would do with the coarse mesh alone, but the batch
    // draws one mesh for all and follows the larger member.
    make({1, 0, 30});
    auto* q = &Build();
    ASSERT_EQ(q->opaque().size(), 1u);
    EXPECT_EQ(q->opaque()[0]->mesh, mid.get());
    EXPECT_EQ(q->opaque()[0]->shadowMesh, coarse.get());
    // A member close to the camera raises the whole batch to full detail.
    make({0, 0, -9});
    // From 1 unit away the sphere is about 250 px high, well above 40.
    q = &Build();
    EXPECT_EQ(q->opaque()[0]->mesh, fine.get());
    EXPECT_EQ(q->opaque()[0]->members.size(), 3u);
}

TEST_F(RenderQueueTest, OnlyMembersThatChangedAreWrittenAgain) {
    auto mesh = MeshBuilder::Sphere(0.3f, 12, 8);
    auto lit = Material::Create("Lit");
    std::vector<engine::MeshRenderer*> rs;
    for (int i = 0; i < 5; ++i) rs.push_back(Make(mesh, lit, {i * 0.1f, 0, 0}));
    RenderBatch* b = Build().opaque()[0];
    // Nothing has been written yet, so all five members are dirty; the next call finds no change
    // and leaves the range empty.
    engine::RenderQueue::PrepareInstances(*b);
    EXPECT_EQ(b->dirtyEnd - b->dirtyBegin, 5u);
    engine::RenderQueue::PrepareInstances(*b);
    EXPECT_EQ(b->dirtyEnd, b->dirtyBegin);

    // Moving one and tinting another marks the range between them.
    const auto index = [&](engine::Renderer* r) {
        const auto& m = b->members;
        return static_cast<std::size_t>(
            std::find_if(m.begin(), m.end(), [&](const auto& s) { return s.renderer == r; }) - m.begin());
    };
    rs[1]->transform()->SetPosition({0.1f, 0.5f, 0});
    engine::MaterialPropertyBlock block;
    block.SetColor("_BaseColor", Color(0, 1, 0, 1));
    rs[3]->SetPropertyBlock(block);
    b = Build().opaque()[0];
    engine::RenderQueue::PrepareInstances(*b);
    // One range covers both changes: with places 1 and 3 it runs from 1 up to but not including 4,
    // so the unchanged member at 2 lies inside it too.
    EXPECT_EQ(b->dirtyBegin, std::min(index(rs[1]), index(rs[3])));
    EXPECT_EQ(b->dirtyEnd, std::max(index(rs[1]), index(rs[3])) + 1);
    // The data holds the new position (row 1, column 3 of the matrix) and colour.
    const float* moved = &b->data[index(rs[1]) * engine::RenderQueue::kInstanceFloats];
    // Rows hold four floats each, so row 1, column 3 is 1 * 4 + 3 = 7, the y that moved from 0 to
    // 0.5.
    EXPECT_FLOAT_EQ(moved[7], 0.5f);
    const float* tinted = &b->data[index(rs[3]) * engine::RenderQueue::kInstanceFloats];
    // Three rows take floats 0 to 11, and the colour follows from 12: red 0, green 1.
    EXPECT_FLOAT_EQ(tinted[12], 0.0f);
    EXPECT_FLOAT_EQ(tinted[13], 1.0f);
}

TEST_F(RenderQueueTest, ShadowCastersFollowTheLightsMaskAndTheRenderersFlag) {
    auto mesh = MeshBuilder::Sphere(0.3f, 12, 8), box = MeshBuilder::Box({1, 1, 1});
    auto lit = Material::Create("Lit");
    Make(mesh, lit, {0, 0, 0});
    Make(box, lit, {1, 0, 0})->castShadows = false;
    auto* behindGlass = Make(mesh, lit, {2, 0, 0});
    const int layer = engine::LayerMask::NameToLayer("Camera1Only");
    behindGlass->gameObject()->SetLayer(layer);
    const auto& q = Build();
    EXPECT_EQ(Members(q.ShadowCasters(~0u)), 2u);
    // Clearing that one layer's bit drops the second sphere, and only the first is left.
    EXPECT_EQ(Members(q.ShadowCasters(~(1u << static_cast<unsigned>(layer)))), 1u);
}

}  // namespace
