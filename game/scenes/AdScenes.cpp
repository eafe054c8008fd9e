/*
 * Builds the ad screen's object tree and two small scenes for trying it. The template function
 * fills the root it is given with an AdCanvas and hands that component the label, countdown text,
 * close button and canvas group it creates. The two scene functions add the common scene basics
 * plus one object whose component acts in Start: one shows the AdCanvas directly, the other goes
 * through AdManager and waits for a callback. Both look up an instance first and do nothing when
 * there is none.
 */
#include "game/scenes/AdScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/Scenes.h"
#include "game/services/AdCanvas.h"
#include "game/services/AdManager.h"
#include "game/ui/SafeArea.h"
#include "game/ui/UIStyle.h"

namespace game {

namespace {

// Opens the stand-in ad as a developer would to look at it.
class AdCanvasTestScreen : public engine::Component {
public:
    void Start() override {
        if (AdCanvas* ad = AdCanvas::Instance())
            ad->SetRewardedID(AdManager::RV_GAME_DOUBLE_COINS)->Show(true, {});
    }
};

// Asks for a rewarded video once the ad front listens, and logs what the caller is told.
class AdRequestTestScreen : public engine::Component {
public:
    void Start() override { StartCoroutine(RequestCo()); }

private:
    // The manager is looked up after the wait, so one that appears during the 1.5 seconds is still
    // found. The wait runs on real time and does not stall when the time scale is 0.
    engine::Routine RequestCo() {
        co_await engine::WaitForSecondsRealtime{1.5f};
        if (AdManager* ads = AdManager::Instance())
            ads->ShowRewardedAd([] { engine::Log::Info("Ad test: rewarded"); },
                                [] { engine::Log::Info("Ad test: not rewarded"); },
                                AdManager::RV_GAME_DOUBLE_COINS);
    }
};

}  // namespace

void BuildAdCanvasTemplate(engine::GameObject& root) {
    const auto& p = UIStyle::colors();
    auto* ad = root.AddComponent<AdCanvas>();
    ad->dontDestroyOnLoad = true;
    auto* canvas = engine::RectTransform::Create("Canvas", root.transform());
    // Far above the 0 and 10 of the scenes' HUD and panel canvases, so the ad covers both.
    canvas->gameObject()->AddComponent<engine::Canvas>()->SetSortingOrder(30500);
    ad->canvasGroup = canvas->gameObject()->AddComponent<engine::CanvasGroup>();
    auto* back = UIStyle::Fill(canvas, "Background")->gameObject()->AddComponent<engine::Image>();
    back->SetColor({0.10f, 0.04f, 0.16f, 1});
    back->SetGradientBottom(engine::Color(0.26f, 0.10f, 0.34f, 1));
    auto* safe = UIStyle::Fill(canvas, "SafeArea");
    safe->gameObject()->AddComponent<SafeArea>();
    ad->textId = UIStyle::Label(safe, "textId", "", 52, engine::Color(1), {0, 260}, {900, 120});
    ad->textId->SetBestFit(true, 24, 52);  // long placements shrink instead of running off a narrow screen
    ad->textId->SetOutline(p.pink, 6);
    ad->textTime = UIStyle::Label(safe, "textTime", "", 52, engine::Color(1), {0, 60}, {960, 100}, false);
    auto* close =
        UIStyle::IconButton(safe, "buttonClose", engine::ShapeKind::Cross, p.pink, {-100, -100}, 120);
    // Pins the button to the safe area's top right corner, from which the {-100, -100} offset is
    // then counted, whatever the screen's width.
    static_cast<engine::RectTransform*>(close->transform())->SetAnchors({1, 1}, {1, 1});
    ad->buttonClose = close;
}

void BuildAdCanvasScene(engine::Scene& scene) {
    AddSceneBasics(scene);
    engine::GameObject::Create("AdCanvasTestScreen")->AddComponent<AdCanvasTestScreen>();
}

}  // namespace game

namespace game {

void BuildAdRequestScene(engine::Scene& scene) {
    AddSceneBasics(scene);
    engine::GameObject::Create("AdRequestTestScreen")->AddComponent<AdRequestTestScreen>();
}

}  // namespace game
