// Scene 1, a normal level: the ring of dispensers, the bottle on its podium in front of the
// selected one, the three candy buttons, the in-level interface and the end-of-level panels.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/content/BackgroundModels.h"
#include "game/content/BottleTemplate.h"
#include "game/content/ButtonModels.h"
#include "game/content/ContentLibrary.h"
#include "game/content/DispenserGeometry.h"
#include "game/core/Game.h"
#include "game/core/GameSystemsStarter.h"
#include "game/core/SettingsLoader.h"
#include "game/economy/Coins.h"
#include "game/gameplay/BottleController.h"
#include "game/gameplay/Button3D.h"
#include "game/gameplay/ButtonsGroup.h"
#include "game/gameplay/JarReferenceImage.h"
#include "game/gameplay/JarReferenceImage2.h"
#include "game/gameplay/JarsManager.h"
#include "game/gameplay/OverPlayField.h"
#include "game/gameplay/PlayFieldFraming.h"
#include "game/gameplay/Spawner.h"
#include "game/levels/LevelName.h"
#include "game/scenes/LevelEndPanels.h"
#include "game/scenes/MenuPanels.h"
#include "game/scenes/PlayFieldLook.h"
#include "game/scenes/RingSceneParts.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/TutorialOverlay.h"
#include "game/services/SoundLibrary.h"
#include "game/tools/LevelRenderer.h"
#include "game/tools/OnTheFlyLevelRenderer.h"
#include "game/tools/TakeScreenshot.h"
#include "game/tools/TransparentBackgroundScreenshotRecorder.h"
#include "game/ui/BackButton.h"
#include "game/ui/DockLeftWhenWide.h"
#include "game/ui/FitToParentWidth.h"
#include "game/ui/MeterController.h"
#include "game/ui/PanelLevelCompleted.h"
#include "game/ui/PanelManager.h"
#include "game/ui/PauseInBackground.h"
#include "game/ui/SafeArea.h"
#include "game/ui/Stars.h"
#include "game/ui/StarsController.h"
#include "game/ui/UISlider.h"
#include "game/ui/UIStyle.h"
#include "game/ui/VerbalFeedbackController.h"

namespace game {

namespace {

using R = RingSceneParts;
constexpr float kHudHeight = 400.0f;  // reference pixels of the top band

// Built on the first call and kept for the life of the program, so later visits to the scene reuse
// the same template.
const engine::Template& BottleTmpl() {
    static const engine::Template t("Bottle", [](engine::GameObject& root) { BottleTemplate::Build(root); });
    return t;
}

engine::Camera* AddCameraAndLight() {
    engine::Camera* camera = R::AddCamera({0.99f, 0.86f, 0.92f, 1});
    // Store pictures and trailers: F9 a screenshot, F10 held records frames.
    camera->gameObject()->AddComponent<TakeScreenshot>();
    camera->gameObject()->AddComponent<TransparentBackgroundScreenshotRecorder>();
    return camera;
}

// The backdrop picture far behind the ring, big enough to cover the view on any screen.
engine::Transform* AddBackdrop(Game& game) {
    auto* back = engine::GameObject::Create("Backdrop");
    back->transform()->SetPosition({0, R::kRingHeight + R::kCameraHeight, -8.0f});
    back->transform()->SetRotation(engine::Quaternion::Euler(0, 180, 0));
    // The distance follows from the layout: the camera stands at kRingRadius + kCameraDistance in
    // front of the pivot and the picture 8 behind it. The 8 here and the -8 in the position above
    // have to change together, or the picture no longer fits the view.
    PlayFieldLook::FitBackdrop(*back->transform(), R::kRingRadius + R::kCameraDistance + 8.0f,
                               R::kFieldOfView);
    // Kept in the game because the framing takes it from there later, so the backdrop has to be
    // added before AddFraming.
    game.backgroundParent = back->transform();
    return back->transform();
}

// The top band: the level number, a bar per kind with its candy's icon (in the buttons' order)
// and the target card. The play field's camera keeps the dispensers below `TopBar`.
engine::CanvasGroup* AddHud(engine::RectTransform*& band) {
    const auto& p = UIStyle::colors();
    auto* canvas = UIStyle::Canvas("HUD", 0);
    auto* hud = canvas->gameObject()->AddComponent<engine::CanvasGroup>();
    auto* safe = UIStyle::Fill(canvas, "SafeArea");
    safe->gameObject()->AddComponent<SafeArea>();
    // The centre lies half the height plus 10 below the top edge: 210 for a height of 400, so the
    // band covers 10 to 410. Changing kHudHeight keeps the margin of 10.
    auto* top = UIStyle::Rect(safe, "TopBar", {0, -kHudHeight * 0.5f - 10}, {1080, kHudHeight}, {0.5f, 1.0f});
    // The caller passes this rect on to the camera framing.
    band = top;
    top->gameObject()->AddComponent<FitToParentWidth>();  // 20:9 phones are narrower than the layout
    top->gameObject()->AddComponent<DockLeftWhenWide>();  // a landscape window: the field beside it

    auto* level = UIStyle::Label(top, "LevelName", "Level 1", 60, p.ink, {-220, 150}, {520, 90});
    level->SetOutline(engine::Color(1), 5);
    auto* name = level->gameObject()->AddComponent<LevelName>();
    name->textLevel = level;
    // {0} is the place of the level's number.
    name->format = "Level {0}";

    // The target card: the baked picture of the finished jar when there is one, over a chart of
    // the recipe drawn from the level itself.
    auto* card = UIStyle::ShapeImage(top, "Target", engine::Shape::RoundedRect(28).WithBorder(6, p.cardEdge),
                                     p.card, {370, 50}, {230, 290});
    card->SetRaycastTarget(false);
    auto* chart = UIStyle::Rect(card->transform(), "Chart", {0, 0}, {180, 250});
    auto* bars = chart->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    // Bars take their height from their own layout and are not stretched to fill the chart; with
    // LowerCenter they stack up from its foot, like candy in a jar.
    bars->childControlHeight = true;
    bars->childForceExpandHeight = false;
    bars->childAlignment = engine::TextAnchor::LowerCenter;
    auto* chartSize = chart->gameObject()->AddComponent<engine::LayoutElement>();
    // 250 / 1.1 is about 227, so a stack up to a tenth higher than this still fits the chart's
    // 250.
    chartSize->SetPreferredHeight(250.0f / 1.1f);
    auto* recipe = card->gameObject()->AddComponent<JarReferenceImage>();
    recipe->container = chartSize;
    recipe->parent = chart;
    // The pictures are square; the card leaves room around it.
    auto* view = UIStyle::Rect(card->transform(), "Picture", {0, 0}, {210, 210});
    auto* raw = view->gameObject()->AddComponent<engine::RawImage>();
    raw->SetRaycastTarget(false);
    auto* reference = card->gameObject()->AddComponent<JarReferenceImage2>();
    reference->levelImage = raw;
    recipe->picture = raw;
    reference->standIn = chart->gameObject();

    constexpr glm::vec2 kFirstRow{-250, 75};
    constexpr float kRowSpacing = 66;
    for (int i = 0; i < 3; ++i) {
        // The rows lie at 75, 9 and -57. The badges are 64 high, so a spacing of 66 leaves 2
        // between them; anything under 64 makes them overlap.
        const glm::vec2 at = kFirstRow - glm::vec2(0, kRowSpacing * static_cast<float>(i));
        auto* back = UIStyle::ShapeImage(top, "Slider" + std::to_string(i), engine::Shape::RoundedRect(20),
                                         p.well, at, {400, 40});
        back->SetRaycastTarget(false);
        auto* fill = UIStyle::HorizontalFill(back, "Fill", engine::Shape::RoundedRect(20), p.pink);
        // The bar reaches 200 to either side of its middle and the badge is centred at -245 with a
        // radius of 32, so its right rim is at -213, 13 clear of the bar.
        auto* badge =
            UIStyle::ShapeImage(back->transform(), "Badge",
                                engine::Shape::Of(engine::ShapeKind::Circle).WithBorder(4, p.cardEdge),
                                p.card, {-245, 0}, {64, 64});
        badge->SetRaycastTarget(false);
        auto* icon = UIStyle::Rect(badge->transform(), "Icon", {0, 0}, {54, 54})
                         ->gameObject()
                         ->AddComponent<engine::RawImage>();
        icon->SetRaycastTarget(false);
        // A smaller second picture over the badge's lower right corner. It starts switched off and
        // is handed to the slider as iconMix.
        auto* mix = UIStyle::Rect(badge->transform(), "Mix", {26, -22}, {36, 36})
                        ->gameObject()
                        ->AddComponent<engine::RawImage>();
        mix->SetRaycastTarget(false);
        mix->gameObject()->SetActive(false);
        auto* slider = back->gameObject()->AddComponent<UISlider>();
        slider->imageFill = fill;
        // Ties the row to the candy button of the same position; the scene makes three of each.
        slider->index = i;
        slider->icon = icon;
        slider->iconMix = mix;
        // The slider gets the same origin and spacing that placed it above, so a row it works out
        // itself, origin minus spacing times position, agrees with this layout.
        slider->rowOrigin = kFirstRow;
        slider->rowSpacing = kRowSpacing;
    }

    // The wallet and the stars the pour has earned so far.
    auto* coins = UIStyle::Counter(top, "Coins", engine::ShapeKind::Coin, "0", {130, 90}, {220, 70});
    // Counter returns the number's label, so the component goes on the label's parent, the counter
    // as a whole.
    auto* coinsCounter = coins->transform()->parent()->gameObject()->AddComponent<Coins>();
    coinsCounter->textCoins = coins;
    auto* diamonds = UIStyle::Counter(top, "Diamonds", engine::ShapeKind::Diamond, "0", {130, 5}, {220, 70});
    // The diamond counter is driven by Stars, whose label field is named textCoins as well.
    auto* diamondsCounter = diamonds->transform()->parent()->gameObject()->AddComponent<Stars>();
    diamondsCounter->textCoins = diamonds;
    // Words of praise pop between the ring and the bottle while the pour goes on.
    static const engine::Template word("VerbalWord", [](engine::GameObject& root) {
        auto* rt = root.ReplaceTransform<engine::RectTransform>();
        rt->SetSizeDelta({900, 160});
        auto* text = UIStyle::Label(rt, "Text", "", 110, UIStyle::colors().pink, {0, 0}, {900, 160});
        text->SetOutline(engine::Color(1), 9);
        text->SetRaycastTarget(false);
    });
    auto* words = UIStyle::Rect(safe, "VerbalFeedback", {0, -20}, {900, 160});
    // Switched off while the spawner and the controller are wired, so that they wake with the
    // prefab and the texts already set; it is switched on again at the end.
    words->gameObject()->SetActive(false);
    words->gameObject()->AddComponent<OverPlayField>();  // beside the HUD in a landscape window
    auto* spawner = words->gameObject()->AddComponent<Spawner>();
    // A pointer to the static template above, which outlives the scene.
    spawner->prefab = &word;
    auto* verbal = words->gameObject()->AddComponent<VerbalFeedbackController>();
    verbal->spawner = spawner;
    // The praise to choose from. The word's box is 900 wide at size 110, so a longer phrase has to
    // be checked against it.
    verbal->texts = {"Sweet!", "Yummy!", "Great!", "Nice!", "Awesome!", "Delicious!", "Perfect!"};
    words->gameObject()->SetActive(true);

    // The overall match, under the kinds' bars and leading into the stars it earns; it eases
    // towards the live value. Its badge holds a star where theirs hold a candy.
    auto* bar = UIStyle::ShapeImage(top, "MeterController", engine::Shape::RoundedRect(20), p.well,
                                    {-110, -150}, {680, 40});
    bar->SetRaycastTarget(false);
    auto* barFill = UIStyle::HorizontalFill(bar, "imageFill", engine::Shape::RoundedRect(20), p.purple);
    barFill->SetGradientBottom(UIStyle::Darker(p.purple, 0.12f));
    // The badge lines up with the three above it: the bar's middle at -110 and the offset of -385
    // give -495, the same as -250 - 245 for the kinds' rows. The bars' left ends agree too, at
    // -450.
    auto* badge = UIStyle::ShapeImage(bar->transform(), "Badge",
                                      engine::Shape::Of(engine::ShapeKind::Circle).WithBorder(4, p.cardEdge),
                                      p.card, {-385, 0}, {64, 64});
    badge->SetRaycastTarget(false);
    UIStyle::Star(badge->transform(), "Star", true, {0, 2}, 46);
    bar->gameObject()->AddComponent<MeterController>()->imageFill = barFill;

    auto* row = UIStyle::Rect(top, "StarsController", {370, -150}, {240, 70});
    auto* stars = row->gameObject()->AddComponent<StarsController>();
    // i - 1 centres the three stars on the row: they lie at -72, 0 and 72, and with a size of 62
    // there is a gap of 10 between them.
    for (int i = 0; i < 3; ++i)
        stars->stars.emplace_back(
            UIStyle::Star(row, "Star" + std::to_string(i), false, {(i - 1) * 72.0f, 0}, 62));
    return hud;
}

// Where a missing target picture is built: far beyond the main camera's far plane.
void AddPreviewCorner() {
    auto* corner = engine::GameObject::Create("OnTheFlyLevelRenderer");
    corner->transform()->SetPosition({400, -400, 0});
    auto* preview = corner->AddComponent<OnTheFlyLevelRenderer>();
    // Two empty parents keep the candies and the jar of the preview apart. Both hang on the
    // corner, so what is built under them stays at its far position.
    auto* candies = engine::GameObject::Create("Candies", corner->transform());
    auto* jar = engine::GameObject::Create("Jar", corner->transform());
    preview->candySpawnersTrs = candies->transform();
    preview->jarSpawnersTrs = jar->transform();
}

void AddPanels(Game& game) {
    auto* canvas = UIStyle::Canvas("Panels", 10, true);
    auto* manager = canvas->gameObject()->AddComponent<PanelManager>();
    manager->overlay = UIStyle::Overlay(canvas);
    // The bottle is read from the ring, so jarRef has to be set before the panels are built;
    // without a ring the completed panel gets null.
    BottleController* bottle = game.jarsMgr ? game.jarsMgr->jarRef.get() : nullptr;
    // The search finds the component that AddHud put on the target card, which is why the HUD has
    // to exist by now.
    LevelEndPanels::AddLevelCompleted(canvas, *manager, bottle,
                                      engine::FindObjectOfType<JarReferenceImage2>());
    LevelEndPanels::AddLevelFailed(canvas, *manager);

    MenuPanels::Pause(canvas, *manager);
    // The panel is referred to by name, so this text has to match the name the pause panel is
    // registered under.
    canvas->gameObject()->AddComponent<BackButton>()->panelWhenNothingOpen = "Panel-Pause";
    canvas->gameObject()->AddComponent<PauseInBackground>();
}

}  // namespace

// Builds the scene from the back forward, then the ring, bottle, buttons and HUD, and the panels
// after them. Later steps read fields that earlier ones set on the game and the ring, so the order
// cannot be changed freely.
void BuildGameScene(engine::Scene& scene) {
    R::IgnoreStackedCandies();
    engine::Camera* camera = AddCameraAndLight();
    engine::GameObject::Create("GameSystemsStarter")->AddComponent<GameSystemsStarter>()->music =
        "Music/Theme";
    engine::GameObject::Create("SettingsLoader")->AddComponent<SettingsLoader>();

    auto* controller = engine::GameObject::Create("Game");
    auto* game = controller->AddComponent<Game>();
    AddBackdrop(*game);

    JarsManager* ring = R::AddRing(*controller, camera);
    auto* pourSound = controller->AddComponent<engine::AudioSource>();
    // Sends the pour through the effects group, so it follows the volume of the effects and not
    // that of the music.
    pourSound->outputAudioMixerGroup = SoundLibrary::SfxGroup();
    ring->audioSrc = pourSound;
    // Two clips for one pour: the ring holds one for its start and one to repeat, and plays them
    // through the source above.
    ring->clipStart = engine::Resources::Load<engine::AudioClip>("Sounds/pour-start");
    ring->clipLoop = engine::Resources::Load<engine::AudioClip>("Sounds/pour-loop");

    // The bottle stands right under the selected dispenser's outlet, in the pivot's axis.
    auto* bottle = engine::Instantiate<BottleController>(BottleTmpl());
    bottle->transform()->SetPosition({0, R::kPodiumTop, 0});
    ring->jarRef = bottle;
    // An empty child of the bottle: a podium put under it moves with the bottle.
    auto* podium = engine::GameObject::Create("Podium", bottle->transform());
    game->podiumParent = podium->transform();

    game->jarsMgr = ring;
    game->buttonsGroup = R::AddButtons(camera, 3);
    // Null until AddHud sets it; AddFraming below needs the finished top bar.
    engine::RectTransform* band = nullptr;
    game->hudCanvasGroup = AddHud(band);
    // The bottle and the buttons are framed together with the dispensers. Unlike the bonus scene,
    // this one also passes its backdrop.
    R::AddFraming(camera, band, ring->jarsDispencerPrefab,
                  {bottle->transform(), game->buttonsGroup->transform()}, game->backgroundParent.get());
    // The path is made of the object names given in AddHud. Renaming SafeArea, TopBar or Target
    // there means changing it here, or the overlay no longer gets the target card.
    AddTutorialOverlay(game->hudCanvasGroup->transform()->Find("SafeArea/TopBar/Target"));
    AddPanels(*game);
    LevelRenderer::Install(*game, *camera);  // authoring runs only
    AddPreviewCorner();
    (void)scene;
}

}  // namespace game
