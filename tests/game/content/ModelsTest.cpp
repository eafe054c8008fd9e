/*
 * Checks the models built from the catalogue in two ways: by measuring their meshes and by drawing
 * them and reading pixels back. The fixture loads the catalogue only, which already fills the
 * template lists of the level set in catalogue order. Drawing tests place a camera and instances,
 * step a frame and then either sample the screen at a projected world point or read the draw
 * statistics.
 */
#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/ContentLibrary.h"
#include "game/content/ContentPaths.h"
#include "game/content/DispenserModels.h"
#include "game/gameplay/JarController.h"
#include "game/gameplay/JarDefinition.h"
#include "tests/support/RenderTest.h"

namespace {

using engine::Color;

class ModelsTest : public test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        std::string error;
        ASSERT_TRUE(game::ContentLibrary::Get().LoadCatalogue(game::ContentPaths::DefaultContentDir(), error))
            << error;
    }
    const game::Catalogue& cat() { return game::ContentLibrary::Get().catalogue(); }
    const game::LevelSet& set() { return game::ContentLibrary::Get().levelSet(); }
    // Finds a kind by title so that a test does not depend on the catalogue order; -1 means there
    // is none and must be ruled out before indexing.
    int IndexOf(const std::vector<game::CandyKind>& kinds, const std::string& title) {
        for (std::size_t i = 0; i < kinds.size(); ++i)
            if (kinds[i].title == title) return static_cast<int>(i);
        return -1;
    }
    // Reads the pixel that covers a world point. A frame must have been drawn since the last
    // change to the scene, and the point must lie in view, as nothing is clamped here.
    Color At(engine::Camera* cam, const glm::vec3& world) {
        const glm::vec3 s = cam->WorldToScreenPoint(world);
        return ReadScreen()->GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
};

TEST_F(ModelsTest, EveryCatalogueItemHasAModelOfItsSize) {
    auto sizeOf = [](const engine::Template* t) {
        engine::Renderer* r = t->Prototype().GetComponentInChildren<engine::Renderer>(true);
        EXPECT_NE(r, nullptr) << t->name();
        // A template with nothing to measure gives a zero size, so the comparison fails with the
        // item's title and does not crash.
        return r && r->renderMesh() ? r->renderMesh()->bounds().size() : glm::vec3(0);
    };
    // A candy's size is its largest extent: the diameter of the ball around it.
    for (std::size_t i = 0; i < set().candies.size(); ++i) {
        auto* r = set().candies[i]->Prototype().GetComponent<engine::MeshRenderer>();
        ASSERT_NE(r, nullptr) << cat().candies[i].title;
        float reach = 0;
        // Distance is taken from the origin, so a mesh that sits off centre fails as well. For
        // size 0.32 the doubled reach may differ by 0.0384, which allows for shapes that do not
        // quite touch the ball.
        for (const auto& v : r->mesh()->vertices()) reach = std::max(reach, glm::length(v.position));
        EXPECT_NEAR(2 * reach, cat().candies[i].size, cat().candies[i].size * 0.12f)
            << cat().candies[i].title;
    }
    for (std::size_t i = 0; i < set().jars.size(); ++i)
        EXPECT_NEAR(sizeOf(set().jars[i]).y, cat().jars[i].meshHeight, 0.1f) << cat().jars[i].title;
    for (std::size_t i = 0; i < set().caps.size(); ++i) {
        const glm::vec3 s = sizeOf(set().caps[i]);
        // Only a lower bound: a lid of radius 1 must be more than 1.6 wide, a little less than its
        // full diameter of 2.
        EXPECT_GT(s.x, cat().lids[i].radius * 1.6f) << cat().lids[i].title;
    }
    for (std::size_t i = 0; i < set().podiums.size(); ++i) {
        engine::GameObject& p = set().podiums[i]->Prototype();
        auto* r = p.GetComponent<engine::MeshRenderer>();
        ASSERT_NE(r, nullptr);
        EXPECT_NEAR(r->mesh()->bounds().max().y, cat().podiums[i].height, 0.01f) << cat().podiums[i].title;
        // A podium stands on y = 0 and rises to its height, so its origin is at the base and not
        // in the middle.
        EXPECT_NEAR(r->mesh()->bounds().min().y, 0.0f, 0.01f);
    }
    for (const auto* b : set().backgrounds)
        EXPECT_NE(b->Prototype().GetComponent<engine::SpriteRenderer>(), nullptr);
}

TEST_F(ModelsTest, RedCandyShowsRedWhereItStands) {
    const int cherry = IndexOf(cat().candies, "Cherry");
    ASSERT_GE(cherry, 0);
    auto* cam = MakeCamera({0, 0.3f, 2}, {0, 0, 0}, Color(1, 1, 1, 1));
    MakeLight({-0.4f, -0.8f, -0.4f});
    engine::Instantiate(*set().candies[static_cast<std::size_t>(cherry)], glm::vec3(0),
                        glm::quat(1, 0, 0, 0));
    StepFrames(1);
    // The point lies slightly off centre on the side facing the camera.
    const Color c = At(cam, {0.05f, -0.05f, 0.1f});
    EXPECT_GT(c.r, 0.5f);
    // Green and blue are compared with red and not with fixed values, because lighting scales all
    // three: at red 0.8, green must stay below 0.36.
    EXPECT_LT(c.g, c.r * 0.45f);
    EXPECT_LT(c.b, c.r * 0.5f);
    // Half a unit to the side is well outside the candy, so the clear colour must come through
    // unchanged.
    EXPECT_EQ(At(cam, {0.5f, 0.0f, 0.0f}), Color(1, 1, 1, 1));
}

TEST_F(ModelsTest, JarGuideLineShowsAtItsHeight) {
    const auto& jarModel = cat().jars[0];
    const float h = jarModel.meshHeight;
    auto* cam = MakeCamera({0, h * 0.5f, 7}, {0, h * 0.5f, 0}, Color(0.1f, 0.1f, 0.1f, 1));
    MakeLight({0.3f, -1, -0.5f});
    auto* jar = engine::Instantiate(*set().jars[0])->GetComponent<game::JarDefinition>();
    ASSERT_NE(jar, nullptr);
    // Starts from no lines, so the one added next is the only one that can show.
    jar->ClearColors();
    jar->AddColor(Color(1, 0.1f, 0.1f, 1), 0.5f);
    StepFrames(1);
    // Depth of the glass at about half height. It matters for the sample above the line, since the
    // camera looks level at h / 2 and points at other heights shift on screen with their distance.
    const float front = jarModel.profile[jarModel.profile.size() / 2].radius;
    // For a jar 3 high the line is at 1.5 and the second sample at 1.86, which must be dark: the
    // colour is a line and does not fill the jar.
    const Color line = At(cam, {0, h * 0.5f, front}), above = At(cam, {0, h * 0.62f, front});
    EXPECT_GT(line.r, 0.6f);
    EXPECT_LT(line.g, 0.35f);
    EXPECT_LT(above.r, 0.4f);
    jar->ClearColors();
    StepFrames(1);
    // The same pixel must turn dark again, which shows that clearing reaches the drawn jar.
    EXPECT_LT(At(cam, {0, h * 0.5f, front}).r, 0.4f);
}

TEST_F(ModelsTest, DispenserModelsHangOnTheNamedObjectsAndHandlesOfAnyColourShareADraw) {
    MakeCamera({0, 3, 14}, {0, 3, 0});
    std::vector<game::JarController*> jars;
    for (int i = 0; i < 3; ++i) {
        auto* d = engine::Instantiate(*game::ContentLibrary::Get().dispenser(), {i * 3.0f - 3.0f, 0, 0},
                                      glm::quat(1, 0, 0, 0));
        // Models are built only where the tube has none yet, so a dispenser that comes with its
        // models does not get a second set.
        if (!d->transform()->Find("Root/Body/Tube")->gameObject()->GetComponent<engine::MeshRenderer>())
            game::DispenserModels::Build(*d);
        for (const char* path : {"Root/Body/Tube", "Root/FUNNEL/Funnel", "Root/Handle"})
            EXPECT_NE(d->transform()->Find(path)->gameObject()->GetComponent<engine::MeshRenderer>(), nullptr)
                << path;
        auto* jc = d->GetComponent<game::JarController>();
        ASSERT_NE(jc, nullptr);
        EXPECT_TRUE(jc->handleRenderer);
        jc->MatchColor(Color(0.3f * static_cast<float>(i), 0.2f, 0.9f, 1));
        jars.push_back(jc);
    }
    // The handles must really differ in colour, or the draw count below would prove nothing about
    // sharing.
    EXPECT_NE(jars[0]->GetColor(), jars[1]->GetColor());
    StepFrames(1);
    // Globes, caps, funnels and handles: one draw each, own handle colours notwithstanding.
    EXPECT_LE(stats().drawCalls - stats().shadowDrawCalls, 4);
}

}  // namespace
