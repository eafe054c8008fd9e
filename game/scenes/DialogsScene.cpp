/*
 * Builds a showcase of the UI style: a "Level Complete!" dialog with sample values over a
 * decorated background. Three canvases are stacked by sorting order, the background at -100, the
 * counters at 0 and the dialog at 10. The dialog is handed to a PanelManager as its starting
 * panel; its buttons ask the manager to hide it, and a star button in the top bar brings it back.
 * Callbacks hold references that they test before use, since they run long after the building
 * function has returned.
 */
#include "game/scenes/DialogsScene.h"

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ui/PanelManager.h"
#include "game/ui/SafeArea.h"
#include "game/ui/UIDotsPager.h"
#include "game/ui/UIPager.h"
#include "game/ui/UIStyle.h"

namespace game {

namespace {

using engine::Color;
using engine::Shape;
using engine::ShapeKind;

// The sky and decorations share one canvas, and all of them ignore touches. Items are drawn in the
// order they are created, so the sky comes first.
void BuildBackground() {
    const auto& p = UIStyle::colors();
    auto* canvas = UIStyle::Canvas("Background", -100);
    auto* sky = UIStyle::Fill(canvas, "Sky")->gameObject()->AddComponent<engine::Image>();
    sky->SetColor({0.50f, 0.76f, 1.0f, 1});
    sky->SetGradientBottom(Color(1.0f, 0.72f, 0.86f, 1));
    sky->SetRaycastTarget(false);

    // Soft bokeh and scattered candies: the look of the game behind the dialog.
    struct Deco {
        ShapeKind kind;
        glm::vec2 pos;
        float size, angle;
        Color color;
    };
    // Positions count from the canvas centre and angles are in degrees. The large pale circles
    // lead the list so that the small coloured shapes are drawn over them.
    const std::vector<Deco> decos = {
        {ShapeKind::Circle, {-420, 760}, 360, 0, {1, 1, 1, 0.16f}},
        {ShapeKind::Circle, {430, 380}, 460, 0, {1, 1, 1, 0.12f}},
        {ShapeKind::Circle, {-380, -620}, 520, 0, {1, 1, 1, 0.12f}},
        {ShapeKind::Star, {-400, 520}, 90, -14, {p.yellow.r, p.yellow.g, p.yellow.b, 0.75f}},
        {ShapeKind::Heart, {420, 700}, 84, 12, {p.pink.r, p.pink.g, p.pink.b, 0.7f}},
        {ShapeKind::Circle, {360, -760}, 70, 0, {p.green.r, p.green.g, p.green.b, 0.7f}},
        {ShapeKind::Star, {-450, -820}, 70, 20, {p.purple.r, p.purple.g, p.purple.b, 0.7f}},
        {ShapeKind::Heart, {-460, -160}, 60, -20, {1, 1, 1, 0.6f}},
        {ShapeKind::Circle, {470, -300}, 48, 0, {p.yellow.r, p.yellow.g, p.yellow.b, 0.75f}},
        {ShapeKind::Diamond, {455, 90}, 64, 8, {1, 1, 1, 0.55f}},
    };
    for (const auto& d : decos) {
        Shape s = Shape::Of(d.kind);
        // Rounding grows with the shape, so that large and small ones look alike: a star of 90
        // gets a radius of 7.2.
        s.cornerRadius = d.size * 0.08f;
        auto* img = UIStyle::ShapeImage(canvas, "Deco", s, d.color, d.pos, {d.size, d.size});
        img->SetRaycastTarget(false);
        if (d.angle != 0) img->transform()->SetLocalEulerAngles({0, 0, d.angle});
    }
}

// Returns the top bar because the button that reopens the dialog is added to it later. The two
// amounts are fixed sample texts.
engine::RectTransform* BuildHud() {
    auto* canvas = UIStyle::Canvas("HUD", 0);
    auto* safe = UIStyle::Fill(canvas, "SafeArea");
    safe->gameObject()->AddComponent<SafeArea>();
    auto* top = UIStyle::Rect(safe, "TopBar", {0, -100}, {1080, 140}, {0.5f, 1.0f});
    UIStyle::Counter(top, "Coins", ShapeKind::Coin, "1,250", {-300, 0}, {330, 96});
    UIStyle::Counter(top, "Diamonds", ShapeKind::Diamond, "48", {90, 0}, {270, 96});
    return top;
}

}  // namespace

void BuildDialogsScene(engine::Scene& /*scene*/) {
    const auto& p = UIStyle::colors();
    BuildBackground();
    auto* top = BuildHud();

    auto* canvas = UIStyle::Canvas("Panels", 10, true);
    auto* manager = canvas->gameObject()->AddComponent<PanelManager>();
    manager->overlay = UIStyle::Overlay(canvas);

    auto panel = UIStyle::Panel(canvas, "Panel-Dialogs", "Level Complete!", {940, 1320}, p.pink);
    // The panel is both listed with the manager and named as the one to start with. Its animator
    // stands for it in both places.
    manager->panels.emplace_back(panel.animator);
    manager->startWithPanel = panel.animator;
    auto* body = panel.body;

    // The flag differs for the third star, giving a sample result of two out of three. The outer
    // stars are tilted 12 degrees in opposite directions, so the row is symmetrical.
    UIStyle::Star(body, "Star1", true, {-235, 405}, 170)->transform()->SetLocalEulerAngles({0, 0, 12});
    UIStyle::Star(body, "Star2", true, {0, 440}, 230);
    UIStyle::Star(body, "Star3", false, {235, 405}, 170)->transform()->SetLocalEulerAngles({0, 0, -12});

    auto* perfect = UIStyle::Label(body, "Praise", "Sweet!", 84, p.pink, {0, 262}, {800, 110});
    perfect->SetOutline(Color(1), 6);
    perfect->SetShadow({0.5f, 0.1f, 0.4f, 0.25f}, {0, -6});
    UIStyle::Label(body, "Match", "Recipe match 92%", 48, p.ink, {0, 180}, {800, 70}, false);

    UIStyle::Counter(body, "RewardCoins", ShapeKind::Coin, "+150", {-200, 70}, {330, 104});
    UIStyle::Counter(body, "RewardDiamonds", ShapeKind::Diamond, "+5", {200, 70}, {330, 104});

    auto* well = UIStyle::ShapeImage(body, "Choice", Shape::RoundedRect(48), p.well, {0, -130}, {830, 270});
    well->SetRaycastTarget(false);
    UIStyle::Label(well->transform(), "Heading", "Pick a lid", 40, UIStyle::Lighter(p.ink, 0.25f), {0, 98},
                   {600, 52}, false);
    auto* pager = UIStyle::Pager(well->transform(), "LidPager", {0, -2}, 760);
    auto* dots = UIStyle::Dots(well->transform(), "LidDots", {0, -92});
    // Both references are made before either Setup call, because the pager's callback needs the
    // dots and the dots' callback needs the pager.
    engine::Ref<UIDotsPager> dotsRef(dots);
    engine::Ref<UIPager> pagerRef(pager);
    // Swiping the pager moves the dots, and the dots' callback below moves the pager in return.
    // Both start at index 1, so they agree before the first change.
    pager->Setup({"Strawberry", "Mint Swirl", "Blueberry", "Lemon Drop"}, 1, [dotsRef](int v) {
        if (auto* d = dotsRef.get()) d->SetValue(v, false);
    });
    // The 4 must match the number of names given to the pager, or a dot would stand for no entry.
    dots->Setup(4, 1, [pagerRef](int v) {
        if (auto* pg = pagerRef.get()) pg->SetValue(v, false);
    });

    // Captures by reference, which holds because it is called right here and not kept. Rows are
    // 100 high and their centres 108 apart, at -312 and -420, which leaves 8 units between them.
    auto row = [&](const char* name, const char* label, bool on, float y) {
        auto* r = UIStyle::Rect(body, name, {0, y}, {760, 100});
        UIStyle::Label(r, "Label", label, 50, p.ink, {-150, 0}, {460, 90}, true,
                       engine::TextAnchor::MiddleLeft);
        UIStyle::Switch(r, "Switch", on, {290, 0});
    };
    row("SoundRow", "Sound", true, -312);
    row("VibrationRow", "Vibration", false, -420);

    auto* claim = UIStyle::Button(body, "Claim", "Claim x3", p.green, {-210, -560}, {390, 136}, 60);
    auto* next = UIStyle::Button(body, "Continue", "Continue", p.pink, {210, -560}, {390, 136}, 60);
    engine::Ref<PanelManager> m(manager);
    // Captures its own copy of the reference, as it runs after this function's locals are gone.
    // Claim, Continue and the close button share it, so all three just hide the dialog and no
    // reward is paid.
    auto hide = [m]() {
        if (auto* pm = m.get()) pm->hidePanels();
    };
    claim->onClick.AddListener(claim, hide);
    next->onClick.AddListener(next, hide);
    panel.close->onClick.AddListener(panel.close, hide);

    // Brings the dialog back once it is closed.
    auto* again = UIStyle::IconButton(top, "Show", ShapeKind::Star, p.purple, {420, 0}, 110);
    // Finds the panel by name, so the text must equal the name given to UIStyle::Panel above.
    again->onClick.AddListener(again, [m]() {
        if (auto* pm = m.get()) pm->toggleShowPanel("Panel-Dialogs");
    });
}

}  // namespace game
