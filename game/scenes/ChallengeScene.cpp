// Scene 3, a challenge puzzle: the board the puzzle is built on, a camera that frames it, the
// full-screen drag receiver for the pins, the top bar and the two result panels.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameSystemsStarter.h"
#include "game/gameplay/GestureRecogniser.h"
#include "game/modes/ChallengeCamera.h"
#include "game/modes/ChallengeLevelBuilder.h"
#include "game/modes/GameChallengeLevel.h"
#include "game/modes/ModeHud.h"
#include "game/modes/PaneChallengeLevelCompleted.h"
#include "game/modes/PaneChallengeLevelfailed.h"
#include "game/scenes/ModeResultView.h"
#include "game/scenes/PlayFieldLook.h"
#include "game/scenes/Scenes.h"
#include "game/ui/PanelManager.h"
#include "game/ui/SafeArea.h"
#include "game/ui/UIStyle.h"
#include "game/ui/UISwitcher.h"

namespace game {

namespace {

constexpr float kFieldOfView = 40.0f;

engine::Camera* AddCamera() {
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    // A starting place for the view; the ChallengeCamera added below is there to fit it to the
    // board.
    cam->transform()->SetPosition({0, 7, -24});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = kFieldOfView;
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 120.0f;
    camera->backgroundColor = {0.99f, 0.86f, 0.92f, 1};
    cam->AddComponent<ChallengeCamera>();
    PlayFieldLook::AddSun();
    PlayFieldLook::SetAmbient(nullptr);
    return camera;
}

// The top bar: back, the level and its task, the fill bar and a restart.
engine::CanvasGroup* AddHud(GameChallengeLevel& game) {
    const auto& p = UIStyle::colors();
    auto* canvas = UIStyle::Canvas("HUD", 0);
    auto* hud = canvas->gameObject()->AddComponent<engine::CanvasGroup>();

    // Behind every button: drags anywhere on the screen reach the pins.
    auto* input = UIStyle::Fill(canvas, "gestureRecogniser");
    // The image gives the recogniser a surface that touches can hit. It is created before
    // SafeArea, and so lies behind the buttons, which get their taps first.
    input->gameObject()->AddComponent<engine::Image>()->SetColor(engine::Color(0));
    auto* gestures = input->gameObject()->AddComponent<GestureRecogniser>();
    // Besides returning the group, AddHud sets this field. The controller needs it when it wakes,
    // so the HUD has to be built while the controller is still inactive.
    game.gestureRecogniser = gestures;

    auto* safe = UIStyle::Fill(canvas, "SafeArea");
    safe->gameObject()->AddComponent<SafeArea>();
    // Rects are placed by their centre: 130 below the top edge with a height of 240, the bar
    // covers 10 to 250 below it.
    auto* top = UIStyle::Rect(safe, "TopBar", {0, -130}, {1080, 240}, {0.5f, 1.0f});
    auto* bar = top->gameObject()->AddComponent<ModeHud>();

    // Both listeners capture this Ref and test it, so a tap does nothing once the controller is
    // gone.
    engine::Ref<GameChallengeLevel> g(&game);
    // The corner buttons keep to the screen's edges, whatever its width.
    auto* left = UIStyle::Rect(safe, "Left", {110, -100}, {200, 200}, {0.0f, 1.0f});
    // The anchors are the top corners and the offsets leave the same margin on both sides: 110 -
    // 100 = 10 on the left, 120 - 110 = 10 on the right. A change of width needs a matching change
    // of offset.
    auto* right = UIStyle::Rect(safe, "Right", {-120, -100}, {220, 200}, {1.0f, 1.0f});
    auto* back = UIStyle::IconButton(left, "buttonBack", engine::ShapeKind::Arrow, p.blue, {0, 0}, 130, 180);
    back->onClick.AddListener(back, [g] {
        if (g) g->GoBack();
    });
    auto* restart = UIStyle::Button(right, "buttonRestart", "Retry", p.green, {0, 0}, {190, 110}, 44);
    // Restarts at once, without the video offer that the failed panel puts before its retry.
    restart->onClick.AddListener(restart, [g] {
        if (g) g->ReloadThisLevel();
    });

    // On a canvas 1080 wide the corner rects take 210 and 230, which leaves 640, the width of this
    // label. The text is a first value; ModeHud holds the label from here on.
    bar->textLevel = UIStyle::Label(top, "textLevel", "Challenge 1", 76, p.ink, {0, 50}, {640, 100});
    bar->textLevel->SetOutline(engine::Color(1), 6);
    bar->textTask = UIStyle::Label(top, "textTask", "", 44, p.ink, {0, -16}, {560, 60}, false);
    // The task's length varies, so the text may shrink from 44 down to 28 to fit its box of 560.
    bar->textTask->SetBestFit(true, 28, 44);
    bar->textTask->SetOutline(engine::Color(1), 5);
    auto* well = UIStyle::ShapeImage(top, "Fill", engine::Shape::RoundedRect(20).WithBorder(5, p.cardEdge),
                                     p.well, {0, -82}, {620, 40});
    well->SetRaycastTarget(false);
    bar->imageFill = UIStyle::HorizontalFill(well, "Amount", engine::Shape::RoundedRect(16), p.pink, 6);
    // Left empty here and handed to ModeHud. It is centred 150 below the bar's middle, so most of
    // it hangs under the bar's lower edge at 120.
    bar->orderRow = UIStyle::Rect(top, "orderRow", {0, -150}, {700, 70});
    return hud;
}

void AddCompletedPanel(engine::RectTransform* canvas, PanelManager& manager) {
    const auto& p = UIStyle::colors();
    auto parts = UIStyle::Panel(canvas, "Panel-LevelCompleted", "Challenge Complete!", {900, 980}, p.pink);
    manager.panels.emplace_back(parts.animator);
    // The corner close button is switched off here too, so the result is left through the panel's
    // own actions.
    parts.close->gameObject()->SetActive(false);
    auto* panel = parts.root->AddComponent<PaneChallengeLevelCompleted>();
    ModeResultView::Build(*panel, parts, engine::ShapeKind::Diamond, p.diamondEdge);

    // A burst of stars around the card, shown while the panel is.
    auto* confetti = UIStyle::Fill(parts.root->transform(), "conferttiPs");
    // x and y count from the middle of the screen, z is the width and height of the star. With
    // card edges at 450 and 490, {360, 560} is centred 70 above the card and {-460, 200} 10 to its
    // left.
    const glm::vec3 stars[] = {{-380, 520, 70}, {360, 560, 90},   {-460, 200, 50},
                               {450, 260, 60},  {-300, -540, 56}, {330, -500, 74}};
    // One tint per star, in the same order. The loop below runs to 6, so both arrays have to keep
    // six entries.
    const engine::Color tints[] = {p.yellow, p.blue, p.green, p.purple, p.pink, p.yellow};
    for (int i = 0; i < 6; ++i) {
        auto* star = UIStyle::ShapeImage(confetti, "Star" + std::to_string(i),
                                         engine::Shape::Of(engine::ShapeKind::Star), tints[i],
                                         {stars[i].x, stars[i].y}, {stars[i].z, stars[i].z});
        // The stars overlap the card's rim; without raycasts they cannot take a tap from what lies
        // under them.
        star->SetRaycastTarget(false);
    }
    confetti->gameObject()->SetActive(false);
    panel->conferttiPs = confetti->gameObject();

    parts.root->SetActive(false);  // its opening pays and plays: only when shown
}

void AddFailedPanel(engine::RectTransform* canvas, PanelManager& manager) {
    const auto& p = UIStyle::colors();
    auto parts = UIStyle::Panel(canvas, "Panel-LevelFailed", "Oh no!", {900, 760}, p.purple);
    manager.panels.emplace_back(parts.animator);
    parts.close->gameObject()->SetActive(false);
    auto* panel = parts.root->AddComponent<PaneChallengeLevelfailed>();
    auto* content = UIStyle::Fill(parts.body, "Result");
    auto* switcher = parts.root->AddComponent<UISwitcher>();
    // A single view that holds the texts and both buttons. It is number 0, the one
    // PaneChallengeLevelfailed::OnEnable switches to.
    switcher->views = {content->gameObject()};
    panel->switcher = switcher;
    UIStyle::Label(content, "textWhy", "A candy went astray.", 54, p.ink, {0, 170}, {800, 80}, false);
    UIStyle::Label(content, "textHint", "Think about which pin to pull first!", 44, p.ink, {0, 90}, {800, 70},
                   false);
    panel->buttonReload =
        UIStyle::Button(content, "buttonReload", "Try Again", p.green, {0, -80}, {560, 150}, 64);
    panel->buttonHome = UIStyle::Button(content, "buttonHome", "Back", p.blue, {0, -250}, {360, 120}, 52);
    // Has to start hidden: enabling the panel stops the music and plays the lost sound.
    parts.root->SetActive(false);
}

}  // namespace

void BuildChallengeScene(engine::Scene& /*scene*/) {
    // Pin handles are touch targets only: rays find them, candies pass them by.
    const int pinLayer = engine::LayerMask::NameToLayer(ChallengeLevelBuilder::kPinLayer);
    // Covers all 32 layers, the pin layer itself included, so handles do not push each other
    // either. Collisions and rays are separate matters: the controller still finds the handles
    // through pinLayerMask.
    for (int layer = 0; layer < 32; ++layer) engine::Physics::IgnoreLayerCollision(pinLayer, layer);
    AddCamera();
    engine::GameObject::Create("GameSystemsStarter")->AddComponent<GameSystemsStarter>();

    // An empty object whose transform tells the controller where to put the puzzle.
    auto* spawnPoint = engine::GameObject::Create("Level");
    auto* controller = engine::GameObject::Create("GameChallengeLevel");
    // Built inactive: the controller wires itself to the recogniser when it wakes.
    controller->SetActive(false);
    auto* game = controller->AddComponent<GameChallengeLevel>();
    game->levelsSpawnPoint = spawnPoint->transform();
    game->pinLayerMask = engine::LayerMask::GetMask({ChallengeLevelBuilder::kPinLayer});
    game->hudCanvasGroup = AddHud(*game);

    auto* canvas = UIStyle::Canvas("Panels", 10, true);
    auto* manager = canvas->gameObject()->AddComponent<PanelManager>();
    manager->overlay = UIStyle::Overlay(canvas);
    AddCompletedPanel(canvas, *manager);
    AddFailedPanel(canvas, *manager);
    // Comes last, when the spawn point, the pin mask, the recogniser, the HUD and both panels are
    // in place. Activating earlier would let the controller wake with some of these unset.
    controller->SetActive(true);
}

}  // namespace game
