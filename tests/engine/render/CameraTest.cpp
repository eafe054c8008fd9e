/*
 * Checks that a camera's conversions between world points, screen pixels and rays agree with each
 * other, in perspective and orthographic view. Make sets a 400 by 800 screen and places the
 * camera, so the expected pixels can be worked out by hand. The tests send points to the screen
 * and back, and check that rays through the pixels meet the same points. Later cases shift the
 * lens or draw into a texture.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "tests/support/EngineTest.h"

namespace {

class CameraTest : public test::EngineTest {
protected:
    engine::Camera* Make(bool ortho) {
        engine::Screen::state().width = 400;
        engine::Screen::state().height = 800;
        auto* go = engine::GameObject::Create("Camera");
        go->transform()->SetPosition({1, 2, 10});
        go->transform()->LookAt({1, 2, 0});  // looking along -z: world +x is the screen's left
        auto* c = go->AddComponent<engine::Camera>();
        c->orthographic = ortho;
        return c;
    }
};

TEST_F(CameraTest, ScreenAndWorldPointsConvertBothWays) {
    for (bool ortho : {false, true}) {
        auto* cam = Make(ortho);
        const glm::vec3 centre = cam->WorldToScreenPoint({1, 2, 4});
        EXPECT_NEAR(centre.x, 200, 1e-3f);
        EXPECT_NEAR(centre.y, 400, 1e-3f);
        // Depth is measured along the view: from z 10 to z 4 is 6 units.
        EXPECT_NEAR(centre.z, 6, 1e-4f);
        EXPECT_LT(cam->WorldToScreenPoint({2, 2, 4}).x, 200);  // left-handed
        EXPECT_GT(cam->WorldToScreenPoint({1, 3, 4}).y, 400);
        for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(3, -1, 5), glm::vec3(1.5f, 2.5f, -20)}) {
            const glm::vec3 s = cam->WorldToScreenPoint(p);
            const glm::vec3 back = cam->ScreenToWorldPoint(s);
            EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-3f) << "ortho " << ortho;
        }
        const auto ray = cam->ScreenPointToRay({200, 400, 0});
        EXPECT_NEAR(glm::dot(ray.direction, glm::vec3(0, 0, -1)), 1.0f, 1e-5f);
        // Make adds a new camera on every pass, so this pass's camera goes first.
        engine::DestroyImmediate(cam->gameObject());
    }
}

TEST_F(CameraTest, RayThroughAScreenPointPassesThroughItsWorldPoint) {
    auto* cam = Make(false);
    const glm::vec3 target(-1.5f, 3.0f, -4.0f);
    const glm::vec3 s = cam->WorldToScreenPoint(target);
    const auto ray = cam->ScreenPointToRay(s);
    // With a unit direction, the dot product is the distance along the ray to the point nearest
    // the target; that point is the target only if the ray passes through it.
    const glm::vec3 onRay = ray.GetPoint(glm::dot(target - ray.origin, ray.direction));
    EXPECT_NEAR(glm::distance(onRay, target), 0.0f, 1e-3f);
}

TEST_F(CameraTest, LensShiftMovesThePictureAndRaysFollowIt) {
    for (bool ortho : {false, true}) {
        auto* cam = Make(ortho);
        cam->lensShift = {0.0f, 0.25f};
        const glm::vec3 centre = cam->WorldToScreenPoint({1, 2, 4});
        EXPECT_NEAR(centre.x, 200, 1e-3f);
        // 0.25 of 800 pixels is 200, and 400 + 200 = 600.
        EXPECT_NEAR(centre.y, 600, 1e-3f) << "a quarter of the height up, ortho " << ortho;
        for (glm::vec3 p : {glm::vec3(3, -1, 5), glm::vec3(-1.5f, 3.0f, -4.0f)}) {
            const glm::vec3 s = cam->WorldToScreenPoint(p);
            EXPECT_NEAR(glm::distance(cam->ScreenToWorldPoint(s), p), 0.0f, 1e-3f);
            const auto ray = cam->ScreenPointToRay(s);
            const glm::vec3 onRay = ray.GetPoint(glm::dot(p - ray.origin, ray.direction));
            EXPECT_NEAR(glm::distance(onRay, p), 0.0f, 1e-3f) << "touches hit what is drawn there";
        }
        engine::DestroyImmediate(cam->gameObject());
    }
}

TEST_F(CameraTest, TargetTextureSetsThePixelSize) {
    auto* cam = Make(false);
    cam->SetTargetTexture(std::make_shared<engine::RenderTexture>(256, 128));
    cam->rect = {0.5f, 0, 0.5f, 1};
    EXPECT_EQ(cam->pixelWidth(), 128);
    EXPECT_EQ(cam->pixelHeight(), 128);
    // The right half of 256 pixels starts at 128 and is 128 wide, so its middle is 128 + 64 = 192:
    // pixels count from the texture's edge, not the rect's.
    EXPECT_NEAR(cam->WorldToScreenPoint({1, 2, 0}).x, 192, 1e-3f);
}

}  // namespace
