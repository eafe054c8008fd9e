/*
 * Renders small scenes and checks them in two ways: by the colours of screen pixels and by the
 * renderer's counters. A test places a camera, lights and renderers, runs StepFrames, and only
 * then reads stats() or the screen, both of which tell about the latest frame. To prove that a
 * shortcut such as instancing or the still layer changes nothing visible, a test keeps one
 * picture, switches the shortcut off, draws again and counts the pixels that differ.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/StillSet.h"
#include "tests/support/RenderTest.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Color;
using engine::Material;
using engine::MeshBuilder;

class RenderSystemTest : public test::RenderTest {
protected:
    /// Pixels of two pictures of the screen whose colours differ visibly.
    static int Differing(const engine::Texture2D& a, const engine::Texture2D& b) {
        // The limit applies to the distance over the whole colour. With 8-bit channels, a single
        // channel off by 5 steps (5 / 255 = 0.0196) passes as equal and one off by 6 counts.
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (glm::length(a.GetPixel(x, y) - b.GetPixel(x, y)) > 0.02f) ++n;
        return n;
    }

    /// Screen colour at a world point, seen by `cam` in the last frame.
    Color At(engine::Camera* cam, const glm::vec3& world) {
        // The point is only projected, not tested for being hidden, so the pixel shows whatever is
        // in front there. Callers pick points on a surface facing the camera, inside the screen.
        const glm::vec3 s = cam->WorldToScreenPoint(world);
        return ReadScreen()->GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
};

TEST_F(RenderSystemTest, LitSphereShowsItsColourWhereItStands) {
    auto* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    MakeLight({0.3f, -1, 0.6f});
    MakeRenderer(MeshBuilder::Sphere(1.0f), Material::Create("Lit"), {0, 0, 0}, Color(1, 0, 0, 1));
    StepFrames(1);
    // The point is 0.99 from the centre of a sphere of radius 1, on the camera's side, so it
    // projects onto the ball and not the background.
    const Color c = At(cam, {0.3f, -0.5f, -0.8f});
    EXPECT_GT(c.r, 0.45f);
    EXPECT_LT(c.g, c.r * 0.4f);
    EXPECT_LT(c.b, c.r * 0.4f);
    EXPECT_EQ(ReadScreen()->GetPixel(2, 2), Color(0, 0, 0, 1));
}

TEST_F(RenderSystemTest, RenderersSharingMeshAndMaterialDrawInOneCallWithTheirOwnColours) {
    auto* cam = MakeCamera({0, 0, -8}, {0, 0, 0});
    MakeLight({0, -0.5f, 1})->shadows = engine::LightShadows::None;
    auto mesh = MeshBuilder::Sphere(0.3f, 12, 8);
    auto mat = Material::Create("Lit");
    for (int i = 0; i < 40; ++i) {
        // A grid of 8 columns and 5 rows centred on the origin: x runs from -2.45 to 2.45 and y
        // from -1.4 to 1.4 in steps of 0.7. The first four columns are red, the rest blue.
        const float x = static_cast<float>(i % 8) * 0.7f - 2.45f, y = static_cast<float>(i / 8) * 0.7f - 1.4f;
        MakeRenderer(mesh, mat, {x, y, 0}, x < 0 ? Color(1, 0, 0, 1) : Color(0, 0, 1, 1));
    }
    StepFrames(1);
    EXPECT_EQ(stats().drawCalls, 1);
    // The middle row lies at y = 2 * 0.7 - 1.4 = 0, and z = -0.3 is the front of a ball of radius
    // 0.3.
    const Color left = At(cam, {-2.45f, 0, -0.3f}), right = At(cam, {2.45f, 0, -0.3f});
    EXPECT_GT(left.r, 2 * left.b);
    EXPECT_GT(right.b, 2 * right.r);
    const auto instanced = ReadScreen();

    engine::RenderSystem::Get().SetInstancing(false);
    StepFrames(1);
    // One call for each of the 8 * 5 balls, yet the picture must match pixel for pixel.
    EXPECT_EQ(stats().drawCalls, 40);
    EXPECT_EQ(Differing(*instanced, *ReadScreen()), 0);
}

TEST_F(RenderSystemTest, OnlyRenderersThatChangedAreSentAgain) {
    MakeCamera({0, 0, -8}, {0, 0, 0});
    auto mesh = MeshBuilder::Sphere(0.3f, 12, 8);
    auto mat = Material::Create("Lit");
    std::vector<engine::MeshRenderer*> rs;
    for (int i = 0; i < 10; ++i)
        rs.push_back(MakeRenderer(mesh, mat, {static_cast<float>(i) * 0.5f - 2, 0, 0}));
    StepFrames(1);
    const std::size_t all = stats().instanceBytes;
    EXPECT_GE(all, 10u * 96u);
    StepFrames(1);
    // Nothing changed since the last frame, so nothing is sent.
    EXPECT_EQ(stats().instanceBytes, 0u);
    rs[3]->transform()->SetPosition({0, 1, 0});
    StepFrames(1);
    // One of ten equal renderers moved, hence a tenth of the full upload.
    EXPECT_EQ(stats().instanceBytes, all / 10);
    engine::MaterialPropertyBlock b;
    b.SetColor("_BaseColor", Color(0, 1, 0, 1));
    rs[7]->SetPropertyBlock(b);
    // Set twice between two frames, the block still costs one upload.
    rs[7]->SetPropertyBlock(b);
    StepFrames(1);
    EXPECT_EQ(stats().instanceBytes, all / 10);
}

TEST_F(RenderSystemTest, TransparentRenderersAreDrawnBackToFront) {
    auto* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    auto mat = Material::Create("Unlit");
    // The near one is registered first, so list order alone would draw it first.
    MakeRenderer(MeshBuilder::Quad(2, 2), mat, {0, 0, -1}, Color(1, 0, 0, 0.5f));
    MakeRenderer(MeshBuilder::Quad(2, 2), mat, {0, 0, 1}, Color(0, 0, 1, 0.5f));
    StepFrames(1);
    const Color c = At(cam, {0, 0, 0});
    // Blue over black at half alpha gives 0.5; red over that gives r = 0.5 and halves blue to
    // 0.25. The wrong order would swap the two values.
    EXPECT_NEAR(c.r, 0.5f, 0.03f);
    EXPECT_NEAR(c.b, 0.25f, 0.03f);
}

TEST_F(RenderSystemTest, CameraDrawsOnlyTheLayersOfItsCullingMask) {
    auto* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    auto* r = MakeRenderer(MeshBuilder::Quad(2, 2), Material::Create("Unlit"), {0, 0, 0}, Color(0, 1, 0, 1));
    const int layer = engine::LayerMask::NameToLayer("Camera1Only");
    // The masks below need a layer that exists; a negative index would make the test meaningless.
    ASSERT_GE(layer, 0);
    r->gameObject()->SetLayer(layer);
    cam->cullingMask = ~engine::LayerMask::GetMask({"Camera1Only"});
    StepFrames(1);
    EXPECT_EQ(At(cam, {0, 0, 0}), Color(0, 0, 0, 1));
    cam->cullingMask = engine::LayerMask::GetMask({"Camera1Only"});
    StepFrames(1);
    EXPECT_EQ(At(cam, {0, 0, 0}), Color(0, 1, 0, 1));
}

TEST_F(RenderSystemTest, ShadowFallsUnderAnObjectOntoTheFloor) {
    auto* cam = MakeCamera({0, 4, -5}, {0, 0, 0}, Color(0, 0, 0, 1));
    MakeLight({0, -1, 0.001f})->shadowStrength = 0.8f;
    auto mat = Material::Create("Lit");
    MakeRenderer(MeshBuilder::Plane(8, 8), mat, {0, 0, 0}, Color(1, 1, 1, 1));
    MakeRenderer(MeshBuilder::Sphere(0.6f), mat, {0, 1.2f, 0}, Color(1, 1, 1, 1));
    StepFrames(1);
    // The view line to the origin passes the ball's centre at 1.2 * 5 / 6.4 = 0.94, more than its
    // radius of 0.6, so the camera sees the shaded floor and not the ball.
    const Color under = At(cam, {0, 0, 0}), away = At(cam, {2.5f, 0, 0});
    EXPECT_LT(under.r, away.r * 0.8f);
}

TEST_F(RenderSystemTest, GlassGuideLineShowsAtItsHeightOnTheCameraSide) {
    // The game's camera looks along -z at the jar's +z side.
    auto* cam = MakeCamera({0, 1, 6}, {0, 1, 0});
    MakeLight({0.2f, -1, -0.4f});
    auto glass = Material::Create("Glass");
    // The profile goes from the axis out to radius 1 and up to height 2: a jar with a bottom, a
    // wall and an open top.
    auto* jar = MakeRenderer(MeshBuilder::Lathe({{0, 0}, {1, 0}, {1, 2}}), glass, {0, 0, 0},
                             Color(0.86f, 0.93f, 1.0f, 0.07f));
    engine::MaterialPropertyBlock b;
    // Starting from the renderer's present block keeps the values already in it when the edited
    // block is set.
    jar->GetPropertyBlock(b);
    b.SetFloat("_MeshHeight", 2);
    b.SetFloat("_MarkerHeight", 0.04f);
    b.SetFloat("_HorizontalLimit", 0.9f);
    b.SetColor("_Color1", Color(1, 0, 0, 1));
    // Half of a mesh height of 2 puts the line at y = 1, where it is sampled. The samples 0.3
    // above and below are far outside a marker 0.04 high.
    b.SetFloat("_Position1", 0.5f);
    jar->SetPropertyBlock(b);
    StepFrames(1);
    const Color line = At(cam, {0, 1, 1}), above = At(cam, {0, 1.3f, 1}), below = At(cam, {0, 0.7f, 1});
    EXPECT_GT(line.r, 0.8f);
    EXPECT_LT(line.g, 0.3f);
    EXPECT_LT(above.r, 0.4f);
    EXPECT_LT(below.r, 0.4f);
    // Past the horizontal limit there is no line.
    const Color side = At(cam, {0.97f, 1, 0.2f});
    EXPECT_LT(side.r - side.g, 0.2f);
}

TEST_F(RenderSystemTest, StillLayerShowsWhatDrawingEverythingShowsAndFollowsWhatMoves) {
    auto* cam = MakeCamera({0, 4, -6}, {0, 0, 0});
    cam->gameObject()->SetTag("MainCamera");
    MakeLight({0.3f, -1, 0.5f})->shadowStrength = 0.8f;
    auto mat = Material::Create("Lit");
    MakeRenderer(MeshBuilder::Plane(8, 8), mat, {0, 0, 0});
    auto ball = MeshBuilder::Sphere(0.3f, 12, 8);
    for (int i = 0; i < 30; ++i)
        MakeRenderer(ball, mat,
                     {static_cast<float>(i % 6) * 0.8f - 2, 0.3f, static_cast<float>(i / 6) * 0.8f - 1},
                     Color(0.2f, 0.4f, 1, 1));
    auto* red = MakeRenderer(ball, mat, {0, 1.2f, -1.5f}, Color(1, 0, 0, 1));
    auto& rs = engine::RenderSystem::Get();
    // Copied by a blit without multisampling, by a draw into a multisampled frame.
    for (const int samples : {1, 4}) {
        rs.SetMsaaSamples(samples);
        rs.SetStillLayer(true);
        // Long enough for everything to count as still and join: the floor, 30 balls and the red
        // one make 32, and nothing is left to draw singly.
        StepFrames(40);
        EXPECT_EQ(stats().stillLayerItems, 32);
        EXPECT_EQ(stats().itemsDrawn, 0);
        const auto layered = ReadScreen();
        rs.SetStillLayer(false);
        StepFrames(1);
        EXPECT_EQ(stats().stillLayerItems, 0);
        // Without multisampling the pictures must be identical; with 4 samples one pixel in a
        // thousand may differ.
        EXPECT_LE(Differing(*layered, *ReadScreen()), samples == 1 ? 0 : kWidth * kHeight / 1000) << samples;
    }

    // A member that moves leaves the layer, which is drawn again where it was; while it keeps
    // moving it is drawn on top, behind what stands in front of it, and its shadow falls on
    // what stands still.
    rs.SetMsaaSamples(1);
    rs.SetStillLayer(true);
    StepFrames(40);
    for (int i = 0; i < 5; ++i) {
        const glm::vec3 p{-1.0f + static_cast<float>(i) * 0.5f, 1.2f, -1.5f};
        red->transform()->SetPosition(p);
        StepFrames(1);
        EXPECT_EQ(stats().stillLayerRedraws, 0);
        // Only the first move takes the ball out of the layer and leaves a place to mend. In later
        // frames it is no longer a member, so no patch is due.
        EXPECT_EQ(stats().stillLayerPatchPixels > 0, i == 0);
        EXPECT_LT(stats().stillLayerPatchPixels, kWidth * kHeight / 2);
        EXPECT_GT(stats().stillLayerShadowPixels, 0);
        EXPECT_GT(At(cam, p + glm::vec3(0, 0, -0.25f)).r, 0.5f);
    }
    const Color left = At(cam, {0, 1.2f, -1.75f});  // where it stood, nothing is left
    // The floor is bright in red too, so only an excess of red over green would betray a leftover
    // of the ball.
    EXPECT_LT(left.r - left.g, 0.3f);
    const auto moving = ReadScreen();
    rs.SetStillLayer(false);
    StepFrames(1);
    EXPECT_LE(Differing(*moving, *ReadScreen()), kWidth * kHeight / 1000);
    // Once it stands still again it joins, and the patched layer is the picture drawn whole.
    rs.SetStillLayer(true);
    // A lone newcomer does not fill a joining group, so after standing still it may also have to
    // wait out kJoinAfter.
    StepFrames(static_cast<int>(engine::StillSet::kStillFrames + engine::StillSet::kJoinAfter));
    EXPECT_EQ(stats().stillLayerItems, 32);
    const auto patched = ReadScreen();
    rs.SetStillLayer(false);
    StepFrames(1);
    EXPECT_LE(Differing(*patched, *ReadScreen()), kWidth * kHeight / 1000);
}

TEST_F(RenderSystemTest, AWarmedUpRendererBuildsNothingInItsFirstFrame) {
    // The cold round proves that this scene does build programs in its first frame; otherwise a
    // zero in the warm round would say nothing.
    for (const bool warm : {false, true}) {
        // The old engine has to go before SetUp, called by hand here, makes the next one.
        engine_.reset();
        RenderTest::SetUp();  // a fresh engine with nothing built
        if (warm) engine::RenderSystem::Get().WarmUp();
        MakeCamera({0, 2, -5}, {0, 0, 0});
        MakeLight({0.3f, -1, 0.5f});
        MakeRenderer(MeshBuilder::Sphere(0.5f), Material::Create("Lit"), {0, 0.5f, 0});
        MakeRenderer(MeshBuilder::Sphere(1.0f), Material::Create("Glass"), {0, 0.5f, 0});
        StepFrames(1);
        EXPECT_EQ(stats().programsBuilt > 0, !warm) << warm;
    }
}

TEST_F(RenderSystemTest, ShadersOfTheSameSourcesShareOneProgram) {
    auto* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    MakeRenderer(MeshBuilder::Quad(1, 1), Material::Create("Unlit"), {-1, 0, 0}, Color(1, 0, 0, 1));
    MakeRenderer(MeshBuilder::Quad(1, 1), Material::Create("Sprite"), {1, 0, 0}, Color(0, 1, 0, 1));
    StepFrames(1);
    EXPECT_EQ(stats().programsBuilt, 1);
    // Sharing a program must not mix up the materials: each quad keeps its own colour.
    EXPECT_EQ(At(cam, {-1, 0, 0}), Color(1, 0, 0, 1));
    EXPECT_EQ(At(cam, {1, 0, 0}), Color(0, 1, 0, 1));
}

TEST_F(RenderSystemTest, ScreenCaptureWritesThePicture) {
    MakeCamera({0, 0, -5}, {0, 0, 0}, Color(0, 0.5f, 1, 1));
    StepFrames(1);
    const test::TempDir dir;
    const auto path = dir / "capture.png";
    ASSERT_TRUE(engine::ScreenCapture::CaptureToFile(path));
    const auto pic = engine::Texture2D::LoadFromFile(path);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->width(), kWidth);
    EXPECT_EQ(pic->height(), kHeight);
    // Nothing but the background is in view, so any pixel would do.
    EXPECT_NEAR(pic->GetPixel(10, 10).b, 1.0f, 0.01f);
}

TEST_F(RenderSystemTest, NothingIsDrawnWhileGraphicsAreUnavailable) {
    // Set before the first frame. The sphere stands in the camera's view, so the zero counts below
    // come from this flag and not from an empty scene.
    engine::Screen::state().graphicsAvailable = false;
    MakeCamera({0, 0, -5}, {0, 0, 0});
    MakeRenderer(MeshBuilder::Sphere(1), Material::Create("Lit"), {0, 0, 0});
    StepFrames(2);
    EXPECT_EQ(stats().drawCalls, 0);
    EXPECT_EQ(stats().camerasRendered, 0);
    EXPECT_FALSE(engine::ScreenCapture::CaptureToFile("never.png"));
    EXPECT_TRUE(engine::Log::Contains("graphics are unavailable"));
}

}  // namespace
