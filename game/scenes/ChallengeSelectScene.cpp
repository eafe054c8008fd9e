// Scene 4, the challenge select screen: a title, pages of twelve level slots with their dots,
// the hint that pops up over a locked slot, and the way back.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/GameSystemsStarter.h"
#include "game/modes/ChallengeLevelSelect.h"
#include "game/modes/ChallengeLevelSlot.h"
#include "game/scenes/Scenes.h"
#include "game/ui/SafeArea.h"
#include "game/ui/UIDotsPager.h"
#include "game/ui/UIStyle.h"
#include "game/ui/UISwitcher.h"

namespace game {

namespace {

constexpr glm::vec2 kSlot{250, 270};
constexpr glm::vec2 kSpacing{50, 46};
constexpr glm::vec2 kPage{3 * 250 + 2 * 50, 4 * 270 + 3 * 46};
constexpr float kPageWidth = 1080;

// A padlock badge in the slot's corner, from two shapes: a ring for the shackle, half hidden
// behind a rounded body.
void AddLock(engine::Transform* parent, const engine::Color& color) {
    auto* lock = UIStyle::Rect(parent, "Lock", {76, 74}, {56, 64});
    const engine::Color clear(0, 0, 0, 0);
    UIStyle::ShapeImage(lock, "Shackle", engine::Shape::Of(engine::ShapeKind::Circle).WithBorder(7, color),
                        clear, {0, 14}, {36, 40})
        ->SetRaycastTarget(false);
    UIStyle::ShapeImage(lock, "Body", engine::Shape::RoundedRect(8), color, {0, -12}, {54, 40})
        ->SetRaycastTarget(false);
}

// One slot: a button per state (played, playable, locked) and the level's number on top.
const engine::Template& SlotTmpl() {
    static const engine::Template t("ChallengeLevelSlot", [](engine::GameObject& root) {
        const auto& p = UIStyle::colors();
        auto* rect = root.ReplaceTransform<engine::RectTransform>();
        rect->SetSizeDelta(kSlot);
        auto* slot = root.AddComponent<ChallengeLevelSlot>();
        auto* switcher = root.AddComponent<UISwitcher>();
        const glm::vec2 size = kSlot - glm::vec2(10, 20);
        auto* played = UIStyle::Button(rect, "buttonReplay", "", p.green, {0, 0}, size);
        auto* open = UIStyle::Button(rect, "buttonPlay", "", p.pink, {0, 0}, size);
        auto* locked = UIStyle::Button(rect, "buttonUnlock", "", p.switchOff, {0, 0}, size);
        switcher->views = {played->gameObject(), open->gameObject(), locked->gameObject()};
        slot->switcher = switcher;
        // A tick for a played level, a star for an open one.
        for (auto [button, shape, color] : {std::tuple{played, engine::ShapeKind::Check, engine::Color(1)},
                                            std::tuple{open, engine::ShapeKind::Star, p.yellow}}) {
            engine::Transform* face = button->transform()->Find("Face");
            auto* icon = UIStyle::ShapeImage(face ? face : button->transform(), "Icon",
                                             engine::Shape::Of(shape), color, {0, -62}, {70, 70});
            icon->SetRaycastTarget(false);
        }
        engine::Transform* lockedFace = locked->transform()->Find("Face");
        slot->textLevelNumberRequired =
            UIStyle::Label(lockedFace ? lockedFace : locked->transform(), "textLevelNumberRequired",
                           "LEVEL 9", 38, UIStyle::Darker(p.switchOff, 0.45f), {0, -64}, {220, 50});
        AddLock(lockedFace ? lockedFace : locked->transform(), UIStyle::Darker(p.switchOff, 0.3f));
        slot->textLevelNumber =
            UIStyle::Label(rect, "textLevelNumber", "1", 96, engine::Color(1), {0, 24}, {220, 120});
        slot->textLevelNumber->SetOutline(UIStyle::Darker(p.purple, 0.3f), 7);
    });
    return t;
}

// One page: a grid of three columns and four rows.
const engine::Template& PageTmpl() {
    // The page starts empty; the grid places whatever slots are added to it. Pages and slots are
    // function statics, so the pointers stored in the select component stay valid.
    static const engine::Template t("ChallengePage", [](engine::GameObject& root) {
        root.ReplaceTransform<engine::RectTransform>()->SetSizeDelta(kPage);
        auto* grid = root.AddComponent<engine::GridLayoutGroup>();
        grid->cellSize = kSlot;
        grid->spacing = kSpacing;
        // With the columns fixed at three, the rows follow from the number of slots: twelve fill
        // four rows, and a last page of five takes two.
        grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = 3;
    });
    return t;
}

}  // namespace

void BuildChallengeSelectScene(engine::Scene& scene) {
    AddSceneBasics(scene);
    const auto& p = UIStyle::colors();
    auto* canvas = UIStyle::Canvas("ChallengeSelect", 0);
    auto* back = UIStyle::Fill(canvas, "Background")->gameObject()->AddComponent<engine::Image>();
    back->SetColor(UIStyle::Lighter(p.purple, 0.55f));
    back->SetGradientBottom(UIStyle::Lighter(p.pink, 0.45f));
    auto* safe = UIStyle::Fill(canvas, "SafeArea");
    safe->gameObject()->AddComponent<SafeArea>();

    auto* selectObject = engine::GameObject::Create("ChallengeLevelSelect");
    selectObject->SetActive(false);  // wired first, built when it starts
    auto* select = selectObject->AddComponent<ChallengeLevelSelect>();
    engine::Ref<ChallengeLevelSelect> s(select);

    auto* top = UIStyle::Rect(safe, "TopBar", {0, -120}, {1080, 200}, {0.5f, 1.0f});
    UIStyle::Label(top, "textTitle", "Challenges", 96, engine::Color(1), {0, 0}, {700, 130})
        ->SetOutline(UIStyle::Darker(p.purple, 0.3f), 8);
    // The way back keeps to the screen's left edge, whatever its width.
    auto* left = UIStyle::Rect(safe, "Left", {110, -120}, {200, 200}, {0.0f, 1.0f});
    auto* buttonBack =
        UIStyle::IconButton(left, "buttonBack", engine::ShapeKind::Arrow, p.blue, {0, 0}, 130, 180);
    buttonBack->onClick.AddListener(buttonBack, [s] {
        if (s) s->GoBack();
    });

    // The pages sit side by side in a strip that a swipe or the dots slide, a screen width apart.
    auto* viewport = UIStyle::Rect(safe, "Pages", {0, -60}, {kPageWidth, kPage.y});
    viewport->gameObject()->AddComponent<engine::Image>()->SetColor(
        engine::Color(0));  // catches swipes between slots
    auto* strip = UIStyle::Rect(viewport, "contentTransform", {0, 0}, kPage, {0.0f, 0.5f});
    strip->SetPivot({0.0f, 0.5f});
    strip->SetAnchoredPosition({0, 0});
    auto* scroll = viewport->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->content = strip;
    scroll->vertical = false;
    scroll->pageSnap = true;
    select->scrollRect = scroll;
    select->contentTransform = strip;
    select->pageWidth = kPageWidth;
    select->gridPrefab = &PageTmpl();
    select->itemPrefab = &SlotTmpl();
    select->pager = UIStyle::Dots(safe, "pager", {0, -760});

    // The hint over a locked slot.
    auto* info = UIStyle::ShapeImage(safe, "animatorItemInfo",
                                     engine::Shape::RoundedRect(48).WithBorder(6, p.cardEdge), p.card,
                                     {0, -40}, {800, 170});
    info->SetRaycastTarget(false);
    select->animatorItemInfoText =
        UIStyle::Label(info->transform(), "animatorItemInfoText", "", 56, p.ink, {0, 0}, {740, 120});
    auto* animator = info->gameObject()->AddComponent<engine::Animator>();
    animator->updateMode = engine::Animator::UpdateMode::UnscaledTime;
    animator->SetController(engine::AnimatorControllers::Info());
    select->animatorItemInfo = animator;
    selectObject->SetActive(true);
}

}  // namespace game
