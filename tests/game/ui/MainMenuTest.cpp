/*
 * Drives the main menu the way a player would and checks what the screen, the wallet and the
 * stored records show afterwards. A typical test loads the menu, presses objects by path, steps
 * the clock so that panels and scene changes can run, and then reads labels, counts or
 * PlayerPrefs. State that the menu must find at load, such as the wallet or the claim dates, is
 * written before LoadMenu. The daily reward tests share a fixture that replaces the manager's
 * clock, so the age of a claim depends only on the hours passed to Launch.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/AccessibilitySettings.h"
#include "game/core/SceneManager.h"
#include "game/core/Settings.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/DailyRewardManager.h"
#include "game/economy/RewardPanel.h"
#include "game/modes/GameChallengeLevel.h"
#include "game/services/Bgm.h"
#include "game/services/Sfx.h"
#include "game/ui/ButtonRateUs.h"
#include "game/ui/PanelManager.h"
#include "game/ui/PanelMessage.h"
#include "tests/game/ui/MenuSceneTest.h"

namespace {

using game::Sfx;

class MainMenuTest : public test::MenuSceneTest {};

TEST_F(MainMenuTest, ShowsTheCountersAndEveryButton) {
    // The wallet is filled before the menu loads, so the counters have to pick up existing amounts
    // and not only later changes.
    game::CoinsManager::Instance()->SetCoins(1250);
    game::CoinsManager::Instance()->SetDiamonds(48);
    LoadMenu();
    for (const char* path :
         {"buttonPlay", "buttonSkins", "buttonChallenges", "buttonRateUs", "buttonSettings",
          "HUD/SafeArea/TopBar/Coins", "HUD/SafeArea/TopBar/Diamonds", "Title"})
        EXPECT_TRUE(Shown(path)) << path;
    EXPECT_EQ(At("TopBar/Coins/Amount")->GetComponent<engine::Text>()->text(), "1250");
    EXPECT_EQ(At("TopBar/Diamonds/Amount")->GetComponent<engine::Text>()->text(), "48");
    game::CoinsManager::Instance()->AddCoins(50);
    EXPECT_EQ(At("TopBar/Coins/Amount")->GetComponent<engine::Text>()->text(), "1300");
}

// Every button and switch of the menu and its panels takes a fingertip: 48 dp, 144 pixels at
// 1080x1920, counting the transparent hit areas under it.
TEST_F(MainMenuTest, EveryButtonAndSwitchIsAtLeastAFingertipWide) {
    LoadMenu();
    auto check = [](const std::string& where) {
        const auto selectables = engine::FindObjectsOfType<engine::Selectable>();
        // Guards against an empty search, with which the loop below would pass without measuring
        // anything.
        EXPECT_GE(selectables.size(), 4u) << where;
        for (auto* s : selectables) {
            // The bounds start inside out, so the first corner replaces both. A selectable without
            // a raycast graphic keeps them that way and fails, its width being about -2e9.
            glm::vec2 lo(1e9f), hi(-1e9f);
            for (auto* g : s->gameObject()->GetComponentsInChildren<engine::Graphic>()) {
                if (!g->raycastTarget()) continue;
                for (const auto& c : g->rectTransform()->GetWorldCorners()) {
                    lo = glm::min(lo, glm::vec2(c));
                    hi = glm::max(hi, glm::vec2(c));
                }
            }
            EXPECT_GE(hi.x - lo.x, 143.5f) << where << ": " << s->gameObject()->name();
            EXPECT_GE(hi.y - lo.y, 143.5f) << where << ": " << s->gameObject()->name();
        }
    };
    check("menu");
    for (const char* panel : {"Panel-Settings", "Panel-Message", "Panel-Quit"}) {
        // Corners are measured where they stand at that moment, so each panel gets 0.6 s after
        // showing, and the same after hiding before the next one is asked for.
        game::PanelManager::Instance()->showPanel(panel);
        StepSeconds(0.6f);
        check(panel);
        game::PanelManager::Instance()->hidePanels();
        StepSeconds(0.6f);
    }
}

TEST_F(MainMenuTest, PlayIsInertForTheFirstSecondThenLoadsTheGame) {
    LoadMenu();
    // LoadMenu has run only two frames here, so this press falls inside the inert second; the one
    // after the 1.0 s step falls outside it.
    Click("buttonPlay");
    EXPECT_FALSE(game::SceneManager::Loading());
    StepSeconds(1.0f);
    Click("buttonPlay");
    EXPECT_TRUE(game::SceneManager::Loading());
    StepSeconds(1.5f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), game::SceneIndex::Game);
    // Two presses were made and only the second loaded anything, so a count of 2 needs the ignored
    // one to click as well.
    EXPECT_GE(Sfx::PlayedCount(Sfx::SfxID::Button), 2) << "every press clicks";
}

TEST_F(MainMenuTest, SettingsStoreAndApplyEachSwitchOnceWhateverTheOpenings) {
    LoadMenu();
    // Three rounds of opening and closing come first: a listener added again at each opening would
    // make the single flip below count several times.
    for (int i = 0; i < 3; ++i) {
        Click("buttonSettings");
        StepSeconds(0.5f);
        ASSERT_TRUE(Shown("Panel-Settings"));
        Key("escape");
        StepSeconds(0.6f);
        ASSERT_FALSE(Shown("Panel-Settings"));
    }
    EXPECT_EQ(Sfx::PlayedCount(Sfx::SfxID::ToggleOff), 0) << "opening the panel flips nothing";
    Click("buttonSettings");
    StepSeconds(0.5f);
    Click("Panel-Settings/Card/Body/MusicRow/toggleMusic");
    EXPECT_EQ(Sfx::PlayedCount(Sfx::SfxID::ToggleOff), 1);
    EXPECT_FALSE(game::Settings::Instance().music);
    EXPECT_TRUE(game::Settings::Instance().audio);
    const std::string stored = engine::PlayerPrefs::GetString(game::Settings::FILE_NAME);
    EXPECT_NE(stored.find("\"music\":false"), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"audio\":true"), std::string::npos) << stored;

    // The starting values differ from the expected -100 and 0, so a GetFloat that reports success
    // without writing cannot pass.
    float music = 0, sfx = -1;
    auto* mixer = game::Bgm::Instance()->audioMixerGroup->audioMixer();
    ASSERT_TRUE(mixer->GetFloat("MusicAttenuation", music));
    ASSERT_TRUE(mixer->GetFloat("SfxAttenuation", sfx));
    EXPECT_EQ(music, -100.0f);
    EXPECT_EQ(sfx, 0.0f);

    Click("Panel-Settings/Card/Body/VibrationRow/toggleVibration");
    EXPECT_FALSE(game::Sfx::Instance()->vibrationEnabled);
}

TEST_F(MainMenuTest, AccessibilitySwitchesHaveTheirOwnRecord) {
    LoadMenu();
    const std::string before = engine::PlayerPrefs::GetString(game::Settings::FILE_NAME);
    Click("buttonSettings");
    StepSeconds(0.5f);
    Click("Panel-Settings/Card/Body/TapToPourRow/toggleTapToPour");
    Click("Panel-Settings/Card/Body/ShapesRow/toggleShapes");
    EXPECT_EQ(engine::PlayerPrefs::GetString(game::Settings::FILE_NAME), before)
        << "settings.json keeps its form";
    EXPECT_EQ(engine::PlayerPrefs::GetString(game::AccessibilitySettings::FILE_NAME),
              R"({"tapToTogglePouring":true,"shapesOnButtons":true})");
    EXPECT_TRUE(game::AccessibilitySettings::Instance().tapToTogglePouring);
}

TEST_F(MainMenuTest, DamagedAccessibilityRecordFallsBackToDefaults) {
    engine::PlayerPrefs::SetString(game::AccessibilitySettings::FILE_NAME, "{not json");
    const auto& a = game::AccessibilitySettings::Instance();
    EXPECT_FALSE(a.tapToTogglePouring);
    EXPECT_FALSE(a.shapesOnButtons);
}

TEST_F(MainMenuTest, BackClosesTheOpenPanelThenAsksToQuit) {
    LoadMenu();
    Click("buttonSettings");
    StepSeconds(0.5f);
    // Both names of the back key are used in this test, and each press must do one step only: with
    // a panel open it closes that panel and does not go on to the quit question.
    Key("ac back");
    StepSeconds(0.6f);
    EXPECT_FALSE(Shown("Panel-Settings"));
    EXPECT_FALSE(engine().quitRequested());

    Key("escape");
    StepSeconds(0.5f);
    ASSERT_TRUE(Shown("Panel-Quit"));
    Key("escape");
    StepSeconds(0.6f);
    EXPECT_FALSE(Shown("Panel-Quit")) << "back again means stay";
    EXPECT_FALSE(engine().quitRequested());

    Key("escape");
    StepSeconds(0.5f);
    Click("Panel-Quit/Card/Body/buttonOk");
    EXPECT_TRUE(engine().quitRequested());
}

TEST_F(MainMenuTest, RateUsOpensTheStorePageOfThisApp) {
    LoadMenu();
    int rated = 0;
    auto* rate = At("buttonRateUs")->GetComponent<game::ButtonRateUs>();
    rate->onRated.AddListener(this, [&rated] { ++rated; });
    Click("buttonRateUs");
    EXPECT_EQ(engine::Application::lastOpenedURL(),
              "https://play.google.com/store/apps/details?id=com.confetto.game");
    EXPECT_EQ(rated, 1);
    // Percent-encoding turns the space into %20, & into %26 and = into %3D; left raw, the & would
    // begin a second query parameter.
    EXPECT_EQ(rate->StoreUrl("a b&c=d"), "https://play.google.com/store/apps/details?id=a%20b%26c%3Dd")
        << "the identifier cannot change the query";
}

TEST_F(MainMenuTest, ChallengesBadgeFollowsOpenLevelsAndTheButtonOpensTheSelection) {
    LoadMenu();
    EXPECT_FALSE(Shown("buttonChallenges/exclamation")) << "no challenge is open on level 1";
    // Set to true first, so that the false read after the click shows that the button cleared it.
    game::GameChallengeLevel::SetLastSceneIsGame(true);
    Click("buttonChallenges");
    EXPECT_FALSE(game::GameChallengeLevel::LastSceneIsGame());
    StepSeconds(1.5f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), game::SceneIndex::ChallengeSelect);
}

TEST_F(MainMenuTest, MessagePanelShowsItsTextAndReportsItsClosingOnce) {
    LoadMenu();
    auto* panels = game::PanelManager::Instance();
    int hidden = 0;
    panels->showPanel<game::PanelMessage>("Panel-Message")
        ->SetMessage("No video right now")
        ->SetOnHiddenCallback([&hidden] { ++hidden; });
    StepSeconds(0.5f);
    EXPECT_EQ(At("Panel-Message/Card/Body/textMessage")->GetComponent<engine::Text>()->text(),
              "No video right now");
    Click("Panel-Message/Card/Body/buttonOk");
    StepSeconds(1.0f);
    EXPECT_FALSE(Shown("Panel-Message"));
    EXPECT_EQ(hidden, 1);
}

// The daily coin reward in the menu, on a clock the test sets.
class DailyRewardMenuTest : public test::MenuSceneTest {
protected:
    using Daily = game::DailyRewardManager;
    using Type = Daily::RewardType;

    // The clock reads the member now at each call, so the manager's time stands still however many
    // frames are stepped. The 40 coins are the base of the later sums.
    void SetUp() override {
        MenuSceneTest::SetUp();
        Daily::SetClock([this] { return now; });
        game::CoinsManager::Instance()->SetCoins(40);
    }
    /// The store as a player left it `hours` after the last claim, the streak begun `streak`
    /// hours ago; the manager wakes on it with `rewards`.
    Daily* Launch(int hours, int streak, std::vector<Daily::Reward> rewards) {
        engine::PlayerPrefs::SetString(Daily::LAST_LOGIN_KEY,
                                       Daily::FormatDate(now - std::chrono::hours(hours)));
        engine::PlayerPrefs::SetString(Daily::FIRST_LOGIN_KEY,
                                       Daily::FormatDate(now - std::chrono::hours(streak)));
        // Both dates have to be stored before this call, because the manager reads them as it
        // wakes. The rewards are assigned afterwards, so LoadMenu must come after Launch.
        Daily* daily = Daily::Instance();
        daily->rewardsByDays = std::move(rewards);
        return daily;
    }
    std::string CounterText() { return At("TopBar/Coins/Amount")->GetComponent<engine::Text>()->text(); }

    Daily::TimePoint now = Daily::ParseDate("2026-03-10T09:00:00Z").value();
};

TEST_F(DailyRewardMenuTest, DueCoinsAreOfferedAfterASecondPaidOnceAndFlownIntoTheCounter) {
    // The last claim is 30 h old and the streak 50 h, which is two whole days: the second entry,
    // 100, is the one due.
    Launch(30, 2 * 24 + 2, {{Type::Coins, {}, 0, 50}, {Type::Coins, {}, 0, 100}});
    LoadMenu();
    StepSeconds(0.5f);
    EXPECT_FALSE(Shown("Panel-Unlocked")) << "the menu waits a second";
    StepSeconds(0.8f);
    ASSERT_TRUE(Shown("Panel-Unlocked"));
    EXPECT_EQ(At("Panel-Unlocked/Card/Body/textCoins")->GetComponent<engine::Text>()->text(), "100")
        << "day 2 of the streak";
    // More than a second has passed since loading, so the button's own delay no longer explains a
    // press without effect.
    Click("buttonPlay");
    EXPECT_FALSE(game::SceneManager::Loading()) << "the panel covers the menu";

    const int commits = engine::PlayerPrefs::CommitCount();
    Click("Panel-Unlocked/Card/Body/buttonUnlock");
    EXPECT_EQ(game::CoinsManager::Instance()->Coins(), 140);
    EXPECT_EQ(engine::PlayerPrefs::GetString(Daily::LAST_LOGIN_KEY), Daily::FormatDate(now));
    EXPECT_EQ(engine::PlayerPrefs::CommitCount(), commits + 1) << "paid and claimed in one commit";
    StepSeconds(0.1f);
    // Wallet and label part for a while: the wallet holds 40 + 100 = 140 at once, while the label
    // still reads 40 at about 0.1 s, something in between at about 0.65 s and 140 by 1.65 s.
    EXPECT_EQ(CounterText(), "40") << "the counter waits for the coins, though the wallet is paid";
    ASSERT_NE(At("YouGot/coin"), nullptr) << "coins fly above the closing panel";
    StepSeconds(0.55f);
    const int shown = std::stoi(CounterText());
    EXPECT_GT(shown, 40) << "the counter counts up as the coins land";
    EXPECT_LT(shown, 140);
    StepSeconds(1.0f);
    EXPECT_EQ(CounterText(), "140");
    EXPECT_FALSE(Shown("Panel-Unlocked"));

    // Back in the menu the same day: nothing more, and a second answer pays nothing.
    At("Panel-Unlocked")->GetComponent<game::RewardPanel>()->OnUnlock();
    // The direct OnUnlock call above and this reload share the wallet check at the end, so a
    // payment from either would push it over 140.
    LoadMenu();
    StepSeconds(1.5f);
    EXPECT_FALSE(Shown("Panel-Unlocked"));
    EXPECT_EQ(game::CoinsManager::Instance()->Coins(), 140);
}

TEST_F(DailyRewardMenuTest, SkippingKeepsTheWalletAndStillClaimsTheDay) {
    Launch(25, 25, {{Type::Coins, {}, 0, 50}});
    LoadMenu();
    StepSeconds(1.2f);
    ASSERT_TRUE(Shown("Panel-Unlocked"));
    Click("Panel-Unlocked/Card/Body/buttonSkip");
    StepSeconds(1.0f);
    EXPECT_FALSE(Shown("Panel-Unlocked"));
    EXPECT_EQ(game::CoinsManager::Instance()->Coins(), 40);
    EXPECT_EQ(engine::PlayerPrefs::GetString(Daily::LAST_LOGIN_KEY), Daily::FormatDate(now));
    EXPECT_EQ(game::DailyRewardManager::Instance()->GetTodaysReward().type, Type::None);
}

TEST_F(DailyRewardMenuTest, NothingShowsWhenNoCoinsAreDue) {
    struct Case {
        const char* name;
        int hours, streak;
        Daily::Reward reward;
    };
    // The first two cases use 30 h, an age at which coins would be due, so only the reward's type
    // can hold the panel back. The other two vary the age: 10 h before 09:00 is 23:00 of the day
    // before, so a change of calendar day is not enough, and 49 h is past two full days, while 25
    // h and 30 h are accepted in the tests above.
    const Case cases[] = {
        {"diamonds are not the menu's", 30, 30, {Type::Diamonds, {}, 0, 5}},
        {"nor items", 30, 30, {Type::Item, game::ItemType::Jar, 1, 0}},
        {"claimed 10 hours ago", 10, 30, {Type::Coins, {}, 0, 50}},
        {"a day missed", 49, 60, {Type::Coins, {}, 0, 50}},
    };
    for (const auto& c : cases) {
        // A manager left from the previous case has already read its dates, so it is destroyed at
        // once and Launch gets a new one that reads the new dates.
        if (auto* old = game::DailyRewardManager::Instance()) engine::DestroyImmediate(old->gameObject());
        Launch(c.hours, c.streak, {c.reward});
        LoadMenu();
        StepSeconds(1.5f);
        EXPECT_FALSE(Shown("Panel-Unlocked")) << c.name;
        EXPECT_EQ(game::CoinsManager::Instance()->Coins(), 40) << c.name;
    }
}

}  // namespace
