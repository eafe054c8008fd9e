/*
 * Checks the wallet: balances live in PlayerPrefs, payments store, sound and raise an event on the
 * hub, and the plain setters store without sound or event. The fixture makes a hub and a wallet
 * and writes each balance event into a log as text, so one comparison covers values and order.
 * Further tests cover prices, stars, rewards and the on-screen counters, which listen to the hub
 * but read the balance itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/economy/Coins.h"
#include "game/economy/CoinsManager.h"
#include "game/levels/Levels.h"
#include "game/services/Sfx.h"
#include "game/ui/Stars.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::PlayerPrefs;
using game::CoinsManager;
using game::ItemType;
using game::Sfx;
using game::SfxID;

class CoinsManagerTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The hub is made before the wallet, which listens to it for level starts.
        hub = engine::GameObject::Create("GameEvents")->AddComponent<game::GameEvents>();
        wallet = engine::GameObject::Create("CoinsManager")->AddComponent<CoinsManager>();
        // The event carries the new balance, not the change: adding 25 to 100 logs "coins 125".
        hub->onCoinsChanged.AddListener(this, [this](int v) { log.push_back("coins " + std::to_string(v)); });
        hub->onDiamondsChanged.AddListener(this,
                                           [this](int v) { log.push_back("diamonds " + std::to_string(v)); });
    }
    game::GameEvents* hub = nullptr;
    CoinsManager* wallet = nullptr;
    std::vector<std::string> log;
};

TEST_F(CoinsManagerTest, NewPlayerHasTheDefaultsAndNothingIsStoredUntilPaid) {
    // The defaults can be set after the component is made because a balance falls back to them on
    // reading, for as long as its key is absent.
    wallet->defaultCoinsCount = 40;
    wallet->defaultDiamondsCount = 3;
    EXPECT_EQ(wallet->Coins(), 40);
    EXPECT_EQ(wallet->Diamonds(), 3);
    EXPECT_TRUE(wallet->HasCoins(40));
    EXPECT_FALSE(wallet->HasCoins(41));
    EXPECT_FALSE(PlayerPrefs::HasKey("_coins"));
    EXPECT_FALSE(PlayerPrefs::HasKey("_diamonds"));
    // The first payment builds on the default and stores the sum, 40 + 10 = 50; from then on the
    // default no longer counts.
    wallet->AddCoins(10);
    EXPECT_EQ(PlayerPrefs::GetInt("_coins"), 50);
}

TEST_F(CoinsManagerTest, AddAndRemoveStoreRaiseAndSoundInTheirOrder) {
    // Written straight to the store; the wallet picks it up because it reads its balance from
    // there.
    PlayerPrefs::SetInt("_coins", 100);
    // Each sound is checked at the moment the event arrives: adding sounds first, removing after.
    std::vector<int> addSoundsAtEvent;
    hub->onCoinsChanged.AddListener(&addSoundsAtEvent, [&](int) {
        // Packs both counts into one number, additions in the tens and removals in the units. The
        // removal event still reads 10; it would read 11 if the removal sound came before the
        // event.
        addSoundsAtEvent.push_back(Sfx::PlayedCount(SfxID::CoinsAdd) * 10 +
                                   Sfx::PlayedCount(SfxID::CoinsRemoved));
    });
    wallet->AddCoins(25);
    EXPECT_EQ(PlayerPrefs::GetInt("_coins"), 125);
    wallet->RemoveCoins(300);  // not refused: callers test first
    EXPECT_EQ(PlayerPrefs::GetInt("_coins"), -175);
    EXPECT_EQ(addSoundsAtEvent, (std::vector<int>{10, 10}));
    EXPECT_EQ(Sfx::PlayedCount(SfxID::CoinsRemoved), 1);

    wallet->AddDiamonds(7);
    wallet->RemoveDiamonds(2);
    EXPECT_EQ(wallet->Diamonds(), 5);
    EXPECT_EQ(log, (std::vector<std::string>{"coins 125", "coins -175", "diamonds 7", "diamonds 5"}));
    // Coins and diamonds share the two sounds, so one payment of each kind makes two.
    EXPECT_EQ(Sfx::PlayedCount(SfxID::CoinsAdd), 2);
    EXPECT_EQ(Sfx::PlayedCount(SfxID::CoinsRemoved), 2);
}

TEST_F(CoinsManagerTest, SettersStoreOnlyAndEveryWriteIsCommitted) {
    const int commits = PlayerPrefs::CommitCount();
    wallet->SetCoins(9);
    wallet->SetDiamonds(4);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Sfx::PlayedCount(SfxID::CoinsAdd), 0);
    // One commit for each setter call, so neither balance waits for a later save.
    EXPECT_EQ(PlayerPrefs::CommitCount(), commits + 2);
}

TEST_F(CoinsManagerTest, WithoutAHubItStillStoresAndSounds) {
    // Destroyed immediately so that the hub is already gone when the wallet pays; the log's
    // listeners go with it.
    engine::DestroyImmediate(hub->gameObject());
    ASSERT_FALSE(game::GameEvents::HasInstance());
    wallet->AddCoins(5);
    EXPECT_EQ(wallet->Coins(), 5);
    EXPECT_EQ(Sfx::PlayedCount(SfxID::CoinsAdd), 1);
    EXPECT_FALSE(game::GameEvents::HasInstance()) << "paying never makes a hub";
}

TEST_F(CoinsManagerTest, PricesWrapPastTheEndOfTheirRow) {
    struct Case {
        ItemType type;
        int owned;
        int price;
    };
    // The count owned picks the entry. Background costs 1600 with 10 owned and 0 with 11, and
    // Podium 500 with 8 and 0 with 9, so a caller must check that something is left to sell before
    // it relies on the price.
    for (const Case& c :
         {Case{ItemType::Jar, 1, 300}, Case{ItemType::Background, 1, 100}, Case{ItemType::Background, 11, 0},
          Case{ItemType::Background, 10, 1600}, Case{ItemType::Lead, 2, 300}, Case{ItemType::Lead, 10, 0},
          Case{ItemType::Podium, 1, 100}, Case{ItemType::Podium, 8, 500}, Case{ItemType::Podium, 9, 0}})
        EXPECT_EQ(wallet->GetPriceToUnlock(c.type, c.owned), c.price)
            << game::ItemTypeName(c.type) << " with " << c.owned << " owned";
    EXPECT_EQ(CoinsManager::PRICES().count(ItemType::Candy), 0u);
}

TEST_F(CoinsManagerTest, StarsAreThePositionOfTheFirstThresholdNotReached) {
    // A ratio equal to a threshold earns its star: 0.4999 gives none and 0.5 gives one, 0.899
    // gives two and 0.9 gives three.
    const std::vector<std::pair<float, int>> cases{{0.0f, 0},   {0.2f, 0},  {0.4999f, 0},
                                                   {0.5f, 1},   {0.74f, 1}, {0.75f, 2},
                                                   {0.899f, 2}, {0.9f, 3},  {1.0f, 3}};
    for (auto [ratio, stars] : cases) EXPECT_EQ(CoinsManager::GetStarsFromRatio(ratio), stars) << ratio;
    // With a single threshold of 0.3, a ratio of 0.5 passes the whole list and the result is the
    // list's length, 1.
    wallet->starsRatios = {0.3f};  // scene data may replace them
    EXPECT_EQ(CoinsManager::GetStarsFromRatio(0.5f), 1);
}

TEST_F(CoinsManagerTest, RewardsGrowWithTheAbsoluteLevel) {
    game::Levels::SetAbsoluteLevelIndex(12);
    EXPECT_EQ(wallet->GetBaseLevelCompletedReward(), 22);
    // The "double" reward is three times its base here, 3 x 22 = 66, while the bonus and challenge
    // ones are twice theirs.
    EXPECT_EQ(wallet->GetDoubleLevelCompletedReward(), 66);
    EXPECT_EQ(wallet->GetBonusBaseLevelCompletedReward(), 200);
    EXPECT_EQ(wallet->GetBonusDoubleLevelCompletedReward(), 400);
    EXPECT_EQ(wallet->GetChallengeBaseLevelCompletedReward(), 5);
    EXPECT_EQ(wallet->GetChallengeDoubleLevelCompletedReward(), 10);
    // The extra is multiplied by the absolute level: 5 x 12 = 60 on top of 200.
    wallet->addBonusLevelRewardPerLevel = 5;
    EXPECT_EQ(wallet->GetBonusBaseLevelCompletedReward(), 260);
}

TEST_F(CoinsManagerTest, MysteryBoxPriceRisesWithEachBoxClaimed) {
    EXPECT_EQ(CoinsManager::GetDiamondsRequiredForMysteryBox(), 12);
    CoinsManager::SetMysteryBoxLevel(2);
    EXPECT_EQ(PlayerPrefs::GetInt("_mysteryBoxLevel"), 2);
    EXPECT_EQ(CoinsManager::GetDiamondsRequiredForMysteryBox(), 18);
    const auto range = CoinsManager::GetDiamondsInsteadOfPodiums();
    EXPECT_EQ(range.start, 10);
    EXPECT_EQ(range.end(), 19);
}

TEST_F(CoinsManagerTest, LevelStartRefreshesEveryCounterAndDisableStopsIt) {
    // Direct writes to the store raise no event, so the log is still empty when the level starts.
    PlayerPrefs::SetInt("_coins", 8);
    PlayerPrefs::SetInt("_diamonds", 2);
    hub->onLevelStarted.Invoke(0);
    EXPECT_EQ(log, (std::vector<std::string>{"coins 8", "diamonds 2"}));
    // A disabled wallet no longer hears the hub, so the second start adds nothing to the two
    // entries.
    wallet->SetEnabled(false);
    hub->onLevelStarted.Invoke(1);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(CoinsManagerTest, CountersShowTheirFormatAndFollowTheWallet) {
    auto* go = engine::GameObject::Create("Counter");
    // Kept inactive until the text, the format and the stored balance are in place, because the
    // counter draws itself when it is enabled.
    go->SetActive(false);
    auto* text = go->AddComponent<engine::Text>();
    auto* coins = go->AddComponent<game::Coins>();
    coins->textCoins = text;
    coins->format = "x{0}";
    // This counter shows diamonds. It is made active and without a text, so its label is checked
    // after a diamonds event has redrawn it.
    auto* diamonds = engine::GameObject::Create("Diamonds")->AddComponent<game::Stars>();
    auto* dText = diamonds->gameObject()->AddComponent<engine::Text>();
    diamonds->textCoins = dText;
    PlayerPrefs::SetInt("_coins", 30);
    go->SetActive(true);
    EXPECT_EQ(text->text(), "x30");
    wallet->AddCoins(12);
    EXPECT_EQ(text->text(), "x42");
    wallet->AddDiamonds(3);
    EXPECT_EQ(dText->text(), "3");
    // The payload is not shown: the balance is read again.
    hub->onCoinsChanged.Invoke(999);
    EXPECT_EQ(text->text(), "x42");
    go->SetActive(false);
    // The balance becomes 43, but the inactive counter has stopped listening and keeps its old
    // text.
    wallet->AddCoins(1);
    EXPECT_EQ(text->text(), "x42");
}

TEST(CoinsTextFormat, SubstitutesEveryPlaceholderAndLeavesOtherBracesAlone) {
    EXPECT_EQ(game::CoinsText::FormatAmount("{0}", 7), "7");
    EXPECT_EQ(game::CoinsText::FormatAmount("+{0} coins", 25), "+25 coins");
    EXPECT_EQ(game::CoinsText::FormatAmount("{0}/{0}", 3), "3/3");
    EXPECT_EQ(game::CoinsText::FormatAmount("{1} {", 3), "{1} {");
    EXPECT_EQ(game::CoinsText::FormatAmount("", 3), "");
}

}  // namespace
