/*
 * Builds the tutorial's canvas and wires its widgets into a TutorialController, which is returned
 * to the caller. Everything hangs under one root inside the safe area, and a canvas group on that
 * root lets presses pass through the whole overlay. Most widgets start hidden, some by being
 * inactive, some by zero alpha and some by both, so whoever shows one has to undo what was set
 * here. Widgets are anchored to the top or bottom edge according to what they point at, so they
 * keep their distance from it on screens of other heights.
 */
#include "game/scenes/TutorialOverlay.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllers.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/SafeArea.h"
#include "game/ui/TutorialController.h"
#include "game/ui/UIStyle.h"

namespace game {

namespace {

using engine::Color;
using engine::Shape;
using engine::ShapeKind;

// Adds the canvas group and the animator together and returns only the animator; the group can be
// fetched from the object afterwards. Call it once per object, since each call adds both
// components again.
engine::Animator* PopAnimator(engine::GameObject* go) {
    go->AddComponent<engine::CanvasGroup>();
    auto* animator = go->AddComponent<engine::Animator>();
    // Unscaled time lets the tutorial animate while the game's time is stopped.
    animator->updateMode = engine::Animator::UpdateMode::UnscaledTime;
    animator->SetController(engine::AnimatorControllers::Visible());
    return animator;
}

// An arrow pointing down at a button.
engine::RectTransform* Arrow(engine::Transform* parent, const char* name, glm::vec2 pos) {
    const auto& p = UIStyle::colors();
    // Anchored to the middle of the parent's bottom edge, so `pos` counts up from there.
    auto* root = UIStyle::Rect(parent, name, pos, {170, 170}, {0.5f, 0.0f});
    root->SetPivot({0.5f, 0.0f});  // the tip: placed on the button's arrow point
    auto* shadow = UIStyle::ShapeImage(root, "Shadow", Shape::Of(ShapeKind::Arrow).WithSoftness(10),
                                       {0.2f, 0.05f, 0.2f, 0.35f}, {0, -8}, {170, 170});
    shadow->SetRaycastTarget(false);
    // The arrow shape points right by itself; a turn of -90 degrees points it down. The face needs
    // the same turn to match its shadow.
    shadow->transform()->SetLocalEulerAngles({0, 0, -90});
    Shape s = Shape::Of(ShapeKind::Arrow);
    s.thickness = 0.26f;
    auto* face = UIStyle::ShapeImage(root, "Face", s.WithBorder(8, UIStyle::Darker(p.yellow, 0.3f)), p.yellow,
                                     {0, 0}, {170, 170});
    face->SetRaycastTarget(false);
    face->transform()->SetLocalEulerAngles({0, 0, -90});
    root->gameObject()->SetActive(false);
    return root;
}

}  // namespace

TutorialController* AddTutorialOverlay(engine::Transform* targetPicture) {
    const auto& p = UIStyle::colors();
    auto* canvas = UIStyle::Canvas("Tutorial", 5);
    auto* safe = UIStyle::Fill(canvas, "SafeArea");
    safe->gameObject()->AddComponent<SafeArea>();
    auto* root = UIStyle::Fill(safe, "TutorialController");
    // Has to come before the GetComponent call below, which fetches the canvas group added here.
    PopAnimator(root->gameObject());
    // The overlay only points: presses go through it to the candy buttons.
    auto* group = root->gameObject()->GetComponent<engine::CanvasGroup>();
    group->SetBlocksRaycasts(false);
    group->SetInteractable(false);
    auto* tutorial = root->gameObject()->AddComponent<TutorialController>();

    auto* glow = UIStyle::ShapeImage(root, "buttonsRectTrs", Shape::RoundedRect(90).WithBorder(12, p.yellow),
                                     {1, 1, 1, 0.12f}, {0, 150}, {820, 280});
    glow->rectTransform()->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    // The position is set again after the anchors, so that 150 counts from the bottom edge and not
    // from the centre.
    glow->rectTransform()->SetAnchoredPosition({0, 150});
    glow->SetRaycastTarget(false);
    glow->gameObject()->SetActive(false);
    tutorial->buttonsRectTrs = glow->rectTransform();

    // Starting places only: the glow reaches up to 290 (150 + 140), so the tips begin 110 units
    // above it.
    tutorial->arrow = Arrow(root, "arrow", {0, 400});
    tutorial->arrow2 = Arrow(root, "arrow2", {200, 400});

    // Under the top bar, over the dispenser: the bottle below stays in sight on every shape,
    // and on tall phones the bubble stands in the gap above the dispenser.
    auto* bubble = UIStyle::Rect(root, "hint", {0, -520}, {900, 230}, {0.5f, 1.0f});
    // The bubble gets a group and an animator of its own, so it can appear and vanish apart from
    // the root.
    tutorial->hint = PopAnimator(bubble->gameObject());
    // Created before the card so that it lies behind it.
    UIStyle::Shadow(bubble, {0, -12}, {900, 230}, 60, 20, 0.3f);
    auto* card = UIStyle::ShapeImage(bubble, "Card", Shape::RoundedRect(60).WithBorder(8, p.cardEdge), p.card,
                                     {0, 0}, {900, 230});
    card->SetRaycastTarget(false);
    auto* text = UIStyle::Label(card->transform(), "Text", "", 54, p.ink, {0, 0}, {820, 190});
    text->SetBestFit(true, 30, 54);
    bubble->gameObject()->SetActive(false);

    auto* header = UIStyle::Label(root, "header", "How to play", 64, Color(1), {0, -300}, {800, 100});
    header->rectTransform()->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    header->rectTransform()->SetAnchoredPosition({0, -300});
    header->SetOutline(UIStyle::Darker(p.pink, 0.3f), 6);
    auto* headerGroup = header->gameObject()->AddComponent<engine::CanvasGroup>();
    // Hidden by alpha alone; the object stays active, so raising the alpha is enough to show it.
    headerGroup->SetAlpha(0);
    tutorial->header = headerGroup;

    // The highlight of the match step: a ring that the mask carries over the recipe picture.
    auto* mask = UIStyle::ShapeImage(root, "maskTrs", Shape::RoundedRect(40).WithBorder(12, p.yellow),
                                     {1, 1, 1, 0}, {0, 0}, {300, 360});
    mask->SetRaycastTarget(false);
    // Hidden twice, by alpha and by being inactive, so showing the ring takes both steps.
    mask->gameObject()->AddComponent<engine::CanvasGroup>()->SetAlpha(0);
    mask->gameObject()->SetActive(false);
    tutorial->maskTrs = mask->rectTransform();
    // Despite its name this is a sibling of the ring, not its child, so moving the ring does not
    // carry it along. At 280 by 340 it fits inside the 300 by 360 ring with 10 units to spare on
    // each side.
    auto* child = UIStyle::ShapeImage(root, "maskChildTrs", Shape::RoundedRect(40), {1, 0.95f, 0.6f, 0.25f},
                                      {0, 0}, {280, 340});
    child->SetRaycastTarget(false);
    tutorial->maskChildTrs = child->rectTransform();
    // The cast gives null when the picture is not a rect transform, and without a picture the
    // field is left alone, so its reader has to allow for an empty target.
    if (targetPicture) tutorial->tvRectTrs = dynamic_cast<engine::RectTransform*>(targetPicture);

    // Created last, so it draws over the rest of the overlay.
    auto* final = UIStyle::Label(root, "finalGo", "Now you try!", 96, Color(1), {0, 0}, {900, 160});
    final->SetOutline(UIStyle::Darker(p.green, 0.35f), 8);
    final->gameObject()->AddComponent<engine::CanvasGroup>()->SetAlpha(0);
    final->gameObject()->SetActive(false);
    tutorial->finalGo = final->gameObject();
    return tutorial;
}

}  // namespace game
