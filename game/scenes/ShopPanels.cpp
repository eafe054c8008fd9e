/*
 * Builds two pieces of the menu's shop in code and hands their widgets to the components that run
 * them. Each builder turns its object off, adds the controller component, creates the children,
 * fills the controller's fields and turns the object on last, so the controller wakes with its
 * wiring complete. Looks that change at run time are passed as functions that restyle an image,
 * and slots and pages are passed as templates, so no slot is created here. Draw order follows
 * creation order among siblings, which is why shadows, halos and faint pictures come before what
 * they lie behind.
 */
#include "game/scenes/ShopPanels.h"

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/content/ContentLibrary.h"
#include "game/content/ItemIcons.h"
#include "game/economy/ButtonBuyBackground.h"
#include "game/economy/Coins.h"
#include "game/economy/PanelSkins.h"
#include "game/economy/PanelSkinsTitles.h"
#include "game/economy/SkinSlot.h"
#include "game/levels/Levels.h"
#include "game/scenes/MenuPanels.h"
#include "game/ui/ConfettiBurst.h"
#include "game/ui/PanelManager.h"
#include "game/ui/Stars.h"
#include "game/ui/UIDotsPager.h"
#include "game/ui/UIStyle.h"
#include "game/ui/UISwitcher.h"

namespace game {

namespace {

using engine::Color;
using engine::Shape;
using engine::ShapeKind;

constexpr float kSlot = 270;
constexpr float kSlotGap = 45;
// 3 * 270 + 2 * 45 = 900. The grid template, the viewport and a third of the strip all use this
// width, so they stay in step when the slot size changes; the footer and the rows around it use a
// literal 900 and do not follow.
constexpr float kPage = 3 * kSlot + 2 * kSlotGap;  // 900
constexpr float kFrameRadius = 40;

// This and InactiveFrame set the same three properties (shape with border, colour, gradient
// bottom), so either can be applied over the other and leaves nothing of it behind. A property
// added to one has to be added to both.
void ActiveFrame(engine::Image& img) {
    const auto& p = UIStyle::colors();
    // Sky blue, so the white models stand out.
    img.SetShape(Shape::RoundedRect(kFrameRadius).WithBorder(8, UIStyle::Lighter(p.blue, 0.55f)));
    img.SetColor({0.88f, 0.95f, 1.0f, 1});
    img.SetGradientBottom(Color(0.72f, 0.86f, 1.0f, 1));
}

// A locked slot is greyed: the item stays a surprise.
void InactiveFrame(engine::Image& img) {
    const auto& p = UIStyle::colors();
    img.SetShape(Shape::RoundedRect(kFrameRadius).WithBorder(8, UIStyle::Darker(p.switchOff, 0.12f)));
    img.SetColor(p.switchOff);
    img.SetGradientBottom(UIStyle::Darker(p.switchOff, 0.06f));
}

// The border is 8% of the image's width at the moment of the call, so a 70 unit icon gets 5.6.
// Size the image before applying the look; a later resize keeps the old border.
void CoinLook(engine::Image& img) {
    const auto& p = UIStyle::colors();
    img.SetShape(
        Shape::Of(ShapeKind::Coin).WithBorder(img.rectTransform()->rect().width * 0.08f, p.goldEdge));
    img.SetColor(UIStyle::Lighter(p.gold, 0.2f));
    img.SetGradientBottom(p.gold);
}

// Sets the same properties as CoinLook, so one icon can change between the two currencies in
// place.
void DiamondLook(engine::Image& img) {
    const auto& p = UIStyle::colors();
    img.SetShape(
        Shape::Of(ShapeKind::Diamond).WithBorder(img.rectTransform()->rect().width * 0.08f, p.diamondEdge));
    img.SetColor(p.diamond);
    img.SetGradientBottom(UIStyle::Darker(p.diamond, 0.05f));
}

// One slot: the frame, a "?" while locked, the item's icon, and the selection mark (a ring with
// a tick in its corner) drawn over them.
const engine::Template& SlotTmpl() {
    // A function-local static is built on the first call and keeps its address until the program
    // ends, which lets Skins store plain pointers to it in the shop.
    static const engine::Template t("SkinSlot", [](engine::GameObject& root) {
        const auto& p = UIStyle::colors();
        // The plain transform is replaced before any child is added, because the children below
        // are parented to the new rect.
        auto* rect = root.ReplaceTransform<engine::RectTransform>();
        rect->SetSizeDelta({kSlot, kSlot});
        auto* slot = root.AddComponent<SkinSlot>();
        slot->spriteActive = ActiveFrame;
        slot->spriteInactive = InactiveFrame;
        // The frame is 254 wide in a 270 slot, which leaves 8 units on each side for the selection
        // ring, drawn at the full slot size.
        auto* frame = UIStyle::ShapeImage(rect, "image", Shape::RoundedRect(kFrameRadius), p.well, {0, 0},
                                          {kSlot - 16, kSlot - 16});
        slot->image = frame;
        auto* locked = UIStyle::Label(rect, "lockedMark", "?", 130, UIStyle::Darker(p.switchOff, 0.3f),
                                      {0, 0}, {200, 200});
        slot->lockedMark = locked->gameObject();
        // 226 wide, so 14 units of frame stay visible on each side. It is created after the "?"
        // and therefore covers it once a picture is shown.
        auto* product = UIStyle::Rect(rect, "imageProduct", {0, 0}, {kSlot - 44, kSlot - 44});
        slot->imageProduct = product->gameObject()->AddComponent<engine::RawImage>();
        // The picture covers most of the frame, so it stays out of raycasts and presses land on
        // the frame behind it.
        slot->imageProduct->SetRaycastTarget(false);
        auto* mark = UIStyle::ShapeImage(rect, "selected",
                                         Shape::RoundedRect(kFrameRadius + 6).WithBorder(12, Color(1)),
                                         Color(1, 1, 1, 0), {0, 0}, {kSlot, kSlot});
        // The ring's fill has zero alpha, so the item shows through and the tint is seen on the
        // white border only.
        mark->SetTint(p.green);
        mark->SetRaycastTarget(false);
        // The badge is centred 101 units right and up from the middle (135 - 34) and is 78 wide,
        // so it reaches 140, 5 units past the slot's edge.
        auto* box = UIStyle::ShapeImage(mark->transform(), "imageCheckBox",
                                        Shape::Of(ShapeKind::Circle).WithBorder(6, Color(1)), p.green,
                                        {kSlot * 0.5f - 34, kSlot * 0.5f - 34}, {78, 78});
        box->SetRaycastTarget(false);
        auto* tick = UIStyle::ShapeImage(box->transform(), "Check", Shape::Of(ShapeKind::Check), Color(1),
                                         {0, 0}, {42, 42});
        tick->SetRaycastTarget(false);
        // The badge and its tick are children of the ring, so switching this one object shows or
        // hides the whole mark.
        slot->selected = mark->gameObject();
        auto* button = root.AddComponent<engine::Button>();
        // The button sits on the root but tints the frame, so the item's picture keeps its colours
        // while pressed.
        button->SetTargetGraphic(frame);
        button->colors.pressedColor = {0.9f, 0.9f, 0.9f, 1};
        slot->button = button;
    });
    return t;
}

// One page: three rows of three slots.
const engine::Template& GridTmpl() {
    static const engine::Template t("SkinsGrid", [](engine::GameObject& root) {
        root.ReplaceTransform<engine::RectTransform>()->SetSizeDelta({kPage, kPage});
        auto* grid = root.AddComponent<engine::GridLayoutGroup>();
        grid->cellSize = {kSlot, kSlot};
        grid->spacing = {kSlotGap, kSlotGap};
        // With three columns fixed, nine slots fill the 900 by 900 page exactly; a tenth would
        // start a fourth row outside it.
        grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = 3;
    });
    return t;
}

// A button's face, for content of its own.
engine::Transform* FaceOf(engine::Button* button) {
    // A button without a child named "Face" takes the content on its own transform, so callers get
    // a usable parent either way.
    engine::Transform* face = button->transform()->Find("Face");
    return face ? face : button->transform();
}

// Caption sits in the upper half of a button (y 40) and Amount in the lower half (y -32). Both
// outline the white text with a darkened version of the button's own colour and shrink long text
// to no less than 30.
engine::Text* Caption(engine::Transform* face, const std::string& text, const Color& color) {
    auto* t = UIStyle::Label(face, "Caption", text, 50, Color(1), {0, 40}, {360, 64});
    t->SetOutline(UIStyle::Darker(color, 0.42f), 5);
    t->SetBestFit(true, 30, 50);
    return t;
}

// `x` is the left edge of the number, not its centre: the label is 180 wide, centred at x + 90 and
// left-aligned. With x = -5 it spans -5 to 175, so the digits grow to the right and never into the
// icon.
engine::Text* Amount(engine::Transform* face, const std::string& name, const Color& color, float x) {
    auto* t = UIStyle::Label(face, name, "0", 60, Color(1), {x + 90, -32}, {180, 72}, true,
                             engine::TextAnchor::MiddleLeft);
    t->SetOutline(UIStyle::Darker(color, 0.42f), 5);
    t->SetBestFit(true, 30, 60);
    return t;
}

void AddFooter(engine::RectTransform* body, PanelSkins& shop) {
    const auto& p = UIStyle::colors();
    // The click handlers hold this reference instead of a raw pointer and test it before each
    // call, so a press after the shop is gone does nothing.
    engine::Ref<PanelSkins> self(&shop);
    auto* footer = UIStyle::Rect(body, "Footer", {0, -640}, {900, 220});
    // The three views share one area and are meant for one switcher, so they overlap on purpose.
    auto* offer = UIStyle::Rect(footer, "Offer", {0, 0}, {900, 220});
    auto* spare = UIStyle::Rect(footer, "Spare", {0, 0}, {900, 220});
    auto* owned = UIStyle::Rect(footer, "AllOwned", {0, 0}, {900, 220});

    // The two buttons are 420 wide and centred at -220 and 220, which leaves a gap of 20 between
    // them and 20 at each end of the 900 wide footer.
    auto* unlock = MenuPanels::SoundButton(
        UIStyle::Button(offer, "buttonUnlockRandom", "", p.green, {-220, 0}, {420, 190}));
    Caption(FaceOf(unlock), "Unlock", p.green);
    // The coin is 70 wide at -50, so it ends at -15, 10 units before the number that starts at -5.
    auto* cost = UIStyle::CurrencyIcon(FaceOf(unlock), ShapeKind::Coin, {-50, -32}, 70);
    cost->gameObject()->SetName("imageUnlockRandomValue");
    shop.imageUnlockRandomValue = cost;
    shop.textUnlockRandomValue = Amount(FaceOf(unlock), "textUnlockRandomValue", p.green, -5);
    unlock->onClick.AddListener(unlock, [self] {
        if (self) self->OnUnlockRandom();
    });

    auto* video =
        MenuPanels::SoundButton(UIStyle::Button(offer, "buttonUnlock", "", p.purple, {220, 0}, {420, 190}));
    Caption(FaceOf(video), "Watch video", p.purple);
    // From left to right the row holds the play mark (-167 to -93), the coin (-77 to -13) and the
    // number from 0. Widening one of them means moving the others.
    auto* play =
        UIStyle::ShapeImage(FaceOf(video), "Play", Shape::RoundedRect(14), Color(1), {-130, -32}, {74, 54});
    play->SetRaycastTarget(false);
    auto* arrow = UIStyle::ShapeImage(play->transform(), "Arrow", Shape::Of(ShapeKind::Arrow), p.purple,
                                      {3, 0}, {30, 30});
    arrow->SetRaycastTarget(false);
    shop.textWatchAddValue = Amount(FaceOf(video), "textWatchAddValue", p.purple, 0);
    auto* gain = UIStyle::CurrencyIcon(FaceOf(video), ShapeKind::Coin, {-45, -32}, 64);
    gain->gameObject()->SetName("imageWatchAddValue");
    shop.imageWatchAddValue = gain;
    shop.buttonUnlock = video;
    video->onClick.AddListener(video, [self] {
        if (self) self->OnGet300();
    });

    auto* done = UIStyle::Label(owned, "textAllOwned", "You have them all!", 64, p.ink, {0, 0}, {860, 120});
    done->SetBestFit(true, 36, 64);

    auto* switcherFooter = footer->gameObject()->AddComponent<UISwitcher>();
    // The position in this list is the view's index in the switcher: 0 offer, 1 spare, 2 all
    // owned. The spare view has no content, but removing it would shift the last one to index 1.
    switcherFooter->views = {offer->gameObject(), spare->gameObject(), owned->gameObject()};
    shop.switcherFooter = switcherFooter;
}

// The catalogue, also while the scene is built (before the progression service wakes).
const LevelSet* CatalogueSet() {
    // The loaded library comes first and the active level set is the fallback. The result is
    // borrowed and may be null, so callers test it.
    if (ContentLibrary* content = ContentLibrary::Loaded()) return &content->levelSet();
    return Levels::ActiveLevelSet();
}

}  // namespace

PanelSkins* ShopPanels::Skins(engine::RectTransform* canvas, PanelManager& manager) {
    const auto& p = UIStyle::colors();
    auto panel = UIStyle::Panel(canvas, "Panel-Skins", "Podiums", {980, 1660}, p.pink);
    // The order in which panels are built decides their index in this list.
    manager.panels.emplace_back(panel.animator);
    // Wired first, built when it wakes.
    panel.root->SetActive(false);
    // Added before the shop because the shop takes its five title looks from it just below, while
    // both components are still asleep.
    auto* titles = panel.root->AddComponent<PanelSkinsTitles>();
    auto* shop = panel.root->AddComponent<PanelSkins>();
    auto* body = panel.body;
    shop->imageWithTitle = panel.caption;
    shop->spriteBackgrounds = titles->spriteBackgrounds;
    shop->spritePodiums = titles->spritePodiums;
    shop->spriteJars = titles->spriteJars;
    shop->spriteLids = titles->spriteLids;
    shop->spriteFlavors = titles->spriteFlavors;
    shop->spriteCoin = CoinLook;
    shop->spriteDiamond = DiamondLook;

    auto* balance = UIStyle::Rect(body, "Balance", {0, 680}, {900, 110});
    auto* coins = UIStyle::Counter(balance, "Coins", ShapeKind::Coin, "0", {-200, 0}, {330, 100});
    coins->gameObject()->AddComponent<Coins>()->textCoins = coins;
    coins->SetBestFit(true, 28, 50);
    auto* diamonds = UIStyle::Counter(balance, "Diamonds", ShapeKind::Diamond, "0", {200, 0}, {330, 100});
    // The diamond balance belongs to the Stars component, whose label field is also called
    // textCoins.
    diamonds->gameObject()->AddComponent<Stars>()->textCoins = diamonds;
    diamonds->SetBestFit(true, 28, 50);

    // The pages sit side by side in a strip that a swipe or the dots slide.
    auto* view = UIStyle::Rect(body, "Pages", {0, 150}, {kPage, kPage});
    view->gameObject()->AddComponent<engine::RectMask2D>();
    view->gameObject()->AddComponent<engine::Image>()->SetColor(Color(0));  // catches swipes between slots
    // The strip is three pages (2700) wide. With anchor and pivot at its left edge, x = 0 shows
    // the first page, -900 the second and -1800 the third.
    auto* strip = UIStyle::Rect(view, "spawnPointGridTrs", {0, 0}, {3 * kPage, kPage}, {0.0f, 0.5f});
    strip->SetPivot({0.0f, 0.5f});
    strip->SetAnchoredPosition({0, 0});
    auto* row = strip->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    // The row only places the pages; they keep the 900 by 900 size that their template gives them.
    row->childControlWidth = row->childControlHeight = false;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    row->childAlignment = engine::TextAnchor::MiddleLeft;
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->content = strip;
    scroll->vertical = false;
    // Snapping shows one whole page at a time because the viewport is exactly one page wide.
    scroll->pageSnap = true;
    shop->scrollRect = scroll;
    shop->spawnPointGridTrs = strip;
    shop->prefabGrid = &GridTmpl();
    // All five kinds of item share one slot template; what differs is the content the shop puts
    // in.
    shop->prefabPodiums = shop->prefabJars = shop->prefabLids = shop->prefabBackgrounds =
        shop->prefabFlavors = &SlotTmpl();

    // Dots for the pages, between arrows big enough for a thumb.
    auto* pages = UIStyle::Rect(body, "PageRow", {0, -400}, {900, 150});
    auto* dots = UIStyle::Dots(pages, "pager", {0, 0});
    shop->pager = dots;
    engine::Ref<UIDotsPager> pager(dots);
    // The arrow shape points right by itself, so the back button turns it by 180 degrees and the
    // next button needs no angle.
    auto* prev = MenuPanels::SoundButton(
        UIStyle::IconButton(pages, "buttonPrev", ShapeKind::Arrow, p.blue, {-300, 0}, 144, 180));
    prev->onClick.AddListener(prev, [pager] {
        if (pager) pager->MoveBack();
    });
    auto* next = MenuPanels::SoundButton(
        UIStyle::IconButton(pages, "buttonNext", ShapeKind::Arrow, p.blue, {300, 0}, 144));
    next->onClick.AddListener(next, [pager] {
        if (pager) pager->MoveNext();
    });

    AddFooter(body, *shop);

    // The hint over the grid when the currency is short.
    auto* info = UIStyle::ShapeImage(body, "animatorInfo", Shape::RoundedRect(48).WithBorder(6, p.cardEdge),
                                     p.card, {0, 150}, {760, 170});
    // The hint lies over the middle of the grid, so it lets presses through to the slots beneath.
    info->SetRaycastTarget(false);
    shop->textInfo =
        UIStyle::Label(info->transform(), "textInfo", "Not enough coins", 58, p.pink, {0, 0}, {700, 120});
    shop->textInfo->SetBestFit(true, 32, 58);
    auto* animator = info->gameObject()->AddComponent<engine::Animator>();
    // Unscaled time keeps the hint moving when the game's time is slowed or stopped.
    animator->updateMode = engine::Animator::UpdateMode::UnscaledTime;
    animator->SetController(engine::AnimatorControllers::Info());
    shop->animatorInfo = animator;

    // The manager is looked up at the time of the press, not captured, so the handler does nothing
    // when there is none.
    MenuPanels::SoundButton(panel.close)->onClick.AddListener(panel.close, [] {
        if (PanelManager* panels = PanelManager::Instance()) panels->hidePanels();
    });
    // This wakes the titles and the shop. Wiring added to this function belongs above it, or it
    // comes too late for their start-up code.
    panel.root->SetActive(true);
    return shop;
}

ButtonBuyBackground* ShopPanels::BackgroundPurchase(engine::Transform* parent, engine::Transform* effects,
                                                    glm::vec2 pos) {
    const auto& p = UIStyle::colors();
    // From the left edge, so narrow screens keep it whole.
    auto* group = UIStyle::Rect(parent, "BackgroundPurchase", pos, {240, 450}, {0.0f, 0.5f});
    // Kept off until the end, so the purchase component wakes with its full list of pieces and its
    // button.
    group->gameObject()->SetActive(false);
    auto* buy = group->gameObject()->AddComponent<ButtonBuyBackground>();

    auto* caption = UIStyle::Label(group, "Caption", "Backgrounds", 44, Color(1), {0, 195}, {240, 60});
    caption->SetOutline(UIStyle::Darker(p.pink, 0.35f), 6);
    caption->SetBestFit(true, 28, 44);

    // The picture: one slice per background, each cut from that background's own icon.
    constexpr float kSide = 210;
    // 226 wide for a 210 picture, which leaves an 8 unit rim, as wide as the border.
    auto* card = UIStyle::ShapeImage(group, "Picture", Shape::RoundedRect(30).WithBorder(8, Color(1)),
                                     p.switchOff, {0, 45}, {kSide + 16, kSide + 16});
    card->SetRaycastTarget(false);
    const LevelSet* set = CatalogueSet();
    // Without a catalogue the count is 0: both loops below are skipped and the card stays empty.
    const int pieces = set ? set->GetItemsCount(ItemType::Background) : 0;
    // Three backgrounds give slices of 70. The divisor falls back to 1, so an empty catalogue does
    // not divide by zero.
    const float w = kSide / static_cast<float>(pieces > 0 ? pieces : 1);
    // One picture of every slice when the build made it: one decode in place of every icon's.
    const Picture slices = set ? set->iconBackgroundSlices : nullptr;
    // Called only from the loops below, where i < pieces; that guarantees a non-null set and a
    // non-zero count. It captures locals by reference, so it must not be stored.
    auto slice = [&](engine::RawImage* image, int i) {
        const float n = static_cast<float>(pieces);
        if (!slices) {
            image->SetTexture(set->GetIconFor(ItemType::Background, i));
            // Slice i is cut from the i-th icon at its own place: with four backgrounds, piece 1
            // shows u from 0.25 to 0.5 of icon 1, so the pieces join into one picture.
            image->SetUVRect({static_cast<float>(i) / n, 0, 1.0f / n, 1});
            return;
        }
        image->SetTexture(slices);
        // In the shared picture the start and width of a slice depend on the number of pieces and
        // the picture's height, so the plain i / n split does not apply here.
        const auto [x, width] = ItemIcons::SliceSpan(i, pieces, slices->height());
        image->SetUVRect({x, 0, width, 1});
    };
    // Faint slices of every background show what the picture becomes once complete.
    for (int i = 0; i < pieces; ++i) {
        // The centre of slice i, counted from the card's left edge: with three slices of 70 the
        // centres are -70, 0 and 70.
        const float x = -kSide * 0.5f + w * (static_cast<float>(i) + 0.5f);
        auto* ghost = UIStyle::Rect(card->transform(), "Ghost" + std::to_string(i), {x, 0}, {w, kSide})
                          ->gameObject()
                          ->AddComponent<engine::RawImage>();
        slice(ghost, i);
        ghost->SetColor({0.5f, 0.45f, 0.55f, 0.5f});
        ghost->SetRaycastTarget(false);
    }
    // A second loop, so that every piece is created after all the ghosts and covers its own ghost
    // when shown.
    for (int i = 0; i < pieces; ++i) {
        const float x = -kSide * 0.5f + w * (static_cast<float>(i) + 0.5f);
        auto* piece = UIStyle::Rect(card->transform(), "Piece" + std::to_string(i), {x, 0}, {w, kSide});
        auto* pic = piece->gameObject()->AddComponent<engine::RawImage>();
        slice(pic, i);
        pic->SetRaycastTarget(false);
        // Fully transparent at first, and a child of the piece, so it hides and shows with it.
        auto* flash =
            UIStyle::ShapeImage(piece, "Flash", Shape::RoundedRect(0), Color(1, 1, 1, 0), {0, 0}, {w, kSide});
        flash->SetRaycastTarget(false);
        // Element i is the piece of background i; keep the list in catalogue order.
        buy->backgroundElements.emplace_back(piece->gameObject());
    }

    // The button: a coin and the price; gold while affordable.
    auto* halo = UIStyle::ShapeImage(group, "haveCoinsGo", Shape::RoundedRect(70).WithSoftness(26),
                                     {1.0f, 0.86f, 0.3f, 0.85f}, {0, -150}, {270, 190});
    halo->SetRaycastTarget(false);
    // The halo was created before the button and is larger (270 by 190 against 230 by 144), so it
    // shows as a rim of about 20 units around it.
    buy->haveCoinsGo = halo->gameObject();
    auto* button = MenuPanels::SoundButton(
        UIStyle::Button(group, "buttonBuyBackground", "", p.yellow, {0, -150}, {230, 144}));
    engine::Transform* face = FaceOf(button);
    UIStyle::CurrencyIcon(face, ShapeKind::Coin, {-62, 0}, 70);
    buy->textCoins = UIStyle::Label(face, "textCoins", "100", 60, Color(1), {50, 0}, {120, 80}, true,
                                    engine::TextAnchor::MiddleLeft);
    buy->textCoins->SetOutline(UIStyle::Darker(p.goldEdge, 0.3f), 5);
    buy->textCoins->SetBestFit(true, 30, 60);
    buy->button = button;
    // Not affordable reads as grey, not as faded.
    button->colors.disabledColor = {0.95f, 0.95f, 0.95f, 1};
    // Both looks set only the colour and the gradient, so the button keeps its shape when they
    // change places. They read the palette again and capture nothing, since they are kept after
    // this function returns.
    buy->materialGlow = [](engine::Image& img) {
        const auto& c = UIStyle::colors();
        img.SetColor(UIStyle::Lighter(c.yellow, 0.35f));
        img.SetGradientBottom(c.yellow);
    };
    buy->materialDefault = [](engine::Image& img) {
        const auto& c = UIStyle::colors();
        img.SetColor(UIStyle::Lighter(c.switchOff, 0.2f));
        img.SetGradientBottom(UIStyle::Darker(c.switchOff, 0.1f));
    };

    // The burst hangs under `effects` and not under the group, so it can cover a larger area than
    // the purchase widget and is not tied to the group's active state.
    auto* burst = UIStyle::Fill(effects, "ps");
    auto* confetti = burst->gameObject()->AddComponent<ConfettiBurst>();
    confetti->count = 50;
    burst->gameObject()->SetActive(false);
    buy->ps = burst->gameObject();

    // Last on purpose: waking the purchase component any earlier would show it unfilled fields.
    group->gameObject()->SetActive(true);
    return buy;
}

}  // namespace game
