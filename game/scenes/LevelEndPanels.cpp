// The level end as the player sees it. Every view is its own card, so the lid choice can sit
// low and leave the bottle in sight while the lid goes on.
#include "game/scenes/LevelEndPanels.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllers.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/ContentLibrary.h"
#include "game/economy/Coins.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/CoinsText.h"
#include "game/economy/MysteryBox.h"
#include "game/economy/MysteryBoxSlot.h"
#include "game/economy/RewardPanel.h"
#include "game/gameplay/BottleController.h"
#include "game/gameplay/JarReferenceImage2.h"
#include "game/services/SoundLibrary.h"
#include "game/ui/BFStar.h"
#include "game/ui/ChallengeUnlockedView.h"
#include "game/ui/ChooseLidController.h"
#include "game/ui/ConfettiBurst.h"
#include "game/ui/FitInParent.h"
#include "game/ui/ModelIcon.h"
#include "game/ui/PanelLevelCompleted.h"
#include "game/ui/PanelLevelFailed.h"
#include "game/ui/PanelManager.h"
#include "game/ui/ResultCardAnimation.h"
#include "game/ui/SafeArea.h"
#include "game/ui/StarSprite.h"
#include "game/ui/UILevelCompleteMeter.h"
#include "game/ui/UILevelCompleteStars.h"
#include "game/ui/UIOrderCompleteMid.h"
#include "game/ui/UIPager.h"
#include "game/ui/UIStyle.h"
#include "game/ui/UISwitcher.h"
#include "game/ui/YouGotAnimation.h"

namespace game {

namespace {

using engine::Color;
using engine::Shape;
using engine::ShapeKind;

// A card with a ribbon caption; content goes on the returned body.
engine::RectTransform* Card(engine::Transform* parent, const std::string& name, const std::string& caption,
                            glm::vec2 pos, glm::vec2 size, const Color& ribbon,
                            glm::vec2 anchor = glm::vec2(0.5f), float reserveTop = 20) {
    const auto& p = UIStyle::colors();
    auto* card = UIStyle::Rect(parent, name, pos, size, anchor);
    // Short safe areas (a notch on a short phone) shrink the card rather than cut it.
    auto* fit = card->gameObject()->AddComponent<FitInParent>();
    // The ribbon is centred 6 below the card's top edge and is 140 high, so it sticks out 64 above
    // the card. The overhang of 70 covers that, and has to grow if the ribbon is raised or made
    // taller.
    fit->overhangTop = 70;
    fit->reserveTop = reserveTop;
    fit->reserveBottom = 20;
    UIStyle::Shadow(card, {0, -22}, size + glm::vec2(8, 8), 72, 26, 0.32f);
    auto* body = UIStyle::ShapeImage(card, "Body", Shape::RoundedRect(64).WithBorder(10, p.cardEdge), p.card,
                                     {0, 0}, size);
    body->SetGradientBottom(Color(1.0f, 0.95f, 0.98f, 1));
    // The ribbon takes 78% of the card's width: a card 1000 wide gets a ribbon of 780 and a
    // caption box of 740. The base is the same shape in a darker tone, set 12 lower, so a strip of
    // it shows below as an edge.
    const glm::vec2 ribbonSize(size.x * 0.78f, 140);
    const glm::vec2 ribbonPos(0, size.y * 0.5f - 6);
    UIStyle::ShapeImage(card, "RibbonBase", Shape::RoundedRect(48), UIStyle::Darker(ribbon, 0.22f),
                        ribbonPos + glm::vec2(0, -12), ribbonSize)
        ->SetRaycastTarget(false);
    auto* rib = UIStyle::ShapeImage(card, "Ribbon", Shape::RoundedRect(48), UIStyle::Lighter(ribbon, 0.18f),
                                    ribbonPos, ribbonSize);
    rib->SetGradientBottom(ribbon);
    rib->SetRaycastTarget(false);
    auto* title = UIStyle::Label(rib->transform(), "Caption", caption, 70, Color(1), {0, 4},
                                 ribbonSize - glm::vec2(40, 20));
    title->SetOutline(UIStyle::Darker(ribbon, 0.35f), 5);
    // A longer caption shrinks from 70 down to 36 to stay within the ribbon.
    title->SetBestFit(true, 36, 70);
    // Content is placed from the body's centre. On the result card, 1300 high, the top edge is at
    // 650 and the ribbon reaches down to 574, so content has to stay below that.
    return body->rectTransform();
}

// A view of the panel's switcher: a full-screen object inside the safe area.
engine::RectTransform* View(engine::Transform* parent, const std::string& name) {
    auto* view = UIStyle::Fill(parent, name);
    // Off before the builders add anything, so components placed in the view wake when the
    // switcher shows it and not while their fields are still empty.
    view->gameObject()->SetActive(false);
    return view;
}

engine::Text* LabelOf(engine::Button* b) {
    // The flag includes inactive children. These buttons are built while the panel's root is off,
    // so a search of active objects alone would miss their labels.
    return b->GetComponentInChildren<engine::Text>(true);
}

// A ring around the lid or colour on the bottle now; hidden until the chooser marks it.
engine::GameObject* ChoiceMark(engine::Transform* parent, Shape shape, glm::vec2 size) {
    const auto& p = UIStyle::colors();
    // The fill is fully transparent, so the lid or colour under the ring stays visible inside the
    // pink border.
    auto* ring =
        UIStyle::ShapeImage(parent, "Chosen", shape.WithBorder(9, p.pink), Color(1, 1, 1, 0), {0, 0}, size);
    // The ring lies over the button it marks, so it is kept out of raycasts and taps go to that
    // button.
    ring->SetRaycastTarget(false);
    ring->gameObject()->SetActive(false);
    return ring->gameObject();
}

// Builds the lid and colour chooser and hands the panel its animator, its pager object and the
// Done button. The choices themselves act through ChooseLidController, which holds the bottle.
void AddLidChoice(engine::RectTransform* view, PanelLevelCompleted& panel, BottleController* bottle) {
    const auto& p = UIStyle::colors();
    // High on the screen: the bottle below stays in sight while its lid changes.
    auto* body = Card(view, "Card", "Close the jar!", {0, -470}, {1000, 700}, p.blue, {0.5f, 1.0f});
    // AddLevelCompleted later fetches this group from the view with GetComponent and stores it as
    // canvasGroupTitle, so it has to sit on the view's own object and not on the card.
    auto* group = view->gameObject()->AddComponent<engine::CanvasGroup>();
    (void)group;
    auto* animator = view->gameObject()->AddComponent<engine::Animator>();
    animator->SetController(engine::AnimatorControllers::Exit());
    panel.animatorLidChoice = animator;

    auto* holder = UIStyle::Rect(body, "pagerCaps", {0, 0}, {1000, 700});
    // Off while the chooser is wired, so it cannot wake before its bottle, pager, icons and colour
    // marks are in place.
    holder->gameObject()->SetActive(false);
    auto* lids = holder->gameObject()->AddComponent<ChooseLidController>();
    lids->bottle = bottle;
    lids->pager = UIStyle::Pager(holder, "pager", {0, 215}, 780);
    // The lids on offer stand centred, however few there are.
    auto* iconRow = UIStyle::Rect(holder, "Icons", {0, 80}, {900, 128});
    auto* rowLayout = iconRow->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    rowLayout->spacing = 22;
    rowLayout->childAlignment = engine::TextAnchor::MiddleCenter;
    // The layout positions the frames but does not resize them. Six frames of 128 with gaps of 22
    // take 878 of the row's 900, so a seventh would no longer fit.
    rowLayout->childControlWidth = rowLayout->childControlHeight = false;
    rowLayout->childForceExpandWidth = rowLayout->childForceExpandHeight = false;
    for (int i = 0; i < ChooseLidController::MAX_NUMBER_OF_ICONS; ++i) {
        auto* frame =
            UIStyle::ShapeImage(iconRow, "Icon" + std::to_string(i),
                                Shape::RoundedRect(26).WithBorder(5, p.cardEdge), p.well, {0, 0}, {128, 128});
        auto* pic = UIStyle::Rect(frame->transform(), "Picture", {0, 0}, {112, 112});
        pic->gameObject()->AddComponent<engine::RawImage>()->SetRaycastTarget(false);
        // Marks and icons are filled in the same pass, so iconMarks[i] belongs to icons[i]. The
        // ring is 148 against the frame's 128 and shows 10 beyond it on each side.
        lids->iconMarks.emplace_back(ChoiceMark(frame->transform(), Shape::RoundedRect(34), {148, 148}));
        auto* icon = frame->gameObject()->AddComponent<ModelIcon>();
        auto* button = frame->gameObject()->AddComponent<engine::Button>();
        // The listener keeps a Ref and tests it on each tap, so a tap that comes after the icon is
        // destroyed does nothing.
        engine::Ref<ModelIcon> ic(icon);
        button->onClick.AddListener(button, [ic] {
            if (ic) ic->OnClick();
        });
        lids->icons.emplace_back(icon);
    }
    const ContentLibrary* content = ContentLibrary::Loaded();
    // Without a loaded catalogue the chooser still gets six dots.
    const int colours = content ? static_cast<int>(content->catalogue().lidColors.size()) : 6;
    // Rounded up, so an odd count puts the extra dot in the first row: 7 colours give rows of 4
    // and 3. With no colours this is 0, but the loop below then does not run and never divides by
    // it.
    const int perRow = (colours + 1) / 2;
    engine::Ref<ChooseLidController> chooser(lids);
    for (int i = 0; i < colours; ++i) {
        const int row = i / perRow, col = i % perRow;
        const int inRow = row == 0 ? perRow : colours - perRow;
        // Each row is centred by its own count. With 7 colours the first row stands at x -168,
        // -56, 56 and 168 and the second at -112, 0 and 112, with the rows at y -45 and -145.
        const glm::vec2 at{(static_cast<float>(col) - (static_cast<float>(inRow) - 1) * 0.5f) * 112.0f,
                           -45.0f - 100.0f * static_cast<float>(row)};
        auto* dot =
            UIStyle::ShapeImage(holder, "Color" + std::to_string(i),
                                Shape::Of(ShapeKind::Circle).WithBorder(6, Color(1)), Color(1), at, {92, 92});
        // Dot i, its mark and the number passed to ChangeColor share one index, the colour's place
        // in the catalogue's lidColors. Adding a dot out of order would break that match.
        lids->colorMarks.emplace_back(ChoiceMark(dot->transform(), Shape::Of(ShapeKind::Circle), {112, 112}));
        auto* button = dot->gameObject()->AddComponent<engine::Button>();
        button->onClick.AddListener(button, [chooser, i] {
            if (chooser) chooser->ChangeColor(i);
        });
        lids->colorButtonImages.emplace_back(dot);
    }
    // The view above is still off, so this only clears the holder's own flag; the chooser wakes
    // once the view is shown.
    holder->gameObject()->SetActive(true);
    panel.pagerCaps = holder->gameObject();
    panel.buttonDone = UIStyle::Button(body, "buttonDone", "Done", p.green, {0, -268}, {440, 124}, 64);
}

// The wallet's coin counter at the top of a view, where the coins of a reveal land.
Coins* AddWalletCounter(engine::RectTransform* view) {
    auto* amount = UIStyle::Counter(view, "Coins", ShapeKind::Coin, "0", {130, -120}, {260, 84});
    // Counter returns the amount text, which sits one level below the counter object. The anchors
    // and the Coins component belong on that object, so step up to it.
    auto* counter = amount->transform()->parent();
    // Anchored to the top centre, so the counter keeps its distance from the view's top edge
    // whatever the screen's height.
    static_cast<engine::RectTransform*>(counter)->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    auto* coins = counter->gameObject()->AddComponent<Coins>();
    coins->textCoins = amount;
    return coins;
}

// "+N" beside a coin; the reveal flies coins from it to `wallet`.
YouGotAnimation* AddYouGot(engine::RectTransform* parent, glm::vec2 pos, Coins* wallet, bool playOnEnable) {
    const auto& p = UIStyle::colors();
    auto* got = UIStyle::Rect(parent, "YouGot", pos, {520, 120});
    auto* icon = UIStyle::CurrencyIcon(got, ShapeKind::Coin, {-150, 0}, 104);
    auto* text = UIStyle::Label(got, "textYouGot", "+0", 88, p.ink, {60, 0}, {320, 110});
    text->SetOutline(Color(1), 5);
    auto* reveal = got->gameObject()->AddComponent<YouGotAnimation>();
    reveal->textCoins = text;
    reveal->format = "+{0}";
    reveal->value = 0;
    // The failed panel passes true and its reveal plays as the card appears. The result card
    // passes false, so showing that card does not start the coins by itself.
    reveal->autoSetOnEnable = playOnEnable;
    reveal->coin = icon;
    // The flight ends at the wallet's coin icon, found by its child name, so "Coin" has to match
    // what UIStyle::Counter calls it. The wallet is dereferenced here and must be built before the
    // reveal.
    reveal->target = static_cast<engine::RectTransform*>(wallet->transform()->Find("Coin"));
    reveal->coinsTextOther = wallet;
    reveal->bend = 0.45f;  // the whole flight stays on a narrow phone's screen
    return reveal;
}

// Each call adds a new source, even on an object that has one already, so a looping sound and a
// single one can share an object. With no clip name the source stays empty, and whoever plays it
// supplies the clip.
engine::AudioSource* AddSource(engine::GameObject* go, const std::string& clip = "", bool loop = false) {
    auto* source = go->AddComponent<engine::AudioSource>();
    source->outputAudioMixerGroup = SoundLibrary::SfxGroup();
    source->loop = loop;
    if (!clip.empty()) source->clip = engine::Resources::Load<engine::AudioClip>("Sounds/" + clip);
    return source;
}

// The files are numbered from 1 and the list from 0, so entry 0 is star-1. Whatever Load returns
// is kept, so the list has three entries and the positions do not shift.
std::vector<std::shared_ptr<engine::AudioClip>> StarClips() {
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    for (int i = 1; i <= 3; ++i)
        clips.push_back(engine::Resources::Load<engine::AudioClip>("Sounds/star-" + std::to_string(i)));
    return clips;
}

// The result card, top to bottom: the stars earned, the match meter with its star marks, the
// target picture, the coins, the five-level progress, the tripled-coins offer and the exits.
void AddResult(engine::RectTransform* view, PanelLevelCompleted& panel) {
    const auto& p = UIStyle::colors();
    // The top band stays free for the wallet's counter.
    auto* body = Card(view, "Card", "Level Complete!", {0, -30}, {960, 1300}, p.pink, glm::vec2(0.5f), 185);
    // The counter hangs on the view and not on the card, so it does not shrink with the card. Its
    // centre is 120 below the top and it is 84 high, so it ends at 162, inside the 185 the card
    // keeps free.
    Coins* wallet = AddWalletCounter(view);

    auto* row = UIStyle::Rect(body, "levelCompleteStars", {0, 460}, {500, 160});
    auto* starsRow = row->gameObject()->AddComponent<UILevelCompleteStars>();
    // The stars wait to be started instead of playing as the view wakes; the meter below is set
    // the same way.
    starsRow->playOnAwake = false;
    starsRow->delay = 0.4f;
    starsRow->speed = 3.0f;
    starsRow->audioSrc = AddSource(row->gameObject());
    starsRow->clips = StarClips();
    for (int i = 0; i < 3; ++i) {
        const bool middle = i == 1;
        // The stars stand at x -165, 0 and 165, the middle one larger and 15 higher than its
        // neighbours.
        starsRow->stars.emplace_back(UIStyle::Star(row, "Star" + std::to_string(i), false,
                                                   {(i - 1) * 165.0f, middle ? 10.0f : -5.0f},
                                                   middle ? 150.0f : 120.0f));
    }
    panel.levelCompleteStars = starsRow;

    auto* meterText = UIStyle::Label(body, "textAmount", "0% MATCH", 76, p.pink, {0, 335}, {860, 96});
    meterText->SetOutline(Color(1), 6);
    // The star marks stand at their thresholds, so the bar is wide enough to keep the two top
    // marks (0.75 and 0.9) apart.
    constexpr float kBar = 840, kMark = 96;
    auto* well = UIStyle::ShapeImage(body, "Meter", Shape::RoundedRect(32), p.well, {0, 235}, {kBar, 60});
    well->SetRaycastTarget(false);
    auto* fill = UIStyle::HorizontalFill(well, "imageFill", Shape::RoundedRect(30), p.pink);
    auto* meterGo = well->gameObject();
    auto* meter = meterGo->AddComponent<UILevelCompleteMeter>();
    meter->playOnAwake = false;
    meter->textAmount = meterText;
    meter->imageFill = fill;
    // A source has one clip and one loop flag, so the looping fill sound, the closing sound and
    // the star sounds each get their own. The last stays empty because its sound comes from the
    // clips list.
    meter->audioSrc = AddSource(meterGo, "meter-fill", true);
    meter->audioDone = AddSource(meterGo, "meter-done");
    meter->audioSrc2 = AddSource(meterGo);
    meter->clips = StarClips();
    const CoinsManager* coins = CoinsManager::Instance();
    // Without a coins manager the marks fall back to three fixed thresholds, so the meter can
    // still be built.
    const std::vector<float> ratios = coins ? coins->starsRatios : std::vector<float>{0.5f, 0.75f, 0.9f};
    for (std::size_t i = 0; i < ratios.size(); ++i) {
        // A ratio of 0.5 is the bar's centre, and the bar runs from -420 to 420. So 0.75 lands at
        // 210 and 0.9 at 336, 126 apart for marks 96 wide. Ratios closer than about 0.115 would
        // make the marks overlap.
        auto* star = UIStyle::Star(well->transform(), "Star" + std::to_string(i), false,
                                   {(ratios[i] - 0.5f) * kBar, 8}, kMark);
        meter->stars.emplace_back(star);
    }
    panel.meter = meter;

    auto* picture = UIStyle::ShapeImage(body, "Target", Shape::RoundedRect(28).WithBorder(6, p.cardEdge),
                                        p.well, {0, 25}, {260, 300});
    picture->SetRaycastTarget(false);
    auto* match = UIStyle::Rect(picture->transform(), "imageMatch", {0, 0}, {234, 274});
    panel.imageMatch = match->gameObject()->AddComponent<engine::RawImage>();
    panel.imageMatch->SetRaycastTarget(false);

    YouGotAnimation* got = AddYouGot(body, {0, -195}, wallet, false);
    // The panel gets just the reveal's text here, while the failed panel stores the whole
    // YouGotAnimation in its field of the same name.
    panel.textYouGot = got->textCoins;

    auto* progress =
        UIStyle::ShapeImage(body, "bfstar", Shape::RoundedRect(22), p.well, {-40, -300}, {600, 44});
    progress->SetRaycastTarget(false);
    // Built at the full width of its well and cut by the fill amount instead of being resized. It
    // starts at 0 to agree with the "0%" label.
    auto* pfill = UIStyle::ShapeImage(progress->transform(), "imageFill", Shape::RoundedRect(22), p.yellow,
                                      {0, 0}, {600, 44});
    pfill->SetType(engine::Image::Type::Filled);
    pfill->SetFillAmount(0);
    pfill->SetRaycastTarget(false);
    auto* bf = progress->gameObject()->AddComponent<BFStar>();
    bf->imageFill = pfill;
    bf->textPercents =
        UIStyle::Label(progress->transform(), "textPercents", "0%", 36, p.ink, {0, 0}, {200, 44});
    UIStyle::CurrencyIcon(body, ShapeKind::Diamond, {330, -300}, 80)->SetRaycastTarget(false);
    panel.bfstar = bf;

    auto* triple = UIStyle::Button(body, "buttonDouble", "+0", p.green, {0, -420}, {640, 136}, 64);
    // The coin and the "x3" hang on the button's child named "Face", looked up by name, so a
    // rename in UIStyle::Button has to be followed here.
    UIStyle::CurrencyIcon(triple->transform()->Find("Face"), ShapeKind::Coin, {-240, 0}, 80)
        ->SetRaycastTarget(false);
    auto* x3 =
        UIStyle::Label(triple->transform()->Find("Face"), "Video", "x3", 48, Color(1), {240, 0}, {110, 80});
    x3->SetOutline(UIStyle::Darker(p.green, 0.42f), 4);
    panel.buttonDouble = triple;
    // The button now holds two texts, its caption and the "x3". LabelOf returns a single one, so
    // this relies on the caption being found first.
    panel.textTriple = LabelOf(triple);
    // Menu spans -400 to -100 and Continue -80 to 400, so the pair is centred as a whole with a
    // gap of 20. Changing one width means moving both.
    panel.buttonMenu = UIStyle::Button(body, "buttonMenu", "Menu", p.blue, {-250, -560}, {300, 124}, 56);
    panel.buttonContinue =
        UIStyle::Button(body, "buttonContinue", "Continue", p.pink, {160, -560}, {480, 124}, 60);

    // A swoosh as the view comes in, and another once the stars are known: a win from two up.
    view->gameObject()->AddComponent<engine::Animator>()->SetController(ResultCardAnimation::Controller());
    auto* mid = view->gameObject()->AddComponent<UIOrderCompleteMid>();
    mid->delay = 0.2f;
    mid->audioSrcSwoosh = AddSource(view->gameObject(), "swoosh");
    // Left without a clip, since whether clipWin or clipLost is due is not known while the card is
    // being built.
    mid->audioSrcSwoosh2 = AddSource(view->gameObject());
    mid->clipWin = engine::Resources::Load<engine::AudioClip>("Sounds/swoosh-win");
    mid->clipLost = engine::Resources::Load<engine::AudioClip>("Sounds/swoosh-lost");
}

// The RewardPanel component sits on the view itself and receives the parts below, so nothing is
// written to PanelLevelCompleted.
void AddRewardPanel(engine::RectTransform* view) {
    const auto& p = UIStyle::colors();
    auto* body = Card(view, "Card", "New Jar!", {0, 0}, {900, 960}, p.purple);
    auto* reward = view->gameObject()->AddComponent<RewardPanel>();
    auto* subtitles = UIStyle::Rect(body, "Subtitle", {0, 320}, {800, 90});
    auto* video =
        UIStyle::Label(subtitles, "Video", "Watch a video to take it", 48, p.ink, {0, 0}, {800, 90});
    auto* free = UIStyle::Label(subtitles, "Free", "A gift for you!", 56, p.ink, {0, 0}, {800, 90});
    auto* switcher = subtitles->gameObject()->AddComponent<UISwitcher>();
    // Both subtitles fill the same rect and would overprint, so the switcher shows one at a time.
    // The order is the index: 0 for the video line, 1 for the gift line.
    switcher->views = {video->gameObject(), free->gameObject()};
    reward->switcher = switcher;
    auto* frame = UIStyle::ShapeImage(body, "Icon", Shape::RoundedRect(48).WithBorder(8, p.cardEdge), p.well,
                                      {0, 40}, {400, 400});
    frame->SetRaycastTarget(false);
    auto* icon = UIStyle::Rect(frame->transform(), "imageIcon", {0, 0}, {360, 360});
    reward->imageIcon = icon->gameObject()->AddComponent<engine::RawImage>();
    reward->buttonUnlock =
        UIStyle::Button(body, "buttonUnlock", "Take it", p.green, {0, -260}, {480, 136}, 64);
    reward->buttonSkip =
        UIStyle::Button(body, "buttonSkip", "No, thanks", p.switchOff, {0, -390}, {360, 100}, 44);
}

// Builds the top prize, six slots in two rows of three, and the key controls, wired to a
// MysteryBox on the view. Each slot stacks its closed box, product and currency in one place, and
// its own switcher picks which is seen.
void AddMysteryBox(engine::RectTransform* view) {
    const auto& p = UIStyle::colors();
    auto* body = Card(view, "Card", "Mystery Box", {0, -20}, {1000, 1320}, p.yellow);
    auto* box = view->gameObject()->AddComponent<MysteryBox>();

    auto* prize = UIStyle::ShapeImage(body, "topPrize", Shape::RoundedRect(40), p.well, {0, 440}, {820, 200});
    prize->SetRaycastTarget(false);
    UIStyle::Label(prize->transform(), "Text", "One box hides a podium!", 46, p.ink, {90, 0}, {580, 150});
    auto* prizeIcon = UIStyle::Rect(prize->transform(), "imageReward", {-300, 0}, {170, 170});
    box->imageReward = prizeIcon->gameObject()->AddComponent<engine::RawImage>();
    box->topPrize = prize->gameObject();

    // The two looks are functions that restyle an image. They capture nothing and fetch the
    // colours when run, so the slots can keep them after this method has returned.
    const auto coinLook = [](engine::Image& img) {
        const auto& c = UIStyle::colors();
        img.SetShape(Shape::Of(ShapeKind::Coin).WithBorder(8, c.goldEdge));
        img.SetColor(UIStyle::Lighter(c.gold, 0.2f));
    };
    const auto diamondLook = [](engine::Image& img) {
        const auto& c = UIStyle::colors();
        img.SetShape(Shape::Of(ShapeKind::Diamond).WithBorder(8, c.diamondEdge));
        img.SetColor(c.diamond);
    };
    for (int i = 0; i < 6; ++i) {
        // Slots fill row by row: columns at x -290, 0 and 290, rows at y 170 and -120. Slot 4 is
        // in column 1 of the second row, at (0, -120).
        const glm::vec2 at{(static_cast<float>(i % 3) - 1.0f) * 290.0f, i < 3 ? 170.0f : -120.0f};
        auto* root = UIStyle::Rect(body, "Slot" + std::to_string(i), at, {260, 260});
        // Off until its fields are set, so the slot does not wake half wired; it is switched on
        // again at the end of the pass.
        root->gameObject()->SetActive(false);
        auto* slot = root->gameObject()->AddComponent<MysteryBoxSlot>();
        slot->index = i;
        auto* closed = UIStyle::Rect(root, "Closed", {0, 0}, {240, 240});
        auto* boxFace = UIStyle::ShapeImage(closed, "Box",
                                            Shape::RoundedRect(40).WithBorder(8, UIStyle::Darker(p.purple)),
                                            p.purple, {0, -10}, {220, 200});
        boxFace->SetGradientBottom(UIStyle::Darker(p.purple, 0.15f));
        auto* lid = UIStyle::ShapeImage(boxFace->transform(), "Lid", Shape::RoundedRect(24), p.pink, {0, 96},
                                        {240, 64});
        lid->SetRaycastTarget(false);
        auto* q = UIStyle::Label(boxFace->transform(), "Mark", "?", 110, Color(1), {0, -12}, {200, 150});
        q->SetOutline(UIStyle::Darker(p.purple, 0.4f), 6);
        auto* item = UIStyle::Rect(root, "Item", {0, 0}, {240, 240});
        slot->imageProduct = item->gameObject()->AddComponent<engine::RawImage>();
        auto* money = UIStyle::Rect(root, "Currency", {0, 0}, {240, 240});
        auto* cur = UIStyle::ShapeImage(money, "imageCurrency", Shape::Of(ShapeKind::Coin), p.gold, {0, 30},
                                        {130, 130});
        cur->SetRaycastTarget(false);
        slot->imageCurrency = cur;
        slot->textCoins = UIStyle::Label(money, "textCoins", "0", 64, p.ink, {0, -85}, {220, 80});
        slot->textCoins->SetOutline(Color(1), 5);
        // Position selects the currency: 0 is the coin, 1 the diamond.
        slot->spritesCurrency = {coinLook, diamondLook};
        auto* switcher = root->gameObject()->AddComponent<UISwitcher>();
        // Index 0 is the closed box, 1 the product and 2 the currency. All three are 240 square at
        // the slot's centre, so just one may show.
        switcher->views = {closed->gameObject(), item->gameObject(), money->gameObject()};
        slot->switcher = switcher;
        // The animator sits on the closed box and not on the slot's root, so the opening motion
        // leaves the prize views alone.
        auto* anim = closed->gameObject()->AddComponent<engine::Animator>();
        anim->SetController(engine::AnimatorControllers::Open());
        slot->animBox = anim;
        // Gives the button an image over the slot's whole 260 square, so there is something to hit
        // whichever view is on.
        root->gameObject()->AddComponent<engine::Image>()->SetColor(Color(0));
        auto* button = root->gameObject()->AddComponent<engine::Button>();
        slot->buttonUnlock = button;
        root->gameObject()->SetActive(true);
        // Appended in loop order, so box->slots[i] is the slot whose index is i.
        box->slots.emplace_back(slot);
    }

    auto* keys = UIStyle::ShapeImage(body, "Keys", Shape::RoundedRect(40).WithBorder(5, p.cardEdge), p.well,
                                     {-270, -340}, {340, 96});
    keys->SetRaycastTarget(false);
    UIStyle::Label(keys->transform(), "Caption", "Keys", 48, p.ink, {-50, 0}, {180, 90});
    box->textKeysHave =
        UIStyle::Label(keys->transform(), "textKeysHave", "3", 60, p.pink, {100, 0}, {100, 90});
    auto* info = UIStyle::Label(body, "Hint", "No keys left!", 44, p.pink, {200, -340}, {420, 80});
    auto* infoAnim = info->gameObject()->AddComponent<engine::Animator>();
    infoAnim->SetController(engine::AnimatorControllers::Info());
    // MysteryBox gets the hint's animator and not its text, so the wording is fixed here.
    box->animatorItemInfo = infoAnim;
    auto* get = UIStyle::Button(body, "buttonGet1Key", "GET +3", p.blue, {-230, -500}, {400, 124}, 56);
    box->buttonGet1Key = get;
    // Handed over apart from the button, so the number of keys on offer can be rewritten without
    // touching the rest of it.
    box->textKeysGet = LabelOf(get);
    box->buttonClaim = UIStyle::Button(body, "buttonClaim", "Claim", p.green, {230, -500}, {400, 124}, 60);
}

// The wording is fixed here; the view's component receives just the two buttons that answer the
// question.
void AddChallengeUnlocked(engine::RectTransform* view) {
    const auto& p = UIStyle::colors();
    auto* body = Card(view, "Card", "New Challenge!", {0, 0}, {900, 760}, p.green);
    UIStyle::Label(body, "Text", "A new puzzle is open.\nPlay it now?", 54, p.ink, {0, 150}, {800, 220});
    auto* v = view->gameObject()->AddComponent<ChallengeUnlockedView>();
    v->buttonStartChallenge =
        UIStyle::Button(body, "buttonStartChallenge", "Play", p.green, {0, -90}, {480, 136}, 64);
    v->buttonContinue = UIStyle::Button(body, "buttonContinue", "Later", p.blue, {0, -250}, {360, 110}, 52);
}

}  // namespace

// Builds the whole win panel: the root, five views under one switcher, the comparison frame and
// the confetti. The bottle and the reference picture are only stored in the components that use
// them, not called during the build.
void LevelEndPanels::AddLevelCompleted(engine::Transform* canvas, PanelManager& manager,
                                       BottleController* bottle, JarReferenceImage2* reference) {
    auto* root = UIStyle::Fill(canvas, "Panel-LevelCompleted");
    // Built inactive so every component wakes with its fields set; the manager shows it.
    root->gameObject()->SetActive(false);
    root->gameObject()->AddComponent<engine::CanvasGroup>();
    auto* animator = root->gameObject()->AddComponent<engine::Animator>();
    // Unscaled time lets the panel animate even while the game's time scale is 0.
    animator->updateMode = engine::Animator::UpdateMode::UnscaledTime;
    animator->SetController(engine::AnimatorControllers::Visible());
    // Panels are told apart by their place in this list, which follows the order in which
    // AddLevelCompleted and AddLevelFailed are called.
    manager.panels.emplace_back(animator);
    auto* panel = root->gameObject()->AddComponent<PanelLevelCompleted>();
    auto* safe = UIStyle::Fill(root, "SafeArea");
    safe->gameObject()->AddComponent<SafeArea>();

    // The views are created before their content so that all five are siblings in the safe area,
    // each one off until the switcher picks it.
    auto* lidView = View(safe, "LidChoice");
    auto* result = View(safe, "Result");
    auto* reward = View(safe, "RewardPanel");
    auto* box = View(safe, "MysteryBox");
    auto* challenge = View(safe, "ChallengeUnlocked");
    AddLidChoice(lidView, *panel, bottle);
    AddResult(result, *panel);
    AddRewardPanel(reward);
    AddMysteryBox(box);
    AddChallengeUnlocked(challenge);
    auto* switcher = safe->gameObject()->AddComponent<UISwitcher>();
    // The order sets the indices: 0 lid choice, 1 result, 2 reward, 3 mystery box, 4 new
    // challenge. Inserting a view in the middle shifts those after it.
    switcher->views = {lidView->gameObject(), result->gameObject(), reward->gameObject(), box->gameObject(),
                       challenge->gameObject()};
    panel->switcher = switcher;

    // The comparison after Done: a frame around the bottle, then the target picture laid over it.
    const auto& p = UIStyle::colors();
    // A sibling of the views and not in the switcher's list, so changing views does not hide it;
    // its own canvas group controls it. It is created after them and therefore drawn over them.
    auto* compare = UIStyle::Rect(safe, "canvasGroupJar", {0, -380}, {460, 640});
    auto* frame = compare->gameObject()->AddComponent<engine::Image>();
    frame->SetShape(Shape::RoundedRect(60).WithBorder(14, p.yellow));
    frame->SetColor(Color(1, 1, 1, 0.08f));
    frame->SetRaycastTarget(false);
    panel->canvasGroupJar = compare->gameObject()->AddComponent<engine::CanvasGroup>();
    // The frame covers the middle of the safe area, so its group lets taps through to the view
    // underneath.
    panel->canvasGroupJar->SetBlocksRaycasts(false);
    auto* overlay = UIStyle::Rect(compare, "canvasGroupJarTexture", {0, 0}, {400, 560});
    auto* target = overlay->gameObject()->AddComponent<engine::RawImage>();
    target->SetRaycastTarget(false);
    // This group is nested in the frame's group: the target picture can fade alone, while fading
    // the outer group takes the frame and the picture together.
    panel->canvasGroupJarTexture = overlay->gameObject()->AddComponent<engine::CanvasGroup>();
    // The in-level target picture already holds the level's image.
    panel->jarReferenceImage = reference;
    // Has to come after AddLidChoice, which adds the group; before that the lookup would find
    // nothing.
    panel->canvasGroupTitle = lidView->gameObject()->GetComponent<engine::CanvasGroup>();

    // Placed on the root and not in the safe area, so the confetti covers the full screen, notch
    // included. It stays off until it is activated through conferttiPs.
    auto* confetti = UIStyle::Fill(root, "conferttiPs");
    confetti->gameObject()->SetActive(false);
    confetti->gameObject()->AddComponent<ConfettiBurst>();
    panel->conferttiPs = confetti->gameObject();
}

// The frame, title, animator and close button come from UIStyle::Panel; this adds the wallet, the
// text, the consolation coins and the two exits.
void LevelEndPanels::AddLevelFailed(engine::Transform* canvas, PanelManager& manager) {
    const auto& p = UIStyle::colors();
    auto lost = UIStyle::Panel(canvas, "Panel-LevelFailed", "Level Failed", {900, 760}, p.purple);
    // Switched off before PanelLevelFailed and the coin reveal are added, so both wake with their
    // fields set. The reveal plays on enabling and would otherwise start during the build.
    lost.root->SetActive(false);
    manager.panels.emplace_back(lost.animator);
    // With the close button hidden, the player leaves by Restart or Menu.
    lost.close->gameObject()->SetActive(false);
    // The safe area holds only the wallet counter, to keep it clear of a notch; the card stays
    // where UIStyle::Panel put it.
    auto* safe = UIStyle::Fill(lost.root->transform(), "SafeArea");
    safe->gameObject()->AddComponent<SafeArea>();
    Coins* wallet = AddWalletCounter(safe);
    UIStyle::Label(lost.body, "Text", "The jar did not fill up.\nTry again!", 52, p.ink, {0, 190},
                   {800, 200});
    auto* panel = lost.root->AddComponent<PanelLevelFailed>();
    // The consolation coins fly to the wallet when the card appears; they are paid on leaving.
    panel->textYouGot = AddYouGot(lost.body, {0, 20}, wallet, true);
    panel->buttonRestart =
        UIStyle::Button(lost.body, "buttonRestart", "Restart", p.green, {-210, -200}, {390, 140}, 60);
    panel->buttonMenu = UIStyle::Button(lost.body, "buttonMenu", "Menu", p.blue, {210, -200}, {390, 140}, 60);
}

}  // namespace game
