// Scene 2, a bonus level: the ring of dispensers pours coin pieces into a big jar on its
// podium; the top bar shows how full it is, and the completed panel pays the coins.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/ButtonModels.h"
#include "game/content/CoinModels.h"
#include "game/content/ContentLibrary.h"
#include "game/content/PhysicsShapes.h"
#include "game/core/GameSystemsStarter.h"
#include "game/gameplay/Button3D.h"
#include "game/gameplay/ButtonsGroup.h"
#include "game/gameplay/Candy.h"
#include "game/gameplay/CandyDestroyer.h"
#include "game/gameplay/CandySenzor.h"
#include "game/gameplay/CollisionEvents.h"
#include "game/gameplay/JarDefinition.h"
#include "game/gameplay/JarsManager.h"
#include "game/gameplay/MeshColor.h"
#include "game/modes/BonusLevelJar.h"
#include "game/modes/GameBonusLevel.h"
#include "game/modes/ModeHud.h"
#include "game/modes/PanelBonusLevelCompleted.h"
#include "game/scenes/ModeResultView.h"
#include "game/scenes/RingSceneParts.h"
#include "game/scenes/Scenes.h"
#include "game/ui/PanelManager.h"
#include "game/ui/SafeArea.h"
#include "game/ui/UIStyle.h"
#include "game/ui/UISwitcher.h"

namespace game {

namespace {

using R = RingSceneParts;
/// The jar the coins go into: the widest-mouthed model of the catalogue.
constexpr int kJarModel = 7;
/// Coin pieces the jar takes.
constexpr int kJarCapacity = 150;

// The static local builds the template on the first call and returns the same object afterwards.
// Its address has to stay valid, because the scene keeps a pointer to it in coinsPrefabs.
const engine::Template& CoinTmpl() {
    static const engine::Template t("Coin", [](engine::GameObject& root) {
        // Coins carry the candy tag and a Candy component of their own, so they go through the
        // ring, the sensor and the kill zone as candies do; the title and colours are what sets
        // them apart.
        root.SetTag("Candy");
        auto* candy = root.AddComponent<Candy>();
        candy->title = "Coins";
        candy->buttonColor = UIStyle::colors().gold;
        candy->labelColor = UIStyle::colors().goldEdge;
        candy->textColor = engine::Color(1);
        root.AddComponent<MeshColor>()->color = UIStyle::colors().gold;
        // A ball inside the disc: coins roll out of the dispenser instead of wedging in it.
        root.AddComponent<engine::SphereCollider>()->SetRadius(CoinModels::kSize * 0.45f);
        root.AddComponent<CollisionEvents>();
        CoinModels::Build(root);
    });
    return t;
}

// The jar on its podium in front of the ring, with the sensor that counts the coins and a
// floor below that clears the ones that miss.
BonusLevelJar* AddJar() {
    // The root stands at the height of the podium's top, and everything below is its child. The
    // offsets of the podium, sensor and kill zone therefore count from the jar's foot, not from
    // the world's origin.
    auto* root = engine::GameObject::Create("BonusJar");
    // Under the outlet of the dispenser that faces the camera.
    root->transform()->SetPosition({0, R::kPodiumTop, R::kRingRadius});
    const ContentLibrary* content = ContentLibrary::Loaded();
    const LevelSet* set = content ? &content->levelSet() : nullptr;
    JarDefinition* def = nullptr;
    // Index 7 needs at least eight jars in the level set. With fewer, or with no content loaded,
    // def stays null and no model or podium is made, but the sensor, the kill zone and the
    // BonusLevelJar still are.
    if (set && kJarModel < static_cast<int>(set->jars.size())) {
        def = engine::Instantiate<JarDefinition>(*set->jars[kJarModel], root->transform());
        // Both lists are checked because the model comes from the level set and its height from
        // the catalogue; entry 0 of each has to describe the same podium.
        if (!set->podiums.empty() && content && !content->catalogue().podiums.empty()) {
            engine::GameObject* podium = engine::Instantiate(*set->podiums[0], root->transform());
            // Lowered by its own height, so a podium that rises from its origin ends where the jar
            // begins.
            podium->transform()->SetLocalPosition({0, -content->catalogue().podiums[0].height, 0});
        }
    }
    auto* sensorObject = engine::GameObject::Create("Sensor", root->transform());
    auto* box = sensorObject->AddComponent<engine::BoxCollider>();
    // Centre 1.5 and height 2.9 make the sensor reach from 0.05 to 2.95 above the jar's foot, 0.9
    // to either side of its axis. A jar model of another size needs other numbers here.
    box->SetCenter({0, 1.5f, 0});
    box->SetSize({1.8f, 2.9f, 1.8f});
    box->SetIsTrigger(true);
    auto* sensor = sensorObject->AddComponent<CandySenzor>();
    sensor->destroyOnEnter = true;  // settled coins stop simulating
    if (def) def->ClearColors();

    auto* kill = engine::GameObject::Create("KillZone", root->transform());
    // The box is 1 high around -5.5, so its top lies 5 below the jar's foot. It is 60 wide and
    // deep to catch coins that bounce far off, and a trigger so that they enter it instead of
    // coming to rest on it.
    kill->transform()->SetLocalPosition({0, -5.5f, 0});
    auto* killBox = kill->AddComponent<engine::BoxCollider>();
    killBox->SetSize({60, 1, 60});
    killBox->SetIsTrigger(true);
    kill->AddComponent<CandyDestroyer>();

    auto* jar = root->AddComponent<BonusLevelJar>();
    jar->index = 0;
    jar->sensor = sensor;
    // The jar's full count; the sensor above is what the jar learns of arriving coins from.
    jar->candiesTotal = kJarCapacity;
    return jar;
}

// Returns the group for the whole HUD and hands the top bar back through band, which the camera
// framing needs afterwards.
engine::CanvasGroup* AddHud(engine::RectTransform*& band) {
    const auto& p = UIStyle::colors();
    auto* canvas = UIStyle::Canvas("HUD", 0);
    auto* hud = canvas->gameObject()->AddComponent<engine::CanvasGroup>();
    auto* safe = UIStyle::Fill(canvas, "SafeArea");
    safe->gameObject()->AddComponent<SafeArea>();
    auto* top = UIStyle::Rect(safe, "TopBar", {0, -130}, {1080, 240}, {0.5f, 1.0f});
    band = top;
    // ModeHud is given just the fill image below. The two labels keep the fixed texts they are
    // created with.
    auto* bar = top->gameObject()->AddComponent<ModeHud>();
    UIStyle::Label(top, "textLevel", "Bonus Level!", 80, p.goldEdge, {0, 50}, {700, 100})
        ->SetOutline(engine::Color(1), 6);
    UIStyle::Label(top, "textTask", "Hold the button to pour the coins", 44, p.ink, {0, -16}, {800, 60},
                   false)
        ->SetOutline(engine::Color(1), 5);
    auto* well = UIStyle::ShapeImage(top, "Fill", engine::Shape::RoundedRect(20).WithBorder(5, p.goldEdge),
                                     p.well, {0, -82}, {620, 40});
    well->SetRaycastTarget(false);
    bar->imageFill = UIStyle::HorizontalFill(well, "Amount", engine::Shape::RoundedRect(16), p.gold, 6);
    return hud;
}

void AddPanel(PanelManager& manager, engine::RectTransform* canvas) {
    const auto& p = UIStyle::colors();
    auto parts = UIStyle::Panel(canvas, "Panel-LevelCompleted", "Bonus Complete!", {900, 980}, p.yellow);
    manager.panels.emplace_back(parts.animator);
    // The card's corner button is hidden, which leaves the panel's own continue and menu actions
    // as the way out.
    parts.close->gameObject()->SetActive(false);
    auto* panel = parts.root->AddComponent<PanelBonusLevelCompleted>();
    ModeResultView::Build(*panel, parts, engine::ShapeKind::Coin, p.goldEdge);

    auto* confetti = UIStyle::Fill(parts.root->transform(), "conferttiPs");
    // x and y are offsets from the middle, z is the icon's size. The card is 900 by 980, so its
    // edges lie at 450 and 490: the coin at {-390, 520} is centred just above the top edge, the
    // one at {-470, 190} just outside the left.
    const glm::vec3 coins[] = {{-390, 520, 80}, {370, 560, 96},   {-470, 190, 60},
                               {455, 250, 70},  {-310, -540, 64}, {330, -500, 84}};
    for (int i = 0; i < 6; ++i)
        UIStyle::CurrencyIcon(confetti, engine::ShapeKind::Coin, {coins[i].x, coins[i].y}, coins[i].z);
    // Hidden at first; the panel gets hold of the object through conferttiPs.
    confetti->gameObject()->SetActive(false);
    panel->conferttiPs = confetti->gameObject();

    parts.root->SetActive(false);  // its opening plays and counts the coins: only when shown
}

}  // namespace

// Builds the parts in the order they depend on each other: the ring, the jar, the buttons and the
// HUD come first, because the framing takes something from each of them.
void BuildBonusScene(engine::Scene& /*scene*/) {
    R::IgnoreStackedCandies();
    engine::Camera* camera = R::AddCamera({1.0f, 0.93f, 0.78f, 1});
    engine::GameObject::Create("GameSystemsStarter")->AddComponent<GameSystemsStarter>();

    auto* controller = engine::GameObject::Create("GameBonusLevel");
    auto* game = controller->AddComponent<GameBonusLevel>();
    game->jarsMgr = R::AddRing(*controller, camera);
    game->coinsPrefabs = {&CoinTmpl()};
    game->jarsDefs = {AddJar()};
    game->buttonsGroup = R::AddButtons(camera, 1);
    // AddHud fills this in through its reference parameter, so it has to run before AddFraming
    // reads it.
    engine::RectTransform* band = nullptr;
    game->hudCanvasGroup = AddHud(band);
    // The jar and the button group are passed as the things to frame along with the ring. The last
    // argument is null because this scene has no backdrop.
    R::AddFraming(camera, band, game->jarsMgr->jarsDispencerPrefab,
                  {game->jarsDefs.front()->transform(), game->buttonsGroup->transform()}, nullptr);

    auto* canvas = UIStyle::Canvas("Panels", 10, true);
    auto* manager = canvas->gameObject()->AddComponent<PanelManager>();
    // The overlay is created before the panel, so it comes earlier among the canvas's children.
    manager->overlay = UIStyle::Overlay(canvas);
    AddPanel(*manager, canvas);
}

}  // namespace game
