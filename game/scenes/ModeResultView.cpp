/*
 * Builds the widgets of a won panel's result view into ready-made panel parts and stores the ones
 * that change or get pressed in the ModeResultPanel. The view becomes the single entry of a
 * UISwitcher on the panel's root. Both amounts start as "+0", and no click handlers are attached
 * here; the panel receives the buttons as pointers.
 */
#include "game/scenes/ModeResultView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/modes/ModeResultPanel.h"
#include "game/ui/UISwitcher.h"

namespace game {

void ModeResultView::Build(ModeResultPanel& panel, const UIStyle::PanelParts& parts,
                           engine::ShapeKind currency, const engine::Color& currencyEdge) {
    const auto& p = UIStyle::colors();
    auto* content = UIStyle::Fill(parts.body, "Result");
    auto* switcher = parts.root->AddComponent<UISwitcher>();
    switcher->views = {content->gameObject()};
    panel.switcher = switcher;

    UIStyle::Label(content, "textEarned", "You earned", 52, p.ink, {0, 300}, {700, 70}, false);
    auto* pill =
        UIStyle::ShapeImage(content, "Reward", engine::Shape::RoundedRect(60).WithBorder(6, currencyEdge),
                            p.well, {0, 180}, {520, 140});
    pill->SetRaycastTarget(false);
    UIStyle::CurrencyIcon(pill->transform(), currency, {-150, 0}, 110);
    panel.textYouGot = UIStyle::Label(pill->transform(), "textYouGot", "+0", 90, p.ink, {50, 0}, {320, 120});

    auto* twice = UIStyle::Button(content, "buttonDouble", "", p.green, {0, 0}, {620, 150}, 56);
    auto* face = twice->transform()->Find("Face");
    // The offer's contents go under the button's "Face" child when it has one, so they belong to
    // the drawn face, and otherwise straight under the button.
    engine::Transform* at = face ? face : twice->transform();
    UIStyle::Label(at, "textWatch", "Watch a video", 44, engine::Color(1), {-90, 22}, {380, 56})
        ->SetOutline(UIStyle::Darker(p.green, 0.4f), 4);
    UIStyle::CurrencyIcon(at, currency, {-150, -30}, 56);
    panel.textTriple = UIStyle::Label(at, "textTriple", "+0", 60, engine::Color(1), {-20, -30}, {200, 70});
    panel.textTriple->SetOutline(UIStyle::Darker(p.green, 0.4f), 5);
    // Made with IconButton for its look; it is not interactable, so buttonDouble stays the one
    // control of the offer.
    UIStyle::IconButton(at, "Play", engine::ShapeKind::Arrow, p.yellow, {220, 0}, 96)->SetInteractable(false);
    panel.buttonDouble = twice;

    panel.buttonContinue =
        UIStyle::Button(content, "buttonContinue", "Continue", p.pink, {0, -190}, {560, 150}, 64);
    panel.buttonMenu = UIStyle::Button(content, "buttonMenu", "Menu", p.blue, {0, -360}, {360, 120}, 52);
}

}  // namespace game
