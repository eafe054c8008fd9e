// The level end's small displays: the in-level bar, the star row and the coin reveal.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/CoinsText.h"
#include "game/scenes/Scenes.h"
#include "game/ui/FitInParent.h"
#include "game/ui/MeterController.h"
#include "game/ui/StarSprite.h"
#include "game/ui/UILevelCompleteStars.h"
#include "game/ui/UIStyle.h"
#include "game/ui/YouGotAnimation.h"
#include "tests/support/UiTest.h"

namespace {

using game::StarSprite;

class LevelEndWidgetsTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        game::RegisterServiceTemplates();
        canvas = MakeCanvas();
        hub = game::GameEvents::Instance();
    }
    // 4410 silent samples at 44100 Hz last 0.1 s. Each call makes its own clip, so a test can tell
    // which one was played.
    static std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
        return engine::AudioClip::Create(name, 44100, 1, std::vector<std::int16_t>(4410));
    }
    engine::RectTransform* canvas = nullptr;
    game::GameEvents* hub = nullptr;
};

TEST_F(LevelEndWidgetsTest, TheBarEasesTowardsTheLiveMatchAndStartsEmptyEachTime) {
    auto* bar = MakeImage(canvas, "Bar", {0, 0}, {600, 40});
    // The object stays inactive until the meter has its image, so the component does not start up
    // on a half-built bar.
    bar->gameObject()->SetActive(false);
    bar->SetType(engine::Image::Type::Filled);
    auto* meter = bar->gameObject()->AddComponent<game::MeterController>();
    meter->imageFill = bar;
    bar->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);
    hub->onCandiesChanged.Invoke(0.6f);
    StepFrames(1);
    // One frame closes 2 / 60 of the gap, here 0.6 / 30 = 0.02. Each frame leaves 29/30 of the
    // gap, so after 4 s, or 240 frames, less than 0.001 of it remains.
    EXPECT_NEAR(bar->fillAmount(), 0.6f * 2.0f / 60.0f, 1e-5f) << "a share of 2 x frame time of the gap";
    StepSeconds(4.0f);
    EXPECT_NEAR(bar->fillAmount(), 0.6f, 0.01f);
    hub->onCandiesChanged.Invoke(0.3f);
    StepSeconds(4.0f);
    EXPECT_NEAR(bar->fillAmount(), 0.3f, 0.01f) << "it follows the match down too";

    bar->gameObject()->SetActive(false);
    hub->onCandiesChanged.Invoke(0.9f);  // not listening while hidden
    bar->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);
    // A second more without a change shows that neither the missed 0.9 nor the earlier 0.3 is
    // picked up again.
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);
}

TEST_F(LevelEndWidgetsTest, TheStarRowRevealsItsValueOneAfterAnotherWithEachClip) {
    auto* row = MakeRect(canvas, "Row", {0, 0}, {500, 160});
    row->gameObject()->SetActive(false);
    auto* stars = row->gameObject()->AddComponent<game::UILevelCompleteStars>();
    auto* source = row->gameObject()->AddComponent<engine::AudioSource>();
    stars->audioSrc = source;
    for (int i = 0; i < 3; ++i) {
        stars->stars.emplace_back(
            game::UIStyle::Star(row, "Star" + std::to_string(i), true, {i * 150.0f, 0}, 120));
        stars->clips.push_back(Clip("star-" + std::to_string(i)));
    }
    stars->value = 2;
    stars->delay = 0.5f;
    stars->speed = 2.0f;  // one every 0.5 s
    row->gameObject()->SetActive(true);
    auto lit = [&] {
        int n = 0;
        for (auto& s : stars->stars) n += StarSprite::IsLit(s.get());
        return n;
    };
    EXPECT_EQ(lit(), 0) << "all unlit at the start";
    // Pops begin at 0.5 s and then follow every 1 / 2 = 0.5 s. The checks fall at 0.8, 0.95, 1.45
    // and 3.45 s; a third star would have lit by 1.95 s, so the last check proves that `value`
    // ends the row.
    StepSeconds(0.8f);
    EXPECT_EQ(lit(), 0) << "a star lights at the top of its pop";
    StepSeconds(0.15f);
    EXPECT_EQ(lit(), 1);
    EXPECT_EQ(source->clip, stars->clips[0]);
    StepSeconds(0.5f);
    EXPECT_EQ(lit(), 2);
    EXPECT_EQ(source->clip, stars->clips[1]);
    StepSeconds(2.0f);
    EXPECT_EQ(lit(), 2) << "only `value` stars";
    EXPECT_EQ(stars->stars[1]->transform()->localScale(), glm::vec3(1.0f)) << "back to its size";
}

TEST_F(LevelEndWidgetsTest, TheRevealFliesUpToTenCoinsAndTheCounterClimbsToWalletPlusAmount) {
    game::CoinsManager::Instance()->AddCoins(40);
    auto* coin = game::UIStyle::CurrencyIcon(canvas, engine::ShapeKind::Coin, {-300, -400}, 100);
    auto* counterText =
        game::UIStyle::Label(canvas, "Wallet", "", 40, engine::Color(0), {300, 800}, {200, 80});
    auto* target = MakeRect(canvas, "Target", {300, 800}, {80, 80});
    auto* other = counterText->gameObject()->AddComponent<game::CoinsText>();
    other->textCoins = counterText;
    auto* label = game::UIStyle::Label(canvas, "Got", "", 40, engine::Color(0), {0, -400}, {200, 80});
    auto* reveal = label->gameObject()->AddComponent<game::YouGotAnimation>();
    reveal->textCoins = label;
    reveal->format = "+{0}";
    reveal->coin = coin;
    reveal->target = target;
    reveal->coinsTextOther = other;
    auto flying = [&] {
        int n = 0;
        for (int i = 0; i < canvas->childCount(); ++i)
            n += canvas->GetChild(i)->gameObject()->name() == "coin";
        return n;
    };
    struct Case {
        int amount, coins;
    };
    // One coin flies for each coin won, up to ten: 25 gives 10, 3 gives 3 and 0 gives none.
    for (const Case c : {Case{25, 10}, Case{3, 3}, Case{0, 0}}) {
        SCOPED_TRACE(c.amount);
        // The wallet never holds -1 here, so the 40 checked below must have been set by the reveal
        // itself.
        other->SetValue(-1);
        reveal->StartAnimation(c.amount);
        EXPECT_EQ(label->text(), "+" + std::to_string(c.amount));
        StepSeconds(1.45f);  // the coins take off one after another from 1 s on; none has landed
        EXPECT_EQ(flying(), c.coins);
        if (c.coins > 0) {
            EXPECT_EQ(other->value, 40) << "the counter shows the balance until the first coin lands";
        }
        StepSeconds(0.2f);
        // Checked only for ten coins, where at 1.65 s some have landed and others are still in the
        // air.
        if (c.coins == 10) {
            EXPECT_GT(flying(), 0);
            EXPECT_GT(other->value, 40) << "it climbs as they land";
            EXPECT_LT(other->value, 40 + c.amount);
        }
        StepSeconds(0.55f);
        EXPECT_EQ(flying(), 0) << "landed coins go";
        // By 2.2 s the counter stands at 65, 43 or 40, depending on the case; the animation itself
        // ends later, by 3.2 s.
        EXPECT_EQ(other->value, 40 + c.amount);
        EXPECT_TRUE(reveal->animating());
        StepSeconds(1.0f);
        EXPECT_FALSE(reveal->animating());
        EXPECT_EQ(game::CoinsManager::Instance()->Coins(), 40) << "the reveal only displays";
    }

    // Paid as the reveal starts (the menu's daily coins): the counter hears of the new balance
    // at once, yet climbs with the coins.
    reveal->StartAnimation(25);
    game::CoinsManager::Instance()->AddCoins(25);
    // The counter is told of the paid balance, yet the reveal still climbs from the 40 it started
    // with. It ends at 40 + 25 = 65 and not at 90, so the payment is not counted twice.
    other->SetValue(65);
    StepSeconds(1.45f);
    EXPECT_EQ(other->value, 40);
    StepSeconds(1.0f);
    EXPECT_EQ(other->value, 65);
}

// The result card under a notch: it shrinks to keep its ribbon clear of the counter's band.
TEST_F(LevelEndWidgetsTest, ACardShrinksOnlyWhenItsViewIsTooShortOrNarrow) {
    game::FitInParent fit;
    fit.overhangTop = 70;
    fit.reserveTop = 185;
    fit.reserveBottom = 20;
    struct Case {
        glm::vec2 room;
        float scale;
    };
    // Sizes are half extents, measured from the middle. With a room of 780 the top limit is 780 -
    // 185 = 595; the card's middle is at -30, which leaves 625 for 650 + 70 = 720, so it shrinks
    // to 625 / 720. In the narrow room the width decides, 400 / 480. Extra room does not enlarge
    // the card.
    for (const Case c : {Case{{540, 960}, 1.0f}, Case{{540, 780}, 625.0f / 720.0f},
                         Case{{400, 960}, 400.0f / 480.0f}, Case{{540, 1400}, 1.0f}})
        EXPECT_FLOAT_EQ(fit.FitScale({0, -30}, {480, 650}, c.room), c.scale) << c.room.x << "x" << c.room.y;

    auto* view = MakeRect(canvas, "View", {0, 0}, {1080, 1560});
    auto* card = MakeRect(view, "Card", {0, -30}, {960, 1300});
    // MakeRect takes whole sizes, so the view's 1560 and the card's 1300 enter the sum as 780 and
    // 650. With no overhang set, the scale is 625 / 650, about 0.96.
    card->gameObject()->AddComponent<game::FitInParent>()->reserveTop = 185;
    StepFrames(1);
    EXPECT_FLOAT_EQ(card->localScale().x, (780.0f - 185.0f + 30.0f) / 650.0f);
}

}  // namespace
