/*
 * Builds the game's interface pieces in code from shapes and text. Rect and Fill make the nodes,
 * ShapeImage and Label put graphics on them, and the larger builders stack those into panels,
 * buttons, switches, stars, counters and pagers. Fixed tints come from one shared palette, and
 * Darker and Lighter derive rims and highlights from a base colour. In the tappable pieces the
 * root's own image takes the touch and the decoration above it has raycasts switched off. Creation
 * order is drawing order, so shadows and bases are made before the faces that cover them.
 */
#include "game/ui/UIStyle.h"

#include <algorithm>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ui/ButtonImageOfsetWhenClicked.h"
#include "game/ui/TogglePin.h"
#include "game/ui/UIDot.h"
#include "game/ui/UIDotsPager.h"
#include "game/ui/UIPager.h"

namespace game {

using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::Shape;
using engine::ShapeKind;

// Built on the first call and kept until exit, so callers may hold the returned reference.
const UIStyle::Palette& UIStyle::colors() {
    static const Palette p;
    return p;
}

// Scales the colour channels towards black and keeps alpha: 0.5 with amount 0.3 gives 0.35.
// Nothing is clamped, so amount belongs in 0 to 1.
Color UIStyle::Darker(const Color& c, float amount) {
    return {c.r * (1 - amount), c.g * (1 - amount), c.b * (1 - amount), c.a};
}

Color UIStyle::Lighter(const Color& c, float amount) {
    return {c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a};
}

RectTransform* UIStyle::Canvas(const std::string& name, int sortingOrder, bool shrinkToFit) {
    auto* rt = RectTransform::Create(name);
    auto* canvas = rt->gameObject()->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    canvas->SetShrinkToFit(shrinkToFit);
    return rt;
}

// Both anchors are the same point, so sizeDelta is the element's real size and pos is its offset
// from that point. HorizontalFill depends on this when it reads a size back.
RectTransform* UIStyle::Rect(engine::Transform* parent, const std::string& name, glm::vec2 pos,
                             glm::vec2 size, glm::vec2 anchor) {
    auto* rt = RectTransform::Create(name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

// Follows the parent's size instead of having its own; used for full-screen layers and for a face
// that must match its root.
RectTransform* UIStyle::Fill(engine::Transform* parent, const std::string& name) {
    auto* rt = RectTransform::Create(name, parent);
    rt->StretchToParent();
    return rt;
}

Image* UIStyle::ShapeImage(engine::Transform* parent, const std::string& name, const Shape& shape,
                           const Color& color, glm::vec2 pos, glm::vec2 size) {
    auto* rt = Rect(parent, name, pos, size);
    auto* img = rt->gameObject()->AddComponent<Image>();
    // A Texture shape carries nothing to draw as a shape, so the image is left as it was created.
    if (shape.kind != ShapeKind::Texture) img->SetShape(shape);
    img->SetColor(color);
    return img;
}

// The well needs a fixed size, as made by Rect; a stretched one has a sizeDelta that is not its
// size. The inset is taken off both sides: a 400 x 60 well with inset 6 gets a 388 x 48 fill. It
// starts empty, and the caller moves the fill amount.
Image* UIStyle::HorizontalFill(Image* well, const std::string& name, const Shape& shape, const Color& color,
                               float inset) {
    const glm::vec2 size = well->rectTransform()->sizeDelta() - glm::vec2(2 * inset);
    auto* fill = ShapeImage(well->transform(), name, shape, color, {0, 0}, size);
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    fill->SetFillAmount(0);
    fill->SetRaycastTarget(false);
    return fill;
}

// Call it before making the graphic it belongs under, because later siblings draw on top.
Image* UIStyle::Shadow(engine::Transform* parent, glm::vec2 pos, glm::vec2 size, float radius, float softness,
                       float alpha) {
    auto* img = ShapeImage(parent, "Shadow", Shape::RoundedRect(radius).WithSoftness(softness),
                           {0.25f, 0.08f, 0.30f, alpha}, pos, size);
    img->SetRaycastTarget(false);
    return img;
}

engine::Text* UIStyle::Label(engine::Transform* parent, const std::string& name, const std::string& text,
                             float size, const Color& color, glm::vec2 pos, glm::vec2 rectSize, bool bold,
                             engine::TextAnchor align) {
    auto* rt = Rect(parent, name, pos, rectSize);
    auto* t = rt->gameObject()->AddComponent<engine::Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetFontStyle(bold ? engine::FontStyle::Bold : engine::FontStyle::Regular);
    t->SetAlignment(align);
    // Labels lie over buttons; a raycast target here would take the tap meant for the root below.
    t->SetRaycastTarget(false);
    return t;
}

// Comes back inactive and with alpha 0, so showing it takes both steps: activate the object and
// raise the group's alpha.
engine::CanvasGroup* UIStyle::Overlay(engine::Transform* parent) {
    auto* rt = Fill(parent, "Overlay");
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->SetColor(colors().overlay);
    auto* group = rt->gameObject()->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0);
    rt->gameObject()->SetActive(false);
    return group;
}

// `title` names the root object, while `caption` is the text the player reads. The close button
// gets its look here but no click handler; the owner connects it through the returned parts.
UIStyle::PanelParts UIStyle::Panel(engine::Transform* parent, const std::string& title,
                                   const std::string& caption, glm::vec2 cardSize, const Color& ribbon) {
    const Palette& p = colors();
    PanelParts parts;
    auto* root = Fill(parent, title);
    parts.root = root->gameObject();
    parts.root->AddComponent<engine::CanvasGroup>();
    parts.animator = parts.root->AddComponent<engine::Animator>();
    // Panels also open while the time scale is 0, as the pause panel does; on scaled time their
    // animation would never advance.
    parts.animator->updateMode = engine::Animator::UpdateMode::UnscaledTime;
    parts.animator->SetController(engine::AnimatorControllers::Visible());

    auto* card = Rect(root, "Card", {0, -40}, cardSize);
    parts.card = card;
    Shadow(card, {0, -22}, cardSize + glm::vec2(8, 8), 72, 26, 0.32f);
    auto* body =
        ShapeImage(card, "Body", Shape::RoundedRect(64).WithBorder(10, p.cardEdge), p.card, {0, 0}, cardSize);
    parts.body = body->rectTransform();
    // A soft tint at the bottom of the card keeps it from looking flat.
    body->SetGradientBottom(Color(1.0f, 0.95f, 0.98f, 1));

    // The ribbon with the caption, overlapping the card's top edge.
    const glm::vec2 ribbonSize(cardSize.x * 0.78f, 150);
    // Measured from the card's centre. On a card 1000 high the ribbon's centre is at 494 and it
    // spans 419 to 569, so 69 units stand above the card's top edge at 500.
    const glm::vec2 ribbonPos(0, cardSize.y * 0.5f - 6);
    Shadow(card, ribbonPos + glm::vec2(0, -14), ribbonSize, 48, 14, 0.25f);
    // The same size as the ribbon but 12 lower and darker, so just a strip shows beneath it and
    // reads as thickness.
    auto* rbase = ShapeImage(card, "RibbonBase", Shape::RoundedRect(48), Darker(ribbon, 0.22f),
                             ribbonPos + glm::vec2(0, -12), ribbonSize);
    rbase->SetRaycastTarget(false);
    auto* rib =
        ShapeImage(card, "Ribbon", Shape::RoundedRect(48), Lighter(ribbon, 0.18f), ribbonPos, ribbonSize);
    rib->SetGradientBottom(ribbon);
    auto* gloss = ShapeImage(rib->transform(), "Gloss", Shape::RoundedRect(34), {1, 1, 1, 0.22f},
                             {0, ribbonSize.y * 0.22f}, {ribbonSize.x - 40, ribbonSize.y * 0.36f});
    gloss->SetRaycastTarget(false);
    parts.caption =
        Label(rib->transform(), "Caption", caption, 76, Color(1), {0, 4}, ribbonSize - glm::vec2(40, 20));
    parts.caption->SetOutline(Darker(ribbon, 0.35f), 5);
    parts.caption->SetShadow({0.3f, 0.05f, 0.2f, 0.35f}, {0, -6});
    // A long caption shrinks from 76 down to 40 to stay inside the ribbon.
    parts.caption->SetBestFit(true, 40, 76);

    // 144 reference pixels: a fingertip (48 dp), clear of the ribbon.
    parts.close = IconButton(card, "Close", ShapeKind::Cross, p.pink,
                             {cardSize.x * 0.5f - 20, cardSize.y * 0.5f - 20}, 144);
    return parts;
}

// Layers from back to front are shadow, base, face, then gloss and label as children of the face,
// so those two travel with it when it is pressed.
engine::Button* UIStyle::Button(engine::Transform* parent, const std::string& name, const std::string& label,
                                const Color& color, glm::vec2 pos, glm::vec2 size, float fontSize) {
    constexpr float kDepth = 14;
    // Half the height gives a full pill until the cap: a height of 100 gives 50, a height of 160
    // gives 56.
    const float radius = std::min(size.y * 0.5f, 56.0f);
    // The extra depth makes room for face and base together. With a height of 100 the root spans
    // -57 to 57, the face -43 to 57 and the base -57 to 43, which leaves 14 units of base visible
    // below the face.
    auto* root = Rect(parent, name, pos, size + glm::vec2(0, kDepth));
    auto* hit = root->gameObject()->AddComponent<Image>();
    // Invisible, but it is the touch area: the visible layers ignore raycasts, so a tap anywhere
    // in the rectangle lands here.
    hit->SetColor(Color(0));

    Shadow(root, {0, -kDepth * 0.5f - 10}, size, radius, 16, 0.3f);
    ShapeImage(root, "Base", Shape::RoundedRect(radius), Darker(color, 0.3f), {0, -kDepth * 0.5f}, size)
        ->SetRaycastTarget(false);
    auto* face = ShapeImage(root, "Face", Shape::RoundedRect(radius).WithBorder(4, Darker(color, 0.12f)),
                            Lighter(color, 0.28f), {0, kDepth * 0.5f}, size);
    face->SetGradientBottom(color);
    face->SetRaycastTarget(false);
    auto* gloss = ShapeImage(face->transform(), "Gloss", Shape::RoundedRect(radius * 0.7f), {1, 1, 1, 0.28f},
                             {0, size.y * 0.2f}, {size.x - radius * 0.9f, size.y * 0.32f});
    gloss->SetRaycastTarget(false);
    // An empty label creates no text object at all, leaving the face free for other content.
    if (!label.empty()) {
        auto* t =
            Label(face->transform(), "Label", label, fontSize, Color(1), {0, 2}, size - glm::vec2(48, 16));
        t->SetOutline(Darker(color, 0.42f), 5);
        t->SetShadow({0.2f, 0.05f, 0.2f, 0.3f}, {0, -5});
        t->SetBestFit(true, 24, static_cast<int>(fontSize));
    }

    auto* button = root->gameObject()->AddComponent<engine::Button>();
    // The press tint has to go to the face; on the invisible root image it would not be seen.
    button->SetTargetGraphic(face);
    button->colors.pressedColor = {0.92f, 0.92f, 0.92f, 1};
    auto* press = root->gameObject()->AddComponent<ButtonImageOfsetWhenClicked>();
    press->image = face->rectTransform();
    // Comes to -12, two units short of the depth, so a thin edge of the base remains below the
    // pressed face.
    press->offset = {0, -kDepth + 2};
    return button;
}

// The layering of Button with circles of diameter `d`. The touch area is the whole rectangle,
// corners included: 144 x 154 for a `d` of 144.
engine::Button* UIStyle::IconButton(engine::Transform* parent, const std::string& name, ShapeKind icon,
                                    const Color& color, glm::vec2 pos, float d, float iconAngle) {
    constexpr float kDepth = 10;
    auto* root = Rect(parent, name, pos, {d, d + kDepth});
    root->gameObject()->AddComponent<Image>()->SetColor(Color(0));
    auto* shadow = ShapeImage(root, "Shadow", Shape::Of(ShapeKind::Circle).WithSoftness(12),
                              {0.25f, 0.08f, 0.3f, 0.3f}, {0, -kDepth * 0.5f - 8}, {d, d});
    shadow->SetRaycastTarget(false);
    ShapeImage(root, "Base", Shape::Of(ShapeKind::Circle), Darker(color, 0.3f), {0, -kDepth * 0.5f}, {d, d})
        ->SetRaycastTarget(false);
    auto* face = ShapeImage(root, "Face", Shape::Of(ShapeKind::Circle).WithBorder(5, Color(1)),
                            Lighter(color, 0.25f), {0, kDepth * 0.5f}, {d, d});
    face->SetGradientBottom(color);
    face->SetRaycastTarget(false);
    Shape iconShape = Shape::Of(icon);
    iconShape.thickness = 0.17f;
    auto* ic = ShapeImage(face->transform(), "Icon", iconShape, Color(1), {0, 0}, {d * 0.62f, d * 0.62f});
    ic->SetRaycastTarget(false);
    // Turns the icon alone, so the gradient, base and shadow keep their light from above. Pager
    // passes 180 to get a left arrow from the right-pointing one.
    if (iconAngle != 0) ic->transform()->SetLocalEulerAngles({0, 0, iconAngle});
    auto* button = root->gameObject()->AddComponent<engine::Button>();
    button->SetTargetGraphic(face);
    auto* press = root->gameObject()->AddComponent<ButtonImageOfsetWhenClicked>();
    press->image = face->rectTransform();
    press->offset = {0, -kDepth + 2};
    return button;
}

engine::Toggle* UIStyle::Switch(engine::Transform* parent, const std::string& name, bool on, glm::vec2 pos) {
    const Palette& p = colors();
    const glm::vec2 size(170, 84);
    auto* root = Rect(parent, name, pos, size);
    // Built inactive: the knob is placed when the switch is enabled.
    root->gameObject()->SetActive(false);
    auto* track = root->gameObject()->AddComponent<Image>();
    track->SetShape(Shape::RoundedRect(42).WithBorder(5, Darker(p.switchOff, 0.12f)));
    track->SetColor(p.switchOff);
    // Covers the whole track. As the toggle's graphic it is shown for on and hidden for off, which
    // uncovers the grey track below.
    auto* onFill = ShapeImage(root, "On", Shape::RoundedRect(42).WithBorder(5, Darker(p.green, 0.2f)),
                              p.green, {0, 0}, size);
    onFill->SetGradientBottom(Darker(p.green, 0.08f));
    onFill->SetRaycastTarget(false);
    // Holds both the knob and its shadow, so sliding this one node moves them together. Made after
    // the green fill to draw above it.
    auto* knobRoot = Rect(root, "Knob", {0, 0}, {68, 68});
    auto* shadow = ShapeImage(knobRoot, "Shadow", Shape::Of(ShapeKind::Circle).WithSoftness(6),
                              {0.2f, 0.05f, 0.25f, 0.3f}, {0, -5}, {64, 64});
    shadow->SetRaycastTarget(false);
    auto* knob = ShapeImage(knobRoot, "Face", Shape::Of(ShapeKind::Circle), Color(1), {0, 0}, {68, 68});
    knob->SetGradientBottom(Color(0.93f, 0.90f, 0.96f, 1));
    knob->SetRaycastTarget(false);

    auto* toggle = root->gameObject()->AddComponent<engine::Toggle>();
    // Sets the starting state without raising the change event, since building a switch is not a
    // player's choice.
    toggle->SetIsOnWithoutNotify(on);
    toggle->SetGraphic(onFill);
    toggle->SetTargetGraphic(track);
    auto* pin = root->gameObject()->AddComponent<TogglePin>();
    pin->pin = knobRoot;
    // The track is 85 from centre to end and the knob 34, so at 43 the knob stops 8 short of the
    // end, the same gap as above and below it (42 - 34). The full slide of 86 units takes about
    // 0.12 seconds at 700 per second.
    pin->fromX = 43;
    pin->toX = -43;
    pin->speed = 700;
    // Must come last: the toggle and the pin's fields have to be set before their enable code
    // runs.
    root->gameObject()->SetActive(true);
    return toggle;
}

// Returns the "Face" child, not the root. Scaling or recolouring the result leaves the shadow
// alone; to move the whole star, move its parent. Borders, corner and shadow are fractions of
// `size`, so the look holds at any scale.
Image* UIStyle::Star(engine::Transform* parent, const std::string& name, bool filled, glm::vec2 pos,
                     float size) {
    const Palette& p = colors();
    auto* root = Rect(parent, name, pos, {size, size});
    auto* shadow = ShapeImage(root, "Shadow", Shape::Of(ShapeKind::Star).WithSoftness(size * 0.05f),
                              {0.3f, 0.1f, 0.3f, 0.22f}, {0, -size * 0.06f}, {size, size});
    shadow->SetRaycastTarget(false);
    Shape s = Shape::Of(ShapeKind::Star);
    s.cornerRadius = size * 0.06f;
    // The star is a child after its shadow: parents draw before their children.
    auto* star = Fill(root, "Face")->gameObject()->AddComponent<Image>();
    if (filled) {
        star->SetShape(s.WithBorder(size * 0.06f, p.goldEdge));
        star->SetColor({1.0f, 0.93f, 0.42f, 1});
        star->SetGradientBottom(Color(1.0f, 0.72f, 0.12f, 1));
    } else {
        star->SetShape(s.WithBorder(size * 0.05f, Darker(p.starEmpty, 0.12f)));
        star->SetColor(p.starEmpty);
    }
    return star;
}

Image* UIStyle::CurrencyIcon(engine::Transform* parent, ShapeKind icon, glm::vec2 pos, float size) {
    const Palette& p = colors();
    // Coin gets the gold colours; every other kind keeps its own shape but takes the diamond's
    // colours and name.
    const bool coin = icon == ShapeKind::Coin;
    Shape s = Shape::Of(icon).WithBorder(size * 0.08f, coin ? p.goldEdge : p.diamondEdge);
    auto* img = ShapeImage(parent, coin ? "Coin" : "Diamond", s, coin ? Lighter(p.gold, 0.2f) : p.diamond,
                           pos, {size, size});
    img->SetGradientBottom(coin ? p.gold : Darker(p.diamond, 0.05f));
    img->SetRaycastTarget(false);
    return img;
}

// Returns the amount text, so the caller can keep it and rewrite the number.
engine::Text* UIStyle::Counter(engine::Transform* parent, const std::string& name, ShapeKind icon,
                               const std::string& amount, glm::vec2 pos, glm::vec2 size) {
    const Palette& p = colors();
    auto* root = Rect(parent, name, pos, size);
    auto* pill = root->gameObject()->AddComponent<Image>();
    pill->SetShape(Shape::RoundedRect(size.y * 0.5f).WithBorder(6, p.cardEdge));
    pill->SetColor(Color(1, 1, 1, 0.96f));
    // The icon is larger than the pill and hangs over its left end. For a 300 x 80 pill it is 89.6
    // wide, centred at -116.4, and so reaches 11.2 units past the edge.
    CurrencyIcon(root, icon, {-size.x * 0.5f + size.y * 0.42f, 0}, size.y * 1.12f);
    // Shifted right by 0.36 of the height to centre the number in the space beside the icon.
    auto* t = Label(root, "Amount", amount, size.y * 0.5f, p.ink, {size.y * 0.36f, 0},
                    {size.x - size.y * 1.1f, size.y});
    return t;
}

UIPager* UIStyle::Pager(engine::Transform* parent, const std::string& name, glm::vec2 pos, float width) {
    const Palette& p = colors();
    auto* root = Rect(parent, name, pos, {width, 120});
    // Built inactive: the pager wires its arrows when it wakes.
    root->gameObject()->SetActive(false);
    auto* well = root->gameObject()->AddComponent<Image>();
    well->SetShape(Shape::RoundedRect(60).WithBorder(5, p.cardEdge));
    well->SetColor(p.well);
    well->SetRaycastTarget(false);
    auto* pager = root->gameObject()->AddComponent<UIPager>();
    pager->reverse = true;
    // 52 is half an arrow's width, so the arrows end flush with the well: at width 600 they are
    // centred at 248 and reach 300.
    const float x = width * 0.5f - 52;
    // With `reverse`, buttonNext sits on the left and steps back; buttonPrev on the right steps on.
    pager->buttonNext = IconButton(root, "ArrowLeft", ShapeKind::Arrow, p.blue, {-x, 4}, 104, 180);
    pager->buttonPrev = IconButton(root, "ArrowRight", ShapeKind::Arrow, p.blue, {x, 4}, 104);
    // Spacers pair with the arrow shown on their side (the previous side is the left one here).
    pager->spacePrev = Rect(root, "SpaceLeft", {-x, 0}, {104, 104})->gameObject();
    pager->spaceNext = Rect(root, "SpaceRight", {x, 0}, {104, 104})->gameObject();
    // Two arrows take 208 of the 260 units left out, which keeps 26 clear on either side of the
    // text. It stays empty until the pager selects an item.
    pager->textValue = Label(root, "Value", "", 54, p.ink, {0, 0}, {width - 260, 100});
    pager->textValue->SetBestFit(true, 28, 54);
    // Waking is held back to this point because the arrows, spacers and text must already be
    // assigned.
    root->gameObject()->SetActive(true);
    return pager;
}

// Registers the dot once under its name; later calls find it and return the same template.
// Resources takes ownership, so callers keep a plain pointer and must not delete it.
const engine::Template* UIStyle::DotTemplate() {
    if (const auto* t = engine::Resources::LoadTemplate("UIDot")) return t;
    return engine::Resources::AddTemplate(
        std::make_unique<engine::Template>("UIDot", [](engine::GameObject& root) {
            // Swapped in before the image and button are added, since interface graphics need a
            // RectTransform for their size.
            auto* rt = root.ReplaceTransform<RectTransform>();
            rt->SetSizeDelta({56, 56});
            auto* img = root.AddComponent<Image>();
            img->SetShape(Shape::Of(ShapeKind::Circle).WithBorder(5, Color(1, 1, 1, 0.9f)));
            img->SetColor(Color(1));
            root.AddComponent<engine::Button>()->colors.pressedColor = {0.9f, 0.9f, 0.9f, 1};
            // Added after the Button, so the button is already there for the dot to listen to.
            root.AddComponent<UIDot>()->icon = img;
        }));
}

// Comes back as an empty row; the dots appear when the caller runs Setup on the pager.
UIDotsPager* UIStyle::Dots(engine::Transform* parent, const std::string& name, glm::vec2 pos) {
    auto* root = Rect(parent, name, pos, {400, 64});
    auto* row = root->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    row->spacing = 22;
    row->childAlignment = engine::TextAnchor::MiddleCenter;
    // The layout only positions the dots: they keep their own 56 units and are not spread across
    // the row. With the spacing of 22, five dots take 368 of the 400 units and stay centred; six
    // take 446 and run past both ends.
    row->childControlWidth = row->childControlHeight = false;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    auto* dots = root->gameObject()->AddComponent<UIDotsPager>();
    dots->dotPrefab = DotTemplate();
    dots->selectedColor = colors().pink;
    dots->normalColor = colors().starEmpty;
    return dots;
}

}  // namespace game
