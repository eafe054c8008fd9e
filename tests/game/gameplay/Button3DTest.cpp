/*
 * Plays a level, injects touches, mouse clicks and keys at its candy buttons, and checks the press
 * and release events that reach the GameEvents hub. Start sets up the level and attaches the
 * recorder, ScreenOf finds where to touch a button, and a stepped frame lets the buttons react to
 * the injected input. Options under test are switched on before Start. The closing tests cover the
 * candy silhouettes, first on the buttons and then pixel by pixel.
 */
#include <functional>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"
#include "game/content/ButtonModels.h"
#include "game/content/ContentLibrary.h"
#include "game/core/AccessibilitySettings.h"
#include "game/gameplay/Button3D.h"
#include "game/gameplay/ButtonsGroup.h"
#include "tests/support/EngineTest.h"
#include "tests/support/PlayFieldTest.h"

using namespace engine;
using namespace game;

namespace {

// Keeps the reported button numbers in order of arrival, so tests can check the sequence as well
// as the number of events.
struct Presses {
    std::vector<int> downs, ups;
    void Down(int p) { downs.push_back(p); }
    void Up(int p) { ups.push_back(p); }
};

class Button3DTest : public test::PlayFieldTest {
protected:
    void Start(int kinds) {
        std::vector<int> candies;
        for (int i = 0; i < kinds; ++i) candies.push_back(i);
        Play(MakeLevel(candies));
        auto* hub = GameEvents::Instance();
        hub->onButtonDown.AddListener(&presses, &Presses::Down);
        hub->onButtonUp.AddListener(&presses, &Presses::Up);
    }
    void TearDown() override {
        // The hub holds pointers to presses, a member of this fixture, so the listeners are
        // removed before the fixture goes away. The check covers a test that ends with no hub.
        if (GameEvents::HasInstance()) {
            GameEvents::Instance()->onButtonDown.RemoveListener(&presses);
            GameEvents::Instance()->onButtonUp.RemoveListener(&presses);
        }
        PlayFieldTest::TearDown();
    }
    Button3D& button(int i) { return *game->buttonsGroup->buttons[static_cast<std::size_t>(i)]; }
    // Projects the world position of the button's top through that button's own camera and drops
    // the depth, giving the point that HitTest and the injected input use.
    glm::vec2 ScreenOf(int i) {
        return glm::vec2(
            button(i).mainCamera->WorldToScreenPoint(button(i).buttonTop->transform()->position()));
    }
    // Steps a frame after each event. Fingers that must land in the same frame are therefore
    // injected directly, with one StepFrames after both.
    void Touch(int finger, TouchPhase phase, glm::vec2 at) {
        Input::InjectTouch(finger, phase, at);
        StepFrames(1);
    }
    Presses presses;
};

TEST_F(Button3DTest, TwoFingersHoldTwoButtonsIndependently) {
    Start(2);
    ASSERT_TRUE(button(0).HitTest(ScreenOf(0)));
    ASSERT_FALSE(button(0).HitTest(ScreenOf(1)));
    Input::InjectTouch(1, TouchPhase::Began, ScreenOf(0));
    Input::InjectTouch(2, TouchPhase::Began, ScreenOf(1));
    StepFrames(1);
    EXPECT_EQ(presses.downs, (std::vector<int>{0, 1}));
    // Finger 2 is still down, so only button 0 may be released.
    Touch(1, TouchPhase::Ended, ScreenOf(0));
    EXPECT_EQ(presses.ups, (std::vector<int>{0}));
    EXPECT_TRUE(button(1).isHeld());
}

TEST_F(Button3DTest, AFingerSlidingOffKeepsTheButtonUntilItLifts) {
    Start(1);
    Touch(3, TouchPhase::Began, ScreenOf(0));
    // This point is away from the button. The hold belongs to finger 3 and not to its position, so
    // moving off sends nothing and lifting there still releases.
    Touch(3, TouchPhase::Moved, {5, 5});
    Touch(3, TouchPhase::Stationary, {5, 5});
    EXPECT_TRUE(button(0).isHeld());
    EXPECT_TRUE(presses.ups.empty());
    Touch(3, TouchPhase::Ended, {5, 5});
    EXPECT_EQ(presses.ups, (std::vector<int>{0}));
}

TEST_F(Button3DTest, LevelCompletedWhileHeldReleasesOnceAndLaterTouchesDoNothing) {
    Start(1);
    Touch(4, TouchPhase::Began, ScreenOf(0));
    // The event itself must release the held button. The later lift of finger 4 must not send a
    // second release, and the new finger 5 must not press.
    GameEvents::Instance()->onLevelCompleted.Invoke(0);
    EXPECT_EQ(presses.ups, (std::vector<int>{0}));
    Touch(4, TouchPhase::Ended, ScreenOf(0));
    Touch(5, TouchPhase::Began, ScreenOf(0));
    EXPECT_EQ(presses.downs.size(), 1u);
    EXPECT_EQ(presses.ups.size(), 1u);
}

TEST_F(Button3DTest, KeysPressTheirButtonsAndTwoKindsStandAtTheOuterPositions) {
    Start(2);
    EXPECT_FALSE(button(2).gameObject()->activeSelf());
    EXPECT_NEAR(button(0).transform()->localPosition().x, -button(1).transform()->localPosition().x, 1e-5);
    EXPECT_GT(button(1).transform()->localPosition().x, 0);
    // Keys 1 and 2 are the two visible buttons from left to right (position 1 stands on the
    // left: the camera looks down -z); key 3 has no button now.
    for (const char* key : {"1", "2", "3"}) {
        // Down and up get a frame each, so that the buttons can see both changes.
        Input::InjectKey(key, true);
        StepFrames(1);
        Input::InjectKey(key, false);
        StepFrames(1);
    }
    // Key 1 reports button 1 and key 2 reports button 0, the reverse of the button numbers; key 3
    // adds no entry.
    EXPECT_EQ(presses.downs, (std::vector<int>{1, 0}));
    EXPECT_EQ(presses.ups, (std::vector<int>{1, 0}));
}

TEST_F(Button3DTest, KeyOneHoldsTheOnlyButtonOfAOneKindLevel) {
    Start(1);
    Input::InjectKey("1", true);
    StepFrames(1);
    Input::InjectKey("1", false);
    StepFrames(1);
    EXPECT_EQ(presses.downs, (std::vector<int>{0}));
    EXPECT_EQ(presses.ups, (std::vector<int>{0}));
}

// With "tap to toggle pouring" a finger or a click starts the pouring and the next one stops
// it; keys keep holding (the bot and scripts pour with them).
TEST_F(Button3DTest, TapToToggleLatchesOnTheFirstTapAndStopsOnTheSecond) {
    AccessibilitySettings::Instance().tapToTogglePouring = true;
    Start(2);
    struct Case {
        const char* name;
        std::function<void(glm::vec2)> tap;
    };
    const std::vector<Case> cases = {
        {"finger",
         [this](glm::vec2 at) {
             // The lift comes in its own frame, and it must not end the pouring that the landing
             // began.
             Touch(7, TouchPhase::Began, at);
             Touch(7, TouchPhase::Ended, at);
             StepFrames(1);
         }},
        {"mouse",
         [this](glm::vec2 at) {
             Input::InjectMousePosition(at);
             Input::InjectMouseButton(0, true);
             StepFrames(1);
             Input::InjectMouseButton(0, false);
             StepFrames(1);
         }},
    };
    for (const auto& c : cases) {
        // Assignment empties the lists but leaves the object where the hub's listeners point, so
        // nothing has to be attached again.
        presses = {};
        c.tap(ScreenOf(0));
        EXPECT_EQ(presses.downs, std::vector<int>{0}) << c.name;
        StepFrames(30);
        EXPECT_TRUE(button(0).isHeld()) << c.name << ": pours on with nothing held down";
        EXPECT_TRUE(presses.ups.empty()) << c.name;
        c.tap(ScreenOf(1));  // a second kind joins in: a mix, as two held buttons make
        EXPECT_EQ(presses.downs, (std::vector<int>{0, 1})) << c.name;
        // Button 0 is tapped off while button 1 pours on, which shows that each button has its own
        // latch. The last tap then stops button 1, so the next case starts with nothing held.
        c.tap(ScreenOf(0));
        EXPECT_EQ(presses.ups, std::vector<int>{0}) << c.name;
        EXPECT_TRUE(button(1).isHeld()) << c.name;
        c.tap(ScreenOf(1));
        EXPECT_EQ(presses.ups, (std::vector<int>{0, 1})) << c.name;
        EXPECT_FALSE(button(0).isHeld() || button(1).isHeld()) << c.name;
    }

    // Two fingers landing together are one tap, not a tap and its undoing.
    presses = {};
    Input::InjectTouch(1, TouchPhase::Began, ScreenOf(0));
    Input::InjectTouch(2, TouchPhase::Began, ScreenOf(0));
    StepFrames(1);
    EXPECT_TRUE(button(0).isLatched());
    EXPECT_EQ(presses.downs, std::vector<int>{0});
}

TEST_F(Button3DTest, WithTapToToggleKeysStillHoldAndEveryLatchEndsWithTheLevelOrAway) {
    AccessibilitySettings::Instance().tapToTogglePouring = true;
    Start(1);
    Input::InjectKey("1", true);
    StepFrames(3);
    Input::InjectKey("1", false);
    StepFrames(1);
    EXPECT_EQ(presses.downs, std::vector<int>{0});
    EXPECT_EQ(presses.ups, std::vector<int>{0}) << "a key lifted stops as before";

    // A latch ends when the app goes to the background...
    Touch(1, TouchPhase::Began, ScreenOf(0));
    Touch(1, TouchPhase::Ended, ScreenOf(0));
    ASSERT_TRUE(button(0).isLatched());
    // Calls the pause handler directly. This is the second release in the running totals, after
    // that of the key above.
    button(0).OnApplicationPause(true);
    EXPECT_FALSE(button(0).isHeld());
    EXPECT_EQ(presses.ups.size(), 2u);
    // A key pressed on a latched button takes the hold over: it stops when the key lifts.
    Touch(4, TouchPhase::Began, ScreenOf(0));
    Touch(4, TouchPhase::Ended, ScreenOf(0));
    StepFrames(1);
    // The three presses so far are the first key, the tap ended by the pause and the latest tap.
    // The button is already held, so this key adds no fourth press, but its lift supplies the
    // third release.
    Input::InjectKey("1", true);
    StepFrames(1);
    EXPECT_EQ(presses.downs.size(), 3u) << "still the one press";
    Input::InjectKey("1", false);
    StepFrames(1);
    EXPECT_EQ(presses.ups.size(), 3u);
    EXPECT_FALSE(button(0).isHeld());
    // ...and, once, with the level.
    Touch(2, TouchPhase::Began, ScreenOf(0));
    Touch(2, TouchPhase::Ended, ScreenOf(0));
    ASSERT_TRUE(button(0).isLatched());
    // Ends the fourth press with the fourth release. The finger that lands afterwards must leave
    // the press total at four.
    GameEvents::Instance()->onLevelCompleted.Invoke(0);
    EXPECT_EQ(presses.ups.size(), 4u);
    Touch(3, TouchPhase::Began, ScreenOf(0));
    EXPECT_EQ(presses.downs.size(), 4u) << "no press after the level";
}

TEST_F(Button3DTest, WithTapToToggleOffLiftingTheFingerStops) {
    // Leaves the option at its default, off. The same landing and lifting that latches a button
    // above is here a plain press and release.
    Start(1);
    Touch(1, TouchPhase::Began, ScreenOf(0));
    Touch(1, TouchPhase::Ended, ScreenOf(0));
    EXPECT_EQ(presses.ups, std::vector<int>{0});
    EXPECT_FALSE(button(0).isLatched());
}

// "Shapes on buttons": each button shows its candy's own silhouette beside the name.
TEST_F(Button3DTest, ShapesOnButtonsShowEachKindsShapeAndMakeRoomForTheName) {
    // Edits a copy and hands it back whole. The catalogue must hold at least three candies,
    // because kinds 0 to 2 are indexed directly.
    Catalogue c = ContentLibrary::Get().catalogue();
    c.candies[0].shape = CandyShape::Star;
    c.candies[1].shape = CandyShape::Heart;
    c.candies[2].shape = CandyShape::Round;
    for (auto& kind : c.candies) kind.title = "Strawberry";  // long: it must shrink to fit
    ContentLibrary::Get().SetCatalogue(std::move(c));
    // Points the level list at the set again after the catalogue has been replaced, before Start
    // plays from it.
    levels->levels = &set();

    Start(3);
    // The baseline has to be read before the option is switched on and Start runs again. It uses
    // the same long title, so any later shrinking comes from the shape.
    const float plainSize = button(0).textName->characterSize();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(button(i).spriteShape->gameObject()->activeSelf()) << "off by default";

    AccessibilitySettings::Instance().shapesOnButtons = true;
    Start(3);
    const CandyShape shapes[] = {CandyShape::Star, CandyShape::Heart, CandyShape::Round};
    for (int i = 0; i < 3; ++i) {
        SpriteRenderer& shape = *button(i).spriteShape;
        ASSERT_TRUE(shape.gameObject()->activeInHierarchy()) << i;
        EXPECT_EQ(shape.sprite()->texture(), ButtonModels::ShapeSprite(shapes[i])->texture()) << i;
        EXPECT_EQ(shape.color(), button(i).Color()) << "drawn in the name's colour";
    }
    EXPECT_NE(button(0).spriteShape->sprite()->texture(), button(1).spriteShape->sprite()->texture());
    EXPECT_LT(button(0).textName->characterSize(), plainSize) << "the name gives the shape its room";
    // The shape, at the plate's left end (-x: the plate faces the camera), stays clear of the name.
    const float nameLeft =
        button(0).textName->transform()->localPosition().x - button(0).textName->textSize().x / 2;
    const float shapeRight =
        button(0).spriteShape->transform()->localPosition().x + button(0).spriteShape->sprite()->size().x / 2;
    EXPECT_LE(shapeRight, nameLeft + 1e-3f);
}

// The silhouettes tell the shapes apart without colour: each covers a distinct area.
class ButtonShapesTest : public test::EngineTest {};

TEST_F(ButtonShapesTest, EachCandyShapeHasItsOwnSilhouette) {
    std::vector<std::vector<bool>> masks;
    // The loop ends at Bean, so a shape placed after it in the enum is not covered until this
    // bound is moved.
    for (int s = 0; s <= static_cast<int>(CandyShape::Bean); ++s) {
        auto sprite = ButtonModels::ShapeSprite(static_cast<CandyShape>(s));
        // Pixels can be read only from a Texture2D, so another kind of texture fails here before
        // the scan.
        auto* tex = dynamic_cast<Texture2D*>(sprite->texture().get());
        ASSERT_NE(tex, nullptr);
        std::vector<bool> mask;
        int inside = 0;
        for (int y = 0; y < tex->height(); ++y)
            for (int x = 0; x < tex->width(); ++x) {
                // A pixel counts as part of the shape when it is more than half opaque. Pixels are
                // stored row by row, so equal indices in two masks of the same size mean the same
                // spot.
                mask.push_back(tex->GetPixel(x, y).a > 0.5f);
                inside += mask.back();
            }
        // The limits scale with the texture: at 64 by 64, or 4096 pixels, a shape needs at least
        // 683 pixels inside and must differ from each other shape in at least 205.
        EXPECT_GT(inside, static_cast<int>(mask.size()) / 6) << s << ": big enough to read";
        // The first and last pixels scanned are two opposite corners of the texture.
        EXPECT_FALSE(mask.front() || mask.back()) << s << ": clear of the edges";
        // Comparing with the earlier masks alone still covers each pair once. The index runs over
        // the new mask, so all sprites must have the same texture size.
        for (const auto& other : masks) {
            int differ = 0;
            for (std::size_t i = 0; i < mask.size(); ++i) differ += mask[i] != other[i];
            EXPECT_GT(differ, static_cast<int>(mask.size()) / 20) << s;
        }
        // The move empties mask, so it has to come after the comparisons.
        masks.push_back(std::move(mask));
    }
}

}  // namespace
