/*
 * Builds a full-screen canvas that imitates a rewarded video and plays it against a clock. Create
 * lays out the picture and keeps references to the parts that move; Update then advances the
 * elapsed time and derives the rotation, pulse, fills and countdown from it. The outcome goes back
 * to the network as VideoCompleted when the time is up and VideoClosed when the player leaves.
 * Clearing the network pointer marks the card as done, after which Update and OnClose do nothing.
 */
#include "game/services/sdk/AdVideoCard.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/sdk/LocalAdNetwork.h"
#include "game/ui/SafeArea.h"
#include "game/ui/UIStyle.h"

namespace game {

namespace {

using engine::Color;
using engine::Shape;
using engine::ShapeKind;

// Above everything, the scene loader's curtain included: a real ad is a screen of its own, and
// a reward may start a scene load while the video is still up.
constexpr int kSortingOrder = 32500;

}  // namespace

AdVideoCard* AdVideoCard::Create(LocalAdNetwork* network) {
    const auto& p = UIStyle::colors();
    auto* root = UIStyle::Canvas("AdVideo", kSortingOrder);
    engine::DontDestroyOnLoad(root->gameObject());
    auto* card = root->gameObject()->AddComponent<AdVideoCard>();
    card->_network = network;

    // Opaque and hit-testable: nothing under the video can be touched while it plays.
    auto* backdrop = UIStyle::Fill(root, "Backdrop")->gameObject()->AddComponent<engine::Image>();
    backdrop->SetColor({0.12f, 0.05f, 0.20f, 1});
    backdrop->SetGradientBottom(Color(0.30f, 0.10f, 0.36f, 1));

    auto* safe = UIStyle::Fill(root, "SafeArea");
    safe->gameObject()->AddComponent<SafeArea>();

    // The "video": a candy jar filling up while candies circle round it.
    auto* screen = UIStyle::ShapeImage(safe, "Screen", Shape::RoundedRect(60), {0.55f, 0.80f, 1.0f, 1},
                                       {0, -20}, {920, 1320});
    screen->SetGradientBottom(Color(1.0f, 0.74f, 0.88f, 1));
    // Decoration opts out of hit testing, so touches on it fall to the backdrop.
    screen->SetRaycastTarget(false);
    auto* st = screen->rectTransform();
    card->title =
        UIStyle::Label(st, "Title", "SWEET DROP", 112, Color(1), {0, 500}, {860, 160})->rectTransform();
    if (auto* t = card->title->gameObject()->GetComponent<engine::Text>()) t->SetOutline(p.pink, 8);
    UIStyle::Label(st, "Tagline", "Pour. Match. Smile.", 56, p.ink, {0, 390}, {900, 80}, false);

    auto* glass = UIStyle::ShapeImage(st, "Jar", Shape::RoundedRect(70).WithBorder(10, Color(1, 1, 1, 0.9f)),
                                      {1, 1, 1, 0.35f}, {0, -60}, {360, 460});
    glass->SetRaycastTarget(false);
    auto* fill = UIStyle::ShapeImage(glass->rectTransform(), "Fill", Shape::RoundedRect(56), p.pink, {0, 0},
                                     {320, 420});
    fill->SetGradientBottom(p.purple);
    // The fill amount applies to the Filled type; it starts at 0 and Update raises it, so the jar
    // fills in step with the progress bar.
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Vertical);
    fill->SetFillAmount(0);
    fill->SetRaycastTarget(false);
    card->imageJarFill = fill;

    card->orbit = UIStyle::Rect(st, "Orbit", {0, -60}, {10, 10});
    const ShapeKind kinds[] = {ShapeKind::Circle, ShapeKind::Star, ShapeKind::Heart, ShapeKind::Diamond};
    const Color colors[] = {p.yellow, p.green, p.blue, p.purple, p.pink, p.gold};
    for (int i = 0; i < 8; ++i) {
        // Steps of a quarter pi place eight candies evenly on a circle of radius 340: i = 2 gives
        // about {0, 340}. They are children of the orbit, so turning that one rect moves them all.
        const float a = static_cast<float>(i) * 0.785398f;
        auto* candy = UIStyle::ShapeImage(card->orbit.get(), "Candy", Shape::Of(kinds[i % 4]), colors[i % 6],
                                          {std::cos(a) * 340, std::sin(a) * 340}, {110, 110});
        candy->SetRaycastTarget(false);
    }

    auto* bar =
        UIStyle::ShapeImage(st, "Bar", Shape::RoundedRect(18), {1, 1, 1, 0.55f}, {0, -600}, {780, 36});
    bar->SetRaycastTarget(false);
    card->imageProgress = UIStyle::HorizontalFill(bar, "Progress", Shape::RoundedRect(18), p.green);

    // The countdown pill sits top left, the close button top right, inside the safe area.
    auto* pill = UIStyle::ShapeImage(safe, "Countdown", Shape::RoundedRect(40), {0, 0, 0, 0.45f}, {290, -90},
                                     {500, 90});
    pill->SetRaycastTarget(false);
    pill->rectTransform()->SetAnchors({0, 1}, {0, 1});
    card->textCountdown =
        UIStyle::Label(pill->rectTransform(), "textCountdown", "", 44, Color(1), {0, 0}, {480, 80});
    auto* close = UIStyle::IconButton(safe, "buttonClose", ShapeKind::Cross, p.pink, {-100, -100}, 120);
    static_cast<engine::RectTransform*>(close->transform())->SetAnchors({1, 1}, {1, 1});
    // Hidden until Update sees the video played to its end.
    close->gameObject()->SetActive(false);
    close->onClick.AddListener(card, &AdVideoCard::OnClose);
    card->buttonClose = close;
    return card;
}

void AdVideoCard::OnDestroy() {
    // The listener holds a pointer to this card, so it must go before the card does; the button
    // itself may already be gone.
    if (auto* b = buttonClose.get()) b->onClick.RemoveListener(this, &AdVideoCard::OnClose);
}

void AdVideoCard::Update() {
    if (!_network) return;
    // While the network is paused the clock and everything drawn from it stand still, but the back
    // button below still works.
    if (!_network->paused()) _elapsed += engine::Time::unscaledDeltaTime();
    // The lower bound keeps the division below valid for a length of zero.
    const float length = std::max(_network->videoSeconds, 0.01f);
    // Clamped because time keeps running after the end, until the card is closed. With a length of
    // 5, 2 seconds elapsed give 0.4.
    const float k = std::min(_elapsed / length, 1.0f);
    if (auto* o = orbit.get()) o->SetLocalEulerAngles({0, 0, -_elapsed * 40});
    if (auto* t = title.get()) {
        const float s = 1.0f + 0.05f * std::sin(_elapsed * 5);
        t->SetLocalScale({s, s, 1});
    }
    if (auto* f = imageJarFill.get()) f->SetFillAmount(k);
    if (auto* pr = imageProgress.get()) pr->SetFillAmount(k);
    // Past the end only the animation goes on: completion is reported once, and the back key no
    // longer closes the card.
    if (_finished) return;
    // The phone's back button leaves the video early, without the reward.
    if (engine::Input::GetKeyDown("escape") || engine::Input::GetKeyDown("ac back")) {
        LocalAdNetwork* network = _network;
        // Cleared before the call, so the network hears VideoClosed at most once from this card.
        _network = nullptr;
        network->VideoClosed();
        return;
    }
    if (k >= 1.0f) {
        _finished = true;
        if (auto* t = textCountdown.get()) t->SetText("Reward earned!");
        if (auto* b = buttonClose.get()) b->gameObject()->SetActive(true);
        _network->VideoCompleted();
        return;
    }
    if (auto* t = textCountdown.get())
        t->SetText("Reward in " + std::to_string(static_cast<int>(std::ceil(length - _elapsed))) + " s");
}

void AdVideoCard::OnClose() {
    // A second click finds no network and is ignored.
    if (!_finished || !_network) return;
    LocalAdNetwork* network = _network;
    _network = nullptr;
    network->VideoClosed();
}

}  // namespace game
