/*
 * Checks the service that keeps the player's unlocked items and the selected item of each kind in
 * PlayerPrefs. Unlocked items are two parallel lists, so the type and the index at one position
 * together name one item. The service loads them when it is created, saves on Unlock and on
 * destruction, and falls back to the starting items when the stored text is absent or unreadable.
 * A test that wants a certain stored state therefore writes it before Make or calls Load
 * afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/JsonUtility.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "game/levels/ItemsManager.h"
#include "tests/support/LevelsTest.h"

namespace {

using engine::PlayerPrefs;
using game::ItemsManager;
using game::ItemType;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Read the lists in pairs: type 3 is Candy with indices 0 to 3, type 2 is Lead with 0 and 1, type
// 4 is Jar with 0. Tests compare this as text, so the order of the entries matters too.
constexpr const char* kDefaultsJson =
    R"({"unlockedItemsTypes":[1,3,3,3,3,4,2,2,0],"unlockedItemsIndices":[0,0,1,2,3,0,0,1,0]})";

class ItemsManagerTest : public test::LevelsTest {
protected:
    ItemsManager* Make() { return engine::GameObject::Create("ItemsManager")->AddComponent<ItemsManager>(); }
    // Counts what the log ring still holds, including errors from earlier steps, so callers
    // compare the number before and after.
    static std::size_t Errors() {
        std::size_t n = 0;
        for (auto& e : engine::Log::LastEntries(engine::Log::kRingCapacity))
            n += e.level == engine::LogLevel::Error;
        return n;
    }
};

TEST_F(ItemsManagerTest, EmptyStoreGivesTheStartingItems) {
    ItemsManager* items = Make();
    EXPECT_TRUE(items->IsUnlocked(ItemType::Lead, 1));
    EXPECT_FALSE(items->IsUnlocked(ItemType::Lead, 2));
    EXPECT_THAT(items->GetAllItemsUnlockedByType(ItemType::Candy), ElementsAre(0, 1, 2, 3));
    EXPECT_EQ(items->GetSelectedIndex(ItemType::Jar), 0);
    EXPECT_EQ(engine::JsonUtility::ToJson(items->unlockables), kDefaultsJson);
    // An empty list has nothing locked in it and counts as all unlocked, while the single locked 9
    // in the next list is enough to fail it.
    EXPECT_TRUE(items->AllUnlocked(ItemType::Candy, {}));
    EXPECT_FALSE(items->AllUnlocked(ItemType::Candy, {0, 9, 1}));
}

TEST_F(ItemsManagerTest, UnlockAppendsOnceAndSavesEveryTime) {
    ItemsManager* items = Make();
    items->Unlock(ItemType::Jar, 3);
    EXPECT_EQ(PlayerPrefs::GetString("__UNLOCKABLES"),
              R"({"unlockedItemsTypes":[1,3,3,3,3,4,2,2,0,4],"unlockedItemsIndices":[0,0,1,2,3,0,0,1,0,3]})");
    // With the key deleted, its return proves that the second Unlock saved although it had nothing
    // to add.
    PlayerPrefs::DeleteKey("__UNLOCKABLES");
    items->Unlock(ItemType::Jar, 3);
    EXPECT_TRUE(PlayerPrefs::HasKey("__UNLOCKABLES"));
    EXPECT_THAT(items->GetAllItemsUnlockedByType(ItemType::Jar), ElementsAre(0, 3));
    // Nine starting entries plus one, not two.
    EXPECT_EQ(items->unlockables.unlockedItemsTypes.size(), 10u);
}

TEST_F(ItemsManagerTest, LockingRemovesTheEntryFromBothLists) {
    ItemsManager::Unlockables u;
    ItemsManager::Unlockables::GetDefaultUnlockables(u);
    // Lead 0 sits at position 6 of both lists. Once it is removed from both, Lead 1 moves up to
    // that position; removing it from one list only would pair every later type with the wrong
    // index.
    u.SetItemUnlocked(ItemType::Lead, 0, false);
    EXPECT_THAT(u.unlockedItemsIndices, ElementsAre(0, 0, 1, 2, 3, 0, 1, 0));
    EXPECT_EQ(u.unlockedItemsTypes[6], ItemType::Lead);
    EXPECT_TRUE(u.GetItemUnlocked(ItemType::Lead, 1, false));
    EXPECT_FALSE(u.GetItemUnlocked(ItemType::Lead, 0, false));
    u.SetItemUnlocked(ItemType::Lead, 5, false);  // not held: nothing changes
    EXPECT_EQ(u.unlockedItemsTypes.size(), 8u);
}

TEST_F(ItemsManagerTest, LockedItemsAndUnlockNext) {
    ItemsManager* items = Make();
    items->unlockables.SetItemUnlocked(ItemType::Jar, 2, true);  // jars 0 and 2 of 4
    EXPECT_THAT(items->GetAllItemsLockedByType(ItemType::Jar), ElementsAre(1, 3));
    // The lowest locked index is unlocked and returned, so the gap at 1 is filled before 3. With
    // all four jars unlocked the answer is -1 and the lists stay unchanged.
    EXPECT_EQ(items->unlockables.UnlockNext(ItemType::Jar), 1);
    EXPECT_EQ(items->unlockables.UnlockNext(ItemType::Jar), 3);
    const auto before = items->unlockables;
    EXPECT_EQ(items->unlockables.UnlockNext(ItemType::Jar), -1);
    EXPECT_EQ(items->unlockables, before);
    EXPECT_THAT(items->GetAllItemsLockedByType(ItemType::Jar), IsEmpty());

    items->unlockables.SetItemUnlocked(ItemType::Podium, 40, true);  // outside the catalogue: ignored
    // Of the two podiums in the catalogue the player already owns 0, which leaves 1.
    EXPECT_THAT(items->GetAllItemsLockedByType(ItemType::Podium), ElementsAre(1));
}

TEST_F(ItemsManagerTest, LevelsWithAnItem) {
    // The first level has candies 0 and 5, jar 1 and lead 2; the second has candy 5, jar 0 and
    // lead 2.
    AddLevels(1, [&](int) { return MakeLevel({0, 5}, 1, 2); });
    AddLevels(1, [&](int) { return MakeLevel({5}, 0, 2); });
    using U = ItemsManager::Unlockables;
    // No value means that levels do not carry this kind of item at all. An empty list, as for Lead
    // 7 below, means that the kind applies but no level uses that item.
    EXPECT_FALSE(U::GetLevelsWithItemType(ItemType::Podium, 0).has_value());
    EXPECT_FALSE(U::GetLevelsWithItemType(ItemType::Background, 0).has_value());
    ASSERT_TRUE(U::GetLevelsWithItemType(ItemType::Lead, 7).has_value());
    EXPECT_THAT(*U::GetLevelsWithItemType(ItemType::Lead, 7), IsEmpty());
    // The results point at the set's own levels in list order; they are not copies.
    EXPECT_THAT(*U::GetLevelsWithItemType(ItemType::Lead, 2),
                ElementsAre(&set().levels[0], &set().levels[1]));
    EXPECT_THAT(*U::GetLevelsWithItemType(ItemType::Jar, 1), ElementsAre(&set().levels[0]));
    EXPECT_THAT(*U::GetLevelsWithItemType(ItemType::Candy, 5),
                ElementsAre(&set().levels[0], &set().levels[1]));
}

TEST_F(ItemsManagerTest, StoredValueIsReadBackUnchanged) {
    // The last three entries are neither sorted nor grouped by type, so loading and saving must
    // keep the order to give back the same text.
    const std::string stored =
        R"({"unlockedItemsTypes":[1,3,3,3,3,4,2,2,0,2,4,1],"unlockedItemsIndices":[0,0,1,2,3,0,0,1,0,5,2,3]})";
    PlayerPrefs::SetString("__UNLOCKABLES", stored);
    ItemsManager* items = Make();
    EXPECT_TRUE(items->IsUnlocked(ItemType::Lead, 5));
    EXPECT_TRUE(items->IsUnlocked(ItemType::Podium, 3));
    items->Save();
    EXPECT_EQ(PlayerPrefs::GetString("__UNLOCKABLES"), stored);

    // Destroying the service saves too.
    items->unlockables.SetItemUnlocked(ItemType::Candy, 7, true);
    engine::DestroyImmediate(items->gameObject());
    // A static call that reads the store, so it works after the service is gone.
    EXPECT_THAT(ItemsManager::StoredUnlockables().unlockedItemsIndices.back(), 7);
}

TEST_F(ItemsManagerTest, DamagedValueFallsBackToTheStartingItemsWithOneError) {
    // The text breaks off inside the first list and cannot be parsed.
    PlayerPrefs::SetString("__UNLOCKABLES", "{\"unlockedItemsTypes\":[1,3");
    const std::size_t before = Errors();
    ItemsManager* items = Make();
    EXPECT_EQ(Errors(), before + 1);
    EXPECT_EQ(engine::JsonUtility::ToJson(items->unlockables), kDefaultsJson);
    // Kept as stored while nothing changes, so it can still be mended by hand.
    items->Load();
    // Destruction normally saves, but here that would replace the damaged text with the starting
    // items.
    engine::DestroyImmediate(items->gameObject());
    EXPECT_EQ(PlayerPrefs::GetString("__UNLOCKABLES"), "{\"unlockedItemsTypes\":[1,3");
    items = Make();

    // Lists of unequal length (hand-edited store): matched pairs count, nothing crashes.
    PlayerPrefs::SetString("__UNLOCKABLES", R"({"unlockedItemsTypes":[4,2,3],"unlockedItemsIndices":[6,1]})");
    // Three types but only two indices: Jar 6 and Lead 1 are complete pairs, and the third type,
    // Candy, has no index and gives no item.
    items->Load();
    EXPECT_TRUE(items->IsUnlocked(ItemType::Jar, 6));
    EXPECT_FALSE(items->IsUnlocked(ItemType::Candy, 0));
    items->Unlock(ItemType::Candy, 4);
    EXPECT_TRUE(items->IsUnlocked(ItemType::Candy, 4));
    // The leftover Candy type must not turn up as a second entry beside the new one.
    EXPECT_THAT(items->GetAllItemsUnlockedByType(ItemType::Candy), ElementsAre(4));
}

TEST_F(ItemsManagerTest, SelectionsAreStoredPerKind) {
    ItemsManager* items = Make();
    items->SetSelectedIndex(ItemType::Podium, 4);
    // The key ends in the name of the kind, so each kind has its own stored selection, and one
    // never set reads as 0.
    EXPECT_EQ(PlayerPrefs::GetInt("__UNLOCKABLES_SELECTED_Podium"), 4);
    EXPECT_EQ(items->GetSelectedIndex(ItemType::Podium), 4);
    EXPECT_EQ(items->GetSelectedIndex(ItemType::Background), 0);
}

}  // namespace
