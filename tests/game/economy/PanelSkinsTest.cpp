// The skins shop and the store badge in the real menu scene, pressed as a player would.
#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/PanelSkins.h"
#include "game/levels/ItemsManager.h"
#include "game/services/AdManager.h"
#include "game/services/ServicesConfig.h"
#include "game/services/Sfx.h"
#include "game/services/sdk/AdVideoCard.h"
#include "game/services/sdk/LocalAdNetwork.h"
#include "game/ui/PanelManager.h"
#include "game/ui/UIDotsPager.h"
#include "tests/game/ui/MenuSceneTest.h"

namespace {

using game::CoinsManager;
using game::ItemsManager;
using game::ItemType;
using game::PanelSkins;
using game::Sfx;

// Ends in a slash so that a relative path can follow. It is a plain char pointer, so one side of
// each join has to be a std::string.
constexpr const char* kBody = "Panel-Skins/Card/Body/";

// Plays the shop through the menu scene: tests set what is owned and the wallet, open a page,
// press buttons by their path and let time pass. The outcome is read from the managers, the sound
// counters and the item events recorded in order.
class PanelSkinsTest : public test::MenuSceneTest {
protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        // Virtual, so a derived fixture can change the catalogue; the call works because SetUp
        // runs after the whole object is built.
        UseCatalogue(CatalogueSizes());
        set().levels = {MakeLevel({0}), MakeLevel({1, 2})};
        // Both events go into one list, so a test can check their order as well as their number.
        auto* hub = game::GameEvents::Instance();
        hub->onItemUnlocked.AddListener(this, [this](ItemType t, int i) {
            items.push_back({"unlocked", t, i});
        });
        hub->onItemChanged.AddListener(this, [this](ItemType t, int i) {
            items.push_back({"changed", t, i});
        });
    }
    /// Nine of each kind the shop sells.
    virtual Sizes CatalogueSizes() const { return Sizes{9, 9, 8, 9, 11, 5}; }

    /// The player owns exactly `owned` of a kind.
    static void Own(ItemType type, const std::vector<int>& owned) {
        auto& u = ItemsManager::Instance()->unlockables;
        // Clears more indices than the shop has slots, so nothing owned earlier stays. The
        // selected item is left as it was.
        for (int i = 0; i < 20; ++i) u.SetItemUnlocked(type, i, false);
        for (int i : owned) u.SetItemUnlocked(type, i, true);
        ItemsManager::Instance()->Save();
    }
    static void Wallet(int coins, int diamonds) {
        CoinsManager::Instance()->SetCoins(coins);
        CoinsManager::Instance()->SetDiamonds(diamonds);
    }
    /// The menu with the shop open on `page` (0 podiums, 1 jars, 2 lids).
    void OpenShop(int page) {
        LoadMenu();
        Click("buttonSkins");
        StepRealSeconds(0.5f);
        ASSERT_TRUE(Shown("Panel-Skins"));
        // The shop opens on page 0, so page 2 takes two presses, each with time for the page to
        // turn.
        for (int i = 0; i < page; ++i) {
            Click(std::string(kBody) + "PageRow/buttonNext");
            StepRealSeconds(0.4f);
        }
        // A failed assertion here leaves this helper but not the test that called it.
        ASSERT_EQ(Shop()->lastPage(), page);
    }
    PanelSkins* Shop() { return At("Panel-Skins")->GetComponent<PanelSkins>(); }
    std::string TextAt(const std::string& path) {
        return At(kBody + path)->GetComponent<engine::Text>()->text();
    }
    /// Drags across an interface object's middle by `dx` pixels over ten frames.
    void Swipe(const std::string& path, float dx) {
        auto* rect = dynamic_cast<engine::RectTransform*>(At(path)->transform());
        ASSERT_NE(rect, nullptr);
        MenuSceneTest::Swipe(*rect, dx);
    }
    engine::Button* VideoButton() {
        return At(std::string(kBody) + "Footer/Offer/buttonUnlock")->GetComponent<engine::Button>();
    }
    void Unlock() { Click(std::string(kBody) + "Footer/Offer/buttonUnlockRandom"); }
    std::string SlotPath(const std::string& grid, int i) {
        return std::string(kBody) + "Pages/spawnPointGridTrs/Grid" + grid + "/Slot" + std::to_string(i);
    }

    // The defaulted comparison lets a test match a whole list of events, so an extra, missing or
    // misplaced one fails.
    struct ItemEvent {
        std::string what;
        ItemType type;
        int index;
        bool operator==(const ItemEvent&) const = default;
    };
    std::vector<ItemEvent> items;
};

// The step times depend only on time, so a spin always visits 16 locked slots in slot order.
TEST_F(PanelSkinsTest, TheSpinLandsOnTheSixteenthLockedSlotVisited) {
    struct Case {
        std::vector<int> locked;
        int won;
    };
    // The winner is the locked slot at position 15 mod n, counted from 0. For two locked that is
    // 1, slot 8; for three it is 0, slot 2; for four it is 3, slot 7; for five it is 0, slot 4.
    const std::vector<Case> cases = {
        {{6}, 6}, {{7, 8}, 8}, {{2, 5, 8}, 2}, {{1, 3, 5, 7}, 7}, {{4, 5, 6, 7, 8}, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.locked.size() << " locked");
        std::vector<int> owned;
        // Everything not listed as locked is owned.
        for (int i = 0; i < 9; ++i)
            if (std::find(c.locked.begin(), c.locked.end(), i) == c.locked.end()) owned.push_back(i);
        Own(ItemType::Podium, owned);
        Wallet(0, 1000);
        // The price is asked for by the number already owned, which differs from case to case: 8
        // with one slot locked, 4 with five.
        const int price =
            CoinsManager::Instance()->GetPriceToUnlock(ItemType::Podium, static_cast<int>(owned.size()));
        // The sound counters keep running from case to case, so the test compares differences.
        const int ticks = Sfx::PlayedCount(Sfx::SfxID::CandyCollided);
        // Drops the events of the case before.
        items.clear();
        OpenShop(0);
        Unlock();
        if (c.locked.size() > 1) {
            // One second in, the spin is still under way; the three seconds after the key press
            // take it past its end.
            StepSeconds(1.0f);
            EXPECT_FALSE(engine::EventSystem::current().enabled()) << "nothing reacts during the spin";
            EXPECT_TRUE(items.empty());
            Key("escape");
            StepSeconds(3.0f);
            EXPECT_TRUE(Shown("Panel-Skins")) << "back waits for the spin too";
            // One tick for each slot visited, the winning one included.
            EXPECT_EQ(Sfx::PlayedCount(Sfx::SfxID::CandyCollided) - ticks, 16);
        } else {
            EXPECT_EQ(Sfx::PlayedCount(Sfx::SfxID::CandyCollided), ticks) << "the last one is bought at once";
        }
        EXPECT_TRUE(engine::EventSystem::current().enabled());
        EXPECT_TRUE(ItemsManager::Instance()->IsUnlocked(ItemType::Podium, c.won));
        EXPECT_EQ(ItemsManager::Instance()->GetSelectedIndex(ItemType::Podium), c.won);
        EXPECT_EQ(CoinsManager::Instance()->Diamonds(), 1000 - price);
        // Exactly two events: the item is unlocked first and then becomes the selected one.
        EXPECT_EQ(items, (std::vector<ItemEvent>{{"unlocked", ItemType::Podium, c.won},
                                                 {"changed", ItemType::Podium, c.won}}));
        EXPECT_TRUE(Shown(SlotPath("Podium", c.won) + "/selected"));
    }
}

// Nothing in the game closes the shop mid-spin, but if something did, the input must come back.
TEST_F(PanelSkinsTest, ASpinCutShortBuysNothingAndGivesTheInputBack) {
    Wallet(1000, 0);
    OpenShop(2);
    Unlock();
    StepSeconds(1.0f);
    // The spin must really be running here, or cutting it short would prove nothing.
    ASSERT_FALSE(engine::EventSystem::current().enabled());
    // Called directly, because a press would not get through while the input is off.
    game::PanelManager::Instance()->hidePanels();
    // As long as the other tests give a whole spin, so a purchase still pending would have
    // happened by now.
    StepSeconds(4.0f);
    EXPECT_FALSE(Shown("Panel-Skins"));
    EXPECT_TRUE(engine::EventSystem::current().enabled());
    EXPECT_EQ(CoinsManager::Instance()->Coins(), 1000);
    EXPECT_TRUE(items.empty());
    // The press itself shows that the input works again.
    Click("buttonSkins");
    StepRealSeconds(0.5f);
    EXPECT_TRUE(Shown("Panel-Skins"));
    // Lids 0 and 1 are owned from the start, so 2 to 8 are the slots the spin could have left
    // marked.
    for (int i = 2; i < 9; ++i) EXPECT_FALSE(Shown(SlotPath("Lead", i) + "/selected")) << i;
}

TEST_F(PanelSkinsTest, ALidCostsThePriceShownAndIsSelectedAndAJarToo) {
    Wallet(1000, 0);
    OpenShop(2);
    EXPECT_EQ(TextAt("Footer/Offer/buttonUnlockRandom/Face/textUnlockRandomValue"), "300");
    EXPECT_EQ(TextAt("Footer/Offer/buttonUnlock/Face/textWatchAddValue"), "+100");
    const int fanfare = Sfx::PlayedCount(Sfx::SfxID::LevelCompleted);
    Unlock();
    StepSeconds(4.0f);
    // The 300 shown on the button is what was taken from 1000.
    EXPECT_EQ(CoinsManager::Instance()->Coins(), 700);
    // Seven lids are locked: the spin ends on the second of them.
    EXPECT_TRUE(ItemsManager::Instance()->IsUnlocked(ItemType::Lead, 3));
    // Lids 2 to 8 are locked, and 15 mod 7 is 1, which is the second of them: lid 3.
    EXPECT_EQ(ItemsManager::Instance()->GetSelectedIndex(ItemType::Lead), 3);
    EXPECT_EQ(items,
              (std::vector<ItemEvent>{{"unlocked", ItemType::Lead, 3}, {"changed", ItemType::Lead, 3}}));
    EXPECT_EQ(Sfx::PlayedCount(Sfx::SfxID::LevelCompleted) - fanfare, 1);
    // The next lid costs more, and the button shows it without the shop being opened again.
    EXPECT_EQ(TextAt("Footer/Offer/buttonUnlockRandom/Face/textUnlockRandomValue"), "450");
    // The face of the video button was never pressed, so its height serves as the position of
    // rest.
    EXPECT_EQ(dynamic_cast<engine::RectTransform*>(
                  At(std::string(kBody) + "Footer/Offer/buttonUnlockRandom/Face")->transform())
                  ->anchoredPosition()
                  .y,
              dynamic_cast<engine::RectTransform*>(
                  At(std::string(kBody) + "Footer/Offer/buttonUnlock/Face")->transform())
                  ->anchoredPosition()
                  .y)
        << "the pressed face comes back up";
    EXPECT_FALSE(Shown(SlotPath("Lead", 3) + "/selected")) << "lids carry no mark";
    EXPECT_TRUE(Shown(SlotPath("Lead", 3) + "/imageProduct"));

    Click(std::string(kBody) + "PageRow/buttonPrev");
    StepRealSeconds(0.4f);
    // Buying a lid did not raise the price of a jar: each kind has a price of its own.
    EXPECT_EQ(TextAt("Footer/Offer/buttonUnlockRandom/Face/textUnlockRandomValue"), "300");
    Unlock();
    StepSeconds(4.0f);
    EXPECT_EQ(CoinsManager::Instance()->Coins(), 400);
    // Eight jars are locked: position 15 mod 8 among them is jar 8.
    EXPECT_EQ(ItemsManager::Instance()->GetSelectedIndex(ItemType::Jar), 8);
}

TEST_F(PanelSkinsTest, ShortOfTheCurrencyPlaysErrorAndBuysNothing) {
    struct Case {
        int page, coins, diamonds;
        const char* hint;
    };
    // Each case is one short of the price in the page's own currency, 299 of 300 coins or 99 of
    // 100 diamonds, and has plenty of the other, which must not be used instead.
    for (const Case& c : {Case{2, 299, 1000, "Not enough coins"}, Case{0, 1000, 99, "Not enough diamonds"}}) {
        SCOPED_TRACE(c.hint);
        Wallet(c.coins, c.diamonds);
        // A copy, not a reference, so that the comparison below can notice a change.
        const auto before = ItemsManager::Instance()->unlockables;
        const int errors = Sfx::PlayedCount(Sfx::SfxID::Error);
        OpenShop(c.page);
        Unlock();
        // Waits as long as a spin would take, so a purchase that came late would be caught.
        StepSeconds(4.0f);
        EXPECT_EQ(Sfx::PlayedCount(Sfx::SfxID::Error) - errors, 1);
        EXPECT_EQ(TextAt("animatorInfo/textInfo"), c.hint);
        EXPECT_EQ(ItemsManager::Instance()->unlockables, before);
        EXPECT_EQ(CoinsManager::Instance()->Coins(), c.coins);
        EXPECT_EQ(CoinsManager::Instance()->Diamonds(), c.diamonds);
        EXPECT_TRUE(items.empty());
    }
}

TEST_F(PanelSkinsTest, AKindWhollyOwnedSaysSoAndTheUnlockDoesNothing) {
    Own(ItemType::Lead, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    Wallet(5000, 0);
    OpenShop(2);
    EXPECT_TRUE(Shown(std::string(kBody) + "Footer/AllOwned"));
    EXPECT_FALSE(Shown(std::string(kBody) + "Footer/Offer"));
    const int errors = Sfx::PlayedCount(Sfx::SfxID::Error);
    // Called directly, since the offer and its button are hidden. Even then nothing may be bought.
    Shop()->OnUnlockRandom();
    StepSeconds(4.0f);
    EXPECT_EQ(CoinsManager::Instance()->Coins(), 5000);
    // With nothing left to sell the call is silent, unlike a lack of money, which plays the error
    // sound.
    EXPECT_EQ(Sfx::PlayedCount(Sfx::SfxID::Error), errors);
    EXPECT_TRUE(items.empty());
    // The jars page still sells.
    Click(std::string(kBody) + "PageRow/buttonPrev");
    StepRealSeconds(0.4f);
    EXPECT_TRUE(Shown(std::string(kBody) + "Footer/Offer"));
}

TEST_F(PanelSkinsTest, PressingAnOwnedPodiumSelectsItOwnedLidsAndLockedSlotsDoNothing) {
    Own(ItemType::Podium, {0, 3});
    OpenShop(0);
    EXPECT_TRUE(Shown(SlotPath("Podium", 0) + "/selected"));
    // Slot 5 is locked, so this press must leave no trace: the one event expected below belongs to
    // podium 3.
    Click(SlotPath("Podium", 5));
    Click(SlotPath("Podium", 3));
    EXPECT_EQ(ItemsManager::Instance()->GetSelectedIndex(ItemType::Podium), 3);
    EXPECT_EQ(items, (std::vector<ItemEvent>{{"changed", ItemType::Podium, 3}}));
    EXPECT_TRUE(Shown(SlotPath("Podium", 3) + "/selected"));
    EXPECT_FALSE(Shown(SlotPath("Podium", 0) + "/selected"));
    EXPECT_FALSE(Shown(SlotPath("Podium", 5) + "/imageProduct")) << "a locked item stays a surprise";

    // Pressed twice with no wait between, so the second press comes while the page may still be
    // turning; both must count to bring up the lids.
    Click(std::string(kBody) + "PageRow/buttonNext");
    Click(std::string(kBody) + "PageRow/buttonNext");
    StepRealSeconds(0.4f);
    // Lid 1 is owned, yet pressing it neither raises an event nor changes the selected lid.
    Click(SlotPath("Lead", 1));
    EXPECT_EQ(items.size(), 1u);
    EXPECT_EQ(ItemsManager::Instance()->GetSelectedIndex(ItemType::Lead), 0);

    // Closed and opened again, the shop starts on its first page.
    Key("escape");
    StepRealSeconds(0.6f);
    Click("buttonSkins");
    StepRealSeconds(0.5f);
    EXPECT_EQ(Shop()->lastPage(), 0);
    EXPECT_EQ(At("Panel-Skins/Card/Ribbon/Caption")->GetComponent<engine::Text>()->text(), "Podiums");
}

TEST_F(PanelSkinsTest, ASwipeTurnsThePageAndTheDotsFollow) {
    OpenShop(0);
    // A negative distance drags to the left and brings the next page. The drag starts on slot 4,
    // the middle of the grid, so letting go could be mistaken for a press on it.
    Swipe(std::string(kBody) + "Pages/spawnPointGridTrs/GridPodium/Slot4", -450);
    StepRealSeconds(0.5f);
    EXPECT_EQ(Shop()->lastPage(), 1);
    // The dots must agree with the page after a swipe, not just after the arrow buttons.
    EXPECT_EQ(Shop()->pager->selected, 1);
    EXPECT_EQ(At("Panel-Skins/Card/Ribbon/Caption")->GetComponent<engine::Text>()->text(), "Jars");
    Swipe(std::string(kBody) + "Pages/spawnPointGridTrs/GridJar/Slot4", 450);
    StepRealSeconds(0.5f);
    EXPECT_EQ(Shop()->lastPage(), 0);
    EXPECT_TRUE(items.empty()) << "a swipe over a slot presses nothing";
}

TEST_F(PanelSkinsTest, StoreBadgeShowsWhileSomethingIsAffordable) {
    // One short of the cheapest price in both currencies.
    Wallet(299, 99);
    LoadMenu();
    EXPECT_FALSE(Shown("buttonSkins/exclamation"));
    // The badge has to follow the balance at once, in both directions, with no reload of the menu.
    CoinsManager::Instance()->AddCoins(1);
    EXPECT_TRUE(Shown("buttonSkins/exclamation")) << "a lid or a jar costs 300";
    CoinsManager::Instance()->RemoveCoins(1);
    EXPECT_FALSE(Shown("buttonSkins/exclamation"));
    // The coins are back at 299, so the diamonds alone bring the badge up.
    CoinsManager::Instance()->AddDiamonds(1);
    EXPECT_TRUE(Shown("buttonSkins/exclamation")) << "a podium costs 100 diamonds";

    const std::vector<int> all{0, 1, 2, 3, 4, 5, 6, 7, 8};
    for (ItemType t : {ItemType::Podium, ItemType::Jar, ItemType::Lead}) Own(t, all);
    // Far more than any price here, so an absent badge can come from ownership alone.
    Wallet(100000, 100000);
    LoadMenu();
    EXPECT_FALSE(Shown("buttonSkins/exclamation")) << "nothing left to buy";
}

TEST_F(PanelSkinsTest, TheVideoOfferPaysInThePagesCurrency) {
    game::ServicesConfig::Current().ads = "fill";
    // The lids page pays 100 coins and the podiums page 5 diamonds. Both balances are checked, so
    // a payment in the wrong currency fails too.
    for (auto [page, coins, diamonds] : {std::tuple{2, 100, 0}, std::tuple{0, 0, 5}}) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        Wallet(0, 0);
        OpenShop(page);
        StepSeconds(1.1f);  // the ad manager listens after a second
        Click(std::string(kBody) + "Footer/Offer/buttonUnlock");
        // The cast is not checked at run time; it relies on the local network being the current
        // one.
        auto& network = static_cast<game::LocalAdNetwork&>(game::AdNetwork::Current());
        ASSERT_TRUE(network.card());
        EXPECT_FALSE(VideoButton()->interactable()) << "one video at a time";
        // Counts sixty frames to a second and goes 0.2 seconds past the video's length, so the
        // card is closed after the video has run out.
        StepFrames(static_cast<int>((network.videoSeconds + 0.2f) * 60));
        network.card()->GetComponent<game::AdVideoCard>()->buttonClose->onClick.Invoke();
        // A few frames for the result to reach the shop before the balance is read.
        StepFrames(3);
        EXPECT_EQ(CoinsManager::Instance()->Coins(), coins);
        EXPECT_EQ(CoinsManager::Instance()->Diamonds(), diamonds);
        EXPECT_TRUE(VideoButton()->interactable());
    }
}

TEST_F(PanelSkinsTest, NoVideoOnlyGivesTheOfferButtonBack) {
    // The network now has no video to show. The button must still come back, or the player could
    // not ask again.
    game::ServicesConfig::Current().ads = "nofill";
    Wallet(0, 0);
    OpenShop(1);
    StepSeconds(1.1f);
    Click(std::string(kBody) + "Footer/Offer/buttonUnlock");
    StepFrames(3);
    EXPECT_EQ(CoinsManager::Instance()->Coins(), 0);
    EXPECT_TRUE(VideoButton()->interactable());
}

// A catalogue of five lids: the grid keeps nine slots, the four past the end cannot be had.
class SmallCataloguePanelSkinsTest : public PanelSkinsTest {
protected:
    // Five lids in place of nine; the other sizes are those of the base fixture.
    Sizes CatalogueSizes() const override { return Sizes{9, 5, 8, 9, 11, 5}; }
};

TEST_F(SmallCataloguePanelSkinsTest, SlotsPastTheCatalogueAreLockedAndNeverWon) {
    Wallet(1000, 0);
    OpenShop(2);
    // Slots 5 to 8 have no lid behind them, so they are inactive and cannot be pressed.
    for (int i = 5; i < 9; ++i) {
        auto* slot = At(SlotPath("Lead", i))->GetComponent<game::SkinSlot>();
        EXPECT_FALSE(slot->isActive);
        EXPECT_FALSE(slot->button->interactable()) << i;
    }
    Unlock();
    StepSeconds(4.0f);
    // Three real lids are locked (2, 3, 4): position 15 mod 3 is the first.
    EXPECT_EQ(ItemsManager::Instance()->GetSelectedIndex(ItemType::Lead), 2);
    // Two lids are owned here as well, so the price is the same 300 as with the full catalogue.
    EXPECT_EQ(CoinsManager::Instance()->Coins(), 700);
}

}  // namespace
