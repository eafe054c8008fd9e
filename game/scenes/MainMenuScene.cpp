// Scene 0, the main menu: the selected background and podium with the next level's bottle on
// it, the title, the coin and diamond counters, the play button and the menu's small buttons,
// and the panels they open.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameSystemsStarter.h"
#include "game/core/SettingsLoader.h"
#include "game/economy/Coins.h"
#include "game/levels/LevelName.h"
#include "game/scenes/MenuPanels.h"
#include "game/scenes/PlayFieldLook.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/ShopPanels.h"
#include "game/ui/BackButton.h"
#include "game/ui/ButtonChallenges.h"
#include "game/ui/ButtonRateUs.h"
#include "game/ui/ButtonSkins.h"
#include "game/ui/ButtonStore.h"
#include "game/ui/MainMenuStage.h"
#include "game/ui/PanelMainMenu.h"
#include "game/ui/PanelManager.h"
#include "game/ui/SafeArea.h"
#include "game/ui/Stars.h"
#include "game/ui/UIStyle.h"
#include "game/ui/YouGotAnimation.h"

namespace game {

namespace {

using engine::Color;
using engine::Shape;
using engine::ShapeKind;

// The camera and FitBackdrop both take this value. If only one of them changed, the backdrop would
// be scaled for a view the camera does not have.
constexpr float kFieldOfView = 38.0f;
// Measured from the camera along z: the backdrop lands at 14.5 - 24 = -9.5, well inside the far
// plane at 60.
constexpr float kBackdropDistance = 24.0f;
constexpr float kSideButton = 160.0f;  // above the 144 px a finger needs at 1080 wide

void AddStage() {
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    // From height 2.9 to a target at 1.2 over 14.5 units, the view tilts down by about 7 degrees.
    // That tilt is why the backdrop is enlarged further below.
    cam->transform()->SetPosition({0, 2.9f, 14.5f});
    cam->transform()->LookAt({0, 1.2f, 0});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = kFieldOfView;
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 60.0f;
    camera->backgroundColor = {0.99f, 0.86f, 0.92f, 1};
    PlayFieldLook::AddSun();
    PlayFieldLook::SetAmbient(nullptr);

    auto* back = engine::GameObject::Create("Backdrop");
    // The 14.5 repeats the camera's z. Move the camera and this has to follow, or the real
    // distance no longer matches the one FitBackdrop scales for.
    back->transform()->SetPosition({0, 1.55f, 14.5f - kBackdropDistance});
    back->transform()->SetRotation(engine::Quaternion::Euler(0, 180, 0));
    PlayFieldLook::FitBackdrop(*back->transform(), kBackdropDistance, kFieldOfView);
    // The camera looks down on the podium: the picture must also cover the tilted view.
    back->transform()->SetLocalScale(back->transform()->localScale() * 1.3f);

    auto* turntable = engine::GameObject::Create("Podium");
    auto* stage = turntable->AddComponent<MainMenuStage>();
    // The stage component sits on the podium object and uses that object's own transform as the
    // podium's parent, while the background goes under the backdrop scaled above. Whatever is
    // parented there inherits that scale.
    stage->podiumParent = turntable->transform();
    stage->backgroundParent = back->transform();
}

// A round button with a caption under it and its click sound.
engine::Button* SideButton(engine::Transform* parent, const std::string& name, ShapeKind icon,
                           const Color& color, const std::string& caption, glm::vec2 pos) {
    auto* button = MenuPanels::SoundButton(UIStyle::IconButton(parent, name, icon, color, pos, kSideButton));
    // The caption is a child of the button, so it moves with it. With a button of 160 its centre
    // is at -80 - 40 = -120, which is 40 below the button's lower edge.
    auto* text = UIStyle::Label(button->transform(), "Caption", caption, 44, Color(1),
                                {0, -kSideButton * 0.5f - 40}, {300, 64});
    text->SetOutline(UIStyle::Darker(color, 0.45f), 6);
    text->SetBestFit(true, 28, 44);
    return button;
}

// The red dot with "!" that says something new waits behind a button.
engine::GameObject* Badge(engine::Transform* button) {
    const auto& p = UIStyle::colors();
    // The offsets are fractions of the button's size: 0.36 and 0.38 of 160 give (57.6, 60.8), the
    // upper right corner.
    auto* dot =
        UIStyle::ShapeImage(button, "exclamation", Shape::Of(ShapeKind::Circle).WithBorder(6, Color(1)),
                            {0.93f, 0.22f, 0.32f, 1}, {kSideButton * 0.36f, kSideButton * 0.38f}, {64, 64});
    // A tap on the dot has to reach the button beneath it, so the dot takes no raycasts.
    dot->SetRaycastTarget(false);
    UIStyle::Label(dot->transform(), "Mark", "!", 46, Color(1), {0, 2}, {60, 60});
    (void)p;
    // Returned as a game object because the callers store it in a button component's `exclamation`
    // field.
    return dot->gameObject();
}

// A gear drawn from a ring and eight teeth, in place of the icon button's own icon.
void GearIcon(engine::Button* button) {
    // Relies on the child names "Face" and "Icon" inside an icon button. Without a face the button
    // keeps its look; without an icon the gear is still drawn.
    engine::Transform* face = button->transform()->Find("Face");
    if (!face) return;
    if (engine::Transform* icon = face->Find("Icon")) icon->gameObject()->SetActive(false);
    auto* gear = UIStyle::Rect(face, "Gear", {0, 0}, {kSideButton * 0.62f, kSideButton * 0.62f});
    for (int i = 0; i < 8; ++i) {
        // Each tooth is an empty pivot at the gear's centre with its visible face 40 units out, so
        // turning the pivot carries the face around the rim. At i = 2 the turn is 90 degrees and
        // the face sits at the side instead of the top.
        auto* tooth = UIStyle::Rect(gear, "Tooth", {0, 0}, {1, 1});
        tooth->SetLocalEulerAngles({0, 0, 45.0f * static_cast<float>(i)});
        auto* t = UIStyle::ShapeImage(tooth, "Face", Shape::RoundedRect(6), Color(1),
                                      {0, kSideButton * 0.25f}, {kSideButton * 0.16f, kSideButton * 0.16f});
        t->SetRaycastTarget(false);
    }
    // The fill has zero alpha, so only the white border of 14.4 shows and the button's colour
    // fills the hole. The ring's radius is 36.8, and the teeth reach from 27.2 to 52.8, so they
    // join it without a gap.
    auto* ring = UIStyle::ShapeImage(gear, "Ring",
                                     Shape::Of(ShapeKind::Circle).WithBorder(kSideButton * 0.09f, Color(1)),
                                     {1, 1, 1, 0}, {0, 0}, {kSideButton * 0.46f, kSideButton * 0.46f});
    ring->SetRaycastTarget(false);
}

// Carries what AddPanels needs from the finished HUD. The pointers own nothing; the components
// belong to their game objects.
struct Hud {
    PanelMainMenu* menu = nullptr;
    Coins* coins = nullptr;
};

Hud AddHud() {
    const auto& p = UIStyle::colors();
    auto* canvas = UIStyle::Canvas("HUD", 0);
    auto* safe = UIStyle::Fill(canvas, "SafeArea");
    safe->gameObject()->AddComponent<SafeArea>();

    // Anchored to the top centre, so offsets go down as negative values. The bottom bar is
    // anchored to the lower edge and counts upwards.
    auto* top = UIStyle::Rect(safe, "TopBar", {0, -110}, {1080, 170}, {0.5f, 1.0f});
    auto* coins = UIStyle::Counter(top, "Coins", ShapeKind::Coin, "0", {-235, 0}, {300, 100});
    // The component goes on the text's own object, which is where the return statement below looks
    // it up again.
    coins->gameObject()->AddComponent<Coins>()->textCoins = coins;
    coins->SetBestFit(true, 28, 50);
    auto* diamonds = UIStyle::Counter(top, "Diamonds", ShapeKind::Diamond, "0", {105, 0}, {260, 100});
    diamonds->gameObject()->AddComponent<Stars>()->textCoins = diamonds;
    diamonds->SetBestFit(true, 28, 50);
    auto* settings = UIStyle::IconButton(top, "buttonSettings", ShapeKind::Circle, p.blue, {335, 0}, 150);
    GearIcon(MenuPanels::SoundButton(settings));
    // The manager is looked up at the tap, not captured, because AddPanels creates it only after
    // this function returns. The name must match the panel built by MenuPanels::Settings.
    settings->onClick.AddListener(settings, [] {
        if (PanelManager* panels = PanelManager::Instance()) panels->showPanel("Panel-Settings");
    });

    // Clear of the jar's lid on tall phones with a notch.
    auto* title = UIStyle::Label(safe, "Title", "Confetto", 150, Color(1), {0, -315}, {840, 190}, true);
    // Changing the anchors changes what the position is measured from, so the position is set
    // again afterwards: 315 below the top edge of the safe area.
    title->rectTransform()->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    title->rectTransform()->SetAnchoredPosition({0, -315});
    title->SetOutline(UIStyle::Darker(p.pink, 0.2f), 12);
    title->SetShadow({0.35f, 0.08f, 0.3f, 0.35f}, {0, -10});
    title->SetBestFit(true, 80, 150);

    // Under the stage: a row of the menu's small buttons, the level to play and the play button.
    auto* bottom = UIStyle::Rect(safe, "BottomBar", {0, 330}, {1080, 640}, {0.5f, 0.0f});
    auto* row = UIStyle::Rect(bottom, "ButtonsRow", {0, 190}, {840, 260});
    // The shop button carries the store badge: something there is affordable.
    auto* skins = SideButton(row, "buttonSkins", ShapeKind::Diamond, p.pink, "Shop", {-270, 30});
    skins->gameObject()->AddComponent<ButtonSkins>();
    // Two components share the shop button's object: ButtonSkins, and ButtonStore, which holds the
    // badge.
    auto* store = skins->gameObject()->AddComponent<ButtonStore>();
    store->exclamation = Badge(skins->transform());
    auto* challenges = SideButton(row, "buttonChallenges", ShapeKind::Star, p.purple, "Challenges", {0, 30});
    auto* challengesButton = challenges->gameObject()->AddComponent<ButtonChallenges>();
    challengesButton->exclamation = Badge(challenges->transform());
    challengesButton->isGame = false;
    auto* rate = SideButton(row, "buttonRateUs", ShapeKind::Heart, p.yellow, "Rate us", {270, 30});
    rate->gameObject()->AddComponent<ButtonRateUs>();

    ShopPanels::BackgroundPurchase(safe, canvas, {135, 210});

    auto* level = UIStyle::Label(bottom, "LevelName", "Level 1", 60, Color(1), {0, -5}, {600, 84});
    level->SetOutline(UIStyle::Darker(p.pink, 0.35f), 6);
    auto* name = level->gameObject()->AddComponent<LevelName>();
    name->textLevel = level;
    name->format = "Level {0}";
    auto* play = MenuPanels::SoundButton(
        UIStyle::Button(bottom, "buttonPlay", "Play", p.green, {0, -150}, {600, 190}, 96));
    // `youGot` is still unset here. AddPanels fills it once the coin layer exists.
    auto* menu = bottom->gameObject()->AddComponent<PanelMainMenu>();
    menu->buttonPlay = play;
    return {menu, coins->gameObject()->GetComponent<Coins>()};
}

// Needs a HUD whose `menu` is set, as it is used without a check. The manager is created first
// because the panel builders register with it, and the overlay is made before the panels so that
// it precedes them among the canvas's children.
void AddPanels(const Hud& hud) {
    auto* canvas = UIStyle::Canvas("Panels", 10, true);
    auto* manager = canvas->gameObject()->AddComponent<PanelManager>();
    manager->overlay = UIStyle::Overlay(canvas);
    MenuPanels::DailyReward(canvas, *manager);
    hud.menu->youGot = MenuPanels::DailyCoins(canvas, hud.coins);
    MenuPanels::Settings(canvas, *manager);
    ShopPanels::Skins(canvas, *manager);
    MenuPanels::Message(canvas, *manager);
    MenuPanels::Quit(canvas, *manager);
    auto* back = canvas->gameObject()->AddComponent<BackButton>();
    // Must equal the name given in MenuPanels::Quit, as the panel is referred to by this string
    // alone.
    back->panelWhenNothingOpen = "Panel-Quit";
}

}  // namespace

void BuildMainMenuScene(engine::Scene& /*scene*/) {
    engine::GameObject::Create("GameSystemsStarter")->AddComponent<GameSystemsStarter>()->music =
        "Music/Theme";
    engine::GameObject::Create("SettingsLoader")->AddComponent<SettingsLoader>();
    AddStage();
    // AddHud runs first as the argument, so the coin counter exists before the panels that refer
    // to it.
    AddPanels(AddHud());
}

}  // namespace game
