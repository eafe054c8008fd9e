// The background purchase beside the menu's stage.
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/ButtonBuyBackground.h"
#include "game/economy/CoinsManager.h"
#include "game/levels/ItemsManager.h"
#include "game/services/Sfx.h"
#include "tests/game/ui/MenuSceneTest.h"

namespace {

using game::CoinsManager;
using game::ItemsManager;
using game::ItemType;
using game::Sfx;

class ButtonBuyBackgroundTest : public test::MenuSceneTest {
protected:
    // Sets up the catalogue and levels but does not load the menu. Each test first sets the wallet
    // and ownership it needs and then calls LoadMenu, which builds the button from them.
    void SetUp() override {
        MenuSceneTest::SetUp();
        UseCatalogue(Sizes{4, 4, 8, 2, 11, 5});
        set().levels = {MakeLevel({0}), MakeLevel({1, 2})};
    }
    engine::Button* Buy() {
        return At("BackgroundPurchase/buttonBuyBackground")->GetComponent<engine::Button>();
    }
    std::string Price() {
        return At("BackgroundPurchase/buttonBuyBackground/Face/textCoins")
            ->GetComponent<engine::Text>()
            ->text();
    }
    // Piece i of the picture stands for background i and shows once that background is owned.
    bool Piece(int i) { return Shown("BackgroundPurchase/Picture/Piece" + std::to_string(i)); }
    bool Glows() { return Shown("BackgroundPurchase/haveCoinsGo"); }
};

TEST_F(ButtonBuyBackgroundTest, BuysTheNextBackgroundWhenTheCoinsReachItsPrice) {
    // One coin short of the first price, 100.
    CoinsManager::Instance()->SetCoins(99);
    LoadMenu();
    EXPECT_EQ(Price(), "100");
    EXPECT_FALSE(Buy()->interactable());
    EXPECT_FALSE(Glows());
    // Invoke calls the handler even though the button is not interactable, so this tests that the
    // purchase itself refuses.
    Buy()->onClick.Invoke();
    EXPECT_FALSE(ItemsManager::Instance()->IsUnlocked(ItemType::Background, 1)) << "99 coins buy nothing";

    // AddCoins raises the coins event, which SetCoins does not, so the button can react without
    // the menu being loaded again.
    CoinsManager::Instance()->AddCoins(1);
    EXPECT_TRUE(Buy()->interactable());
    EXPECT_TRUE(Glows());
    EXPECT_TRUE(Piece(0));
    EXPECT_FALSE(Piece(1));
    // Counted before the click and compared as a difference, so sounds played earlier do not
    // matter.
    const int sparks = Sfx::PlayedCount(Sfx::SfxID::Spark);
    Click("BackgroundPurchase/buttonBuyBackground");
    EXPECT_TRUE(ItemsManager::Instance()->IsUnlocked(ItemType::Background, 1));
    EXPECT_EQ(ItemsManager::Instance()->GetSelectedIndex(ItemType::Background), 0) << "bought, not chosen";
    EXPECT_EQ(CoinsManager::Instance()->Coins(), 0);
    EXPECT_TRUE(Piece(1));
    EXPECT_EQ(Sfx::PlayedCount(Sfx::SfxID::Spark) - sparks, 1);
    EXPECT_TRUE(Shown("ps")) << "the burst plays";
    // Two backgrounds are now owned, which moves the price to the next entry; with no coins left
    // the button goes dead again.
    EXPECT_EQ(Price(), "280");
    EXPECT_FALSE(Buy()->interactable());
    EXPECT_FALSE(Glows());
}

// A background a reward gave shows its piece at once and is never sold again.
TEST_F(ButtonBuyBackgroundTest, ABackgroundGotElsewhereShowsItsPieceAndIsSkipped) {
    CoinsManager::Instance()->SetCoins(10000);
    LoadMenu();
    // The item is unlocked before the event is raised, so a listener that looks it up finds it
    // owned.
    ItemsManager::Instance()->Unlock(ItemType::Background, 2);
    game::GameEvents::Instance()->onItemUnlocked.Invoke(ItemType::Background, 2);
    EXPECT_TRUE(Piece(2));
    auto* flash = At("BackgroundPurchase/Picture/Piece2/Flash")->GetComponent<engine::Image>();
    EXPECT_GT(flash->color().a, 0.5f) << "the new piece flashes";
    StepSeconds(0.5f);
    EXPECT_EQ(flash->color().a, 0.0f);

    EXPECT_EQ(Price(), "280") << "the price follows the number owned";
    // With 0 and 2 owned, the next sale is 1; the one after skips 2 and sells 3. The prices follow
    // the count owned, 280 for two and 480 for three, leaving 9240 coins.
    for (int expected : {1, 3}) {
        Buy()->onClick.Invoke();
        EXPECT_TRUE(ItemsManager::Instance()->IsUnlocked(ItemType::Background, expected));
    }
    EXPECT_EQ(CoinsManager::Instance()->Coins(), 10000 - 280 - 480);
    EXPECT_EQ(ItemsManager::Instance()->unlockables.GetAllItemsUnlockedByTypeCount(ItemType::Background), 4);
}

TEST_F(ButtonBuyBackgroundTest, WithEveryBackgroundOwnedTheButtonGoes) {
    for (int i = 0; i < 11; ++i) ItemsManager::Instance()->Unlock(ItemType::Background, i);
    // Plenty of coins, so the missing button and glow cannot be due to a lack of money.
    CoinsManager::Instance()->SetCoins(10000);
    LoadMenu();
    EXPECT_FALSE(Shown("BackgroundPurchase/buttonBuyBackground"));
    EXPECT_FALSE(Glows());
    for (int i = 0; i < 11; ++i) EXPECT_TRUE(Piece(i)) << i;
}

}  // namespace
