/*
 * Checks how the player moves through the level list: which level comes next, how the counters and
 * play records change, and how challenge levels open and wrap. The tests drive the Levels service,
 * then compare its getters with the keys in PlayerPrefs and with lines in the engine log, so the
 * wording of those log lines is part of what is tested. Progress is kept in the store rather than
 * in the tests, so the order of calls within a test matters: indexes and counts are set first,
 * then an advance or a choice is made from them. Choices with equal scores are random, which is
 * why several tests repeat a call and look at the set of results.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/core/JsonUtility.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Template.h"
#include "game/levels/ChallengeLevels.h"
#include "game/levels/ItemsManager.h"
#include "tests/support/LevelsTest.h"

namespace {

using engine::PlayerPrefs;
using game::ItemsManager;
using game::ItemType;
using game::Levels;
using ::testing::AnyOf;
using ::testing::Eq;

// Gives each test the same twelve-level list. The expected indexes throughout the file follow from
// the modulo pattern in SetUp, so changing that pattern changes most expectations below.
class ProgressionTest : public test::LevelsTest {
protected:
    void SetUp() override {
        LevelsTest::SetUp();
        // Twelve levels: positions 4..7 use jar 1, the rest jar 0; lids by position % 2.
        AddLevels(12, [&](int i) { return MakeLevel({i % 4}, i >= 4 && i < 8 ? 1 : 0, i % 2, i % 5); });
        // The tests rely on these defaults owning jar 0 and lids 0 and 1, but not jar 1 or lid 2.
        // A change to the default unlocks would break the choice tests even if the choice itself
        // still worked.
        ItemsManager::Unlockables::GetDefaultUnlockables(defaults);
    }
    static int Index(const game::Level& level) { return Levels::Instance()->GetLevelIndex(level); }
    // Appends a record directly, with a best and total score of 1. Unlike MarkLevel it leaves the
    // item counts alone, so tests of the play order are not disturbed by lid, jar or colour
    // scores.
    static void Record(int level, int lastPlayed) {
        Levels::Records().records.push_back({level, lastPlayed, 1, 1});
    }

    // Each test has its own set and may unlock items in it. The set reaches the choice as an
    // argument, so an unlock made here takes effect at the next advance.
    ItemsManager::Unlockables defaults;
};

// The first three advances follow a fixed order, 0 to 2 to 1 to 3, and ignore the unlocks. An
// empty set proves it, because a choice by unlocks would find no owned jar or lid.
TEST_F(ProgressionTest, OpeningLevelsComeInTheirOrder) {
    EXPECT_EQ(Levels::LevelIndex(), 0);
    EXPECT_EQ(Levels::AbsoluteLevelIndex(), 0);
    ItemsManager::Unlockables none;  // whatever the unlocks
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) seen.push_back(Index(Levels::AdvanceLevelByUnlockables(none)));
    EXPECT_EQ(seen, (std::vector<int>{2, 1, 3}));
    // The absolute index counts advances, while the level index is a position in the list. Both
    // are 3 here only because the opening order happens to end at position 3.
    EXPECT_EQ(Levels::AbsoluteLevelIndex(), 3);
    EXPECT_EQ(Levels::LevelsAfterMysteryBox(), 3);
    EXPECT_TRUE(engine::Log::Contains("  Next Level Index: 3"));
}

// In linear mode the next level is the next position, and the last one leads back to the first: 10
// to 11 to 0. The absolute index stays at 0 through both steps, while the mystery box counter goes
// up to 2.
TEST_F(ProgressionTest, LinearAdvanceCountsOnlyTheMysteryBoxCounter) {
    levels->advanceIsLinear = true;
    Levels::SetLevelIndex(10);
    EXPECT_EQ(Index(levels->AdvanceLevel()), 11);
    EXPECT_EQ(Index(levels->AdvanceLevel()), 0);  // wraps
    EXPECT_EQ(Levels::LevelsAfterMysteryBox(), 2);
    EXPECT_EQ(Levels::AbsoluteLevelIndex(), 0);
}

TEST_F(ProgressionTest, EachAdvanceAndMarkIsOneCommit) {
    ItemsManager::Unlockables none;
    for (int i = 0; i < 5; ++i) {  // the opening levels and the choice by unlocks alike
        // Commits are compared with a count taken just before, since the fixture may already have
        // caused some.
        const int before = PlayerPrefs::CommitCount();
        Levels::Records().MarkLevel(Levels::LevelIndex(), Levels::AbsoluteLevelIndex(), 2);
        EXPECT_EQ(PlayerPrefs::CommitCount(), before + 1) << "mark " << i;
        // Passes 0 to 2 take the opening order and passes 3 and 4 choose by unlocks. Both paths
        // write several values, yet each must reach the store as one commit, so a level index is
        // not committed apart from its counters.
        Levels::AdvanceLevelByUnlockables(i < 3 ? none : defaults);
        EXPECT_EQ(PlayerPrefs::CommitCount(), before + 2) << "advance " << i;
    }
    EXPECT_EQ(Levels::AbsoluteLevelIndex(), 5);
    EXPECT_EQ(Levels::LevelsAfterMysteryBox(), 5);
    const int before = PlayerPrefs::CommitCount();
    {
        // Batches nest: the mark and the advance each commit once on their own, but inside this
        // outer batch they add nothing until it goes out of scope. The inner braces are needed to
        // end the batch before the final count is read.
        PlayerPrefs::Batch levelEnd;  // what the level end does around its steps
        Levels::Records().MarkLevel(Levels::LevelIndex(), Levels::AbsoluteLevelIndex(), 3);
        Levels::Instance()->AdvanceLevelLinear();
        EXPECT_EQ(PlayerPrefs::CommitCount(), before);
    }
    EXPECT_EQ(PlayerPrefs::CommitCount(), before + 1);
    EXPECT_EQ(Levels::LevelsAfterMysteryBox(), 6);
}

TEST_F(ProgressionTest, CountersStayInTheirRangeWhateverTheStoreHolds) {
    // The stored value is clamped on reading to INT_MAX - 1, which leaves room to add one. At that
    // ceiling an advance keeps the absolute index where it is, while the negative box counter
    // reads as 0 and then counts to 1.
    PlayerPrefs::SetInt("_absoluteLevelIndex", INT_MAX);
    PlayerPrefs::SetInt("_levelsAfterMysteryBox", -7);
    EXPECT_EQ(Levels::AbsoluteLevelIndex(), INT_MAX - 1);
    EXPECT_EQ(Levels::LevelsAfterMysteryBox(), 0);
    Levels::AdvanceLevelByUnlockables(defaults);  // no overflow on the way
    EXPECT_EQ(Levels::AbsoluteLevelIndex(), INT_MAX - 1);
    EXPECT_EQ(Levels::LevelsAfterMysteryBox(), 1);
    Levels::SetLevelIndex(-3);
    EXPECT_EQ(Levels::LevelIndex(), 0);
}

// Going back to an earlier level moves the current index but leaves the highest one reached.
// Setting 9, 5 and 9 again therefore keeps 9, in the getter and in the store.
TEST_F(ProgressionTest, LastLevelIndexIsNeverLowered) {
    Levels::SetLevelIndex(9);
    Levels::SetLevelIndex(5);
    EXPECT_EQ(Levels::LastLevelIndex(), 9);
    Levels::SetLevelIndex(9);
    EXPECT_EQ(Levels::LastLevelIndex(), 9);
    EXPECT_EQ(PlayerPrefs::GetInt("_lastLevelIndex"), 9);
}

TEST_F(ProgressionTest, ChoosesOnlyLevelsWithUnlockedJarAndLid) {
    // An absolute index of 3 marks the opening order as finished, so the very next advance chooses
    // by unlocks.
    Levels::SetAbsoluteLevelIndex(3);
    std::set<int> chosen;
    // Nothing is marked as played in this loop, so the candidates stay equal and the pick among
    // them is random. Thirty draws give a wrongly admitted level a fair chance to show up.
    for (int i = 0; i < 30; ++i) chosen.insert(Index(Levels::AdvanceLevelByUnlockables(defaults)));
    for (int c : chosen) {
        EXPECT_FALSE(c >= 4 && c < 8) << c << " uses jar 1, which is locked";
        EXPECT_GE(c, 4) << "opening levels are never chosen";
    }
}

TEST_F(ProgressionTest, NeverChoosesALevelWhoseLidIsLocked) {
    // Jar 0 is owned; lid 2 is not.
    set().levels[9].lead = 2;
    set().levels[11].lead = 2;
    // With lid 2 on levels 9 and 11, and jar 1 ruling out 4 to 7, the candidates are 8 and 10. The
    // exact comparison below also shows that both of them do get chosen.
    Levels::SetAbsoluteLevelIndex(3);
    std::set<int> chosen;
    for (int i = 0; i < 40; ++i) chosen.insert(Index(Levels::AdvanceLevelByUnlockables(defaults)));
    EXPECT_FALSE(chosen.count(9) || chosen.count(11));
    EXPECT_EQ(chosen, (std::set<int>{8, 10}));  // the other levels of owned jar and lids
    // The same levels become candidates as soon as their lid is owned. The set still holds the
    // earlier picks, so only the presence of 9 and 11 is checked.
    defaults.SetItemUnlocked(ItemType::Lead, 2, true);
    for (int i = 0; i < 40; ++i) chosen.insert(Index(Levels::AdvanceLevelByUnlockables(defaults)));
    EXPECT_TRUE(chosen.count(9) && chosen.count(11));
}

TEST_F(ProgressionTest, NewUnlocksArePreferred) {
    Levels::SetAbsoluteLevelIndex(3);
    defaults.SetItemUnlocked(ItemType::Jar, 1, true);
    // Owning the jar and announcing it as new are separate steps. The first makes levels 4 to 7
    // candidates beside 8 to 11; the second narrows the choice to those four, which is the 4 in
    // the log.
    levels->PushNewUnlock(ItemType::Jar, 1);
    const int chosen = Index(Levels::AdvanceLevelByUnlockables(defaults));
    EXPECT_GE(chosen, 4);
    EXPECT_LT(chosen, 8);
    EXPECT_TRUE(engine::Log::Contains("  Found new Unlockable Jar [1]"));
    EXPECT_TRUE(engine::Log::Contains("  Available Levels With New Unlockables: 4"));

    // A jar no candidate uses leaves the candidates as they are, and the pair is consumed.
    levels->PushNewUnlock(ItemType::Jar, 3);
    // The log line about new unlocks must still occur once in total after this call, which shows
    // that the narrowing was skipped when no candidate used jar 3.
    Levels::AdvanceLevelByUnlockables(defaults);
    EXPECT_TRUE(levels->PopNewUnlocks().empty());
    EXPECT_EQ(engine::Log::CountContaining("Available Levels With New Unlockables"), 1u);
}

TEST_F(ProgressionTest, BestLevelPools) {
    auto& records = Levels::Records();
    // 7 never played: the unplayed pool wins.
    Record(4, 10);
    Record(9, 2);
    // The age of the other records does not matter as long as one candidate has no record at all.
    EXPECT_EQ(records.FindBestLevel({4, 7, 9}), 7);
    // All played: the one played longest ago.
    Record(7, 6);
    // Level 7 was last played at 6 and level 4 at 10, so 7 is the older. Level 9, played at 2, is
    // older still but is not among the candidates passed in.
    EXPECT_EQ(records.FindBestLevel({4, 7}), 7);
    // No candidates, or only opening levels.
    EXPECT_EQ(records.FindBestLevel({}), 0);
    // Levels 0 and 2 have no record here, yet being unplayed does not help an opening level, and
    // the result falls back to 0.
    EXPECT_EQ(records.FindBestLevel({0, 2}), 0);
    Record(2, 1);
    Record(3, 0);
    // Level 3 was last played at 0 and level 2 at 1, so the older one is returned although neither
    // is scored.
    EXPECT_EQ(records.FindBestLevel({2, 3}), 3);  // excluded from scoring: best from the walk
}

TEST_F(ProgressionTest, BestLevelScoresLidsThenJarsThenColours) {
    auto& records = Levels::Records();
    // Level 8 has lid 0, level 11 lid 1 (both jar 0).
    Levels::LevelsRecords::AddPlayerCountByType(ItemType::Lead, 0);
    // Lid 0 has now been seen twice and lid 1 once, so level 11 wins by having the lid seen less
    // often.
    Levels::LevelsRecords::AddPlayerCountByType(ItemType::Lead, 0);
    Levels::LevelsRecords::AddPlayerCountByType(ItemType::Lead, 1);
    EXPECT_EQ(records.FindBestLevel({8, 11}), 11);

    Levels::LevelsRecords::AddPlayerCountByType(ItemType::Lead, 1);  // lids tie at 2
    std::set<int> picks;
    // With equal lid counts, the same jar and no colour counted yet, the scores tie. Both levels
    // must turn up in forty picks, so a tie may not always go to the first candidate.
    for (int i = 0; i < 40; ++i) picks.insert(records.FindBestLevel({8, 11}));
    EXPECT_EQ(picks, (std::set<int>{8, 11}));

    // Colours count in the Candy key space: level 8 has colour 3, level 11 colour 1.
    Levels::LevelsRecords::AddPlayerCountByType(ItemType::Candy, 3);
    // Level 8's colour has been seen once and level 11's not at all, which now breaks the tie.
    EXPECT_EQ(records.FindBestLevel({8, 11}), 11);
    EXPECT_EQ(PlayerPrefs::GetInt("_PlayerCountByType_Candy_3"), 1);

    // A jar seen once weighs more than a colour seen 99 times: level 4 (jar 1, colour 4) and
    // level 8 (jar 0, colour 3), both lid 0.
    Levels::LevelsRecords::AddPlayerCountByType(ItemType::Jar, 0);
    PlayerPrefs::SetInt("_PlayerCountByType_Candy_4", 99);
    // The lids are equal, so jar and colour decide. Level 8 has one jar and one colour sighting,
    // and level 4 has 99 colour sightings and none for its jar. Level 4 wins at 99 and loses at
    // 102, so one jar sighting outweighs 98 colour sightings but not 101.
    EXPECT_EQ(records.FindBestLevel({8, 4}), 4);
    PlayerPrefs::SetInt("_PlayerCountByType_Candy_4", 102);
    EXPECT_EQ(records.FindBestLevel({8, 4}), 8);
}

// A second mark of the same level updates its record instead of adding another. Scores 2 and 1
// give a best of 2 and a total of 3, and the last played index moves from 3 to 7. The stored text
// is compared exactly, so field names and their order are part of the save format.
TEST_F(ProgressionTest, MarkLevelRecordsAndCountsTheLevelsItems) {
    auto& records = Levels::Records();
    records.MarkLevel(5, 3, 2);
    records.MarkLevel(5, 7, 1);
    ASSERT_EQ(records.records.size(), 1u);
    EXPECT_EQ(records.records[0], (Levels::LevelRecord{5, 7, 2, 3}));
    // Level 5: jar 1, lid 1, colour 0.
    EXPECT_EQ(Levels::LevelsRecords::GetPlayerCountByType(ItemType::Jar, 1), 2);
    EXPECT_EQ(Levels::LevelsRecords::GetPlayerCountByType(ItemType::Lead, 1), 2);
    EXPECT_EQ(Levels::LevelsRecords::GetPlayerCountByType(ItemType::Candy, 0), 2);
    EXPECT_EQ(PlayerPrefs::GetString("__LEVELS_RECORDS"),
              R"({"records":[{"levelIndex":5,"lastPlayedIndex":7,"maxScore":2,"totalScore":3}]})");
    records.MarkLevel(900, 8, 3);  // beyond the list: recorded, no item counted
    EXPECT_EQ(records.records.size(), 2u);
}

// Loading and saving again must give the same text, including the record order. Level 12 lies just
// beyond the twelve-level list, and its record must survive as well.
TEST_F(ProgressionTest, StoredRecordsAreReadBackUnchanged) {
    const std::string stored =
        R"({"records":[{"levelIndex":12,"lastPlayedIndex":4,"maxScore":3,"totalScore":5},{"levelIndex":7,"lastPlayedIndex":5,"maxScore":1,"totalScore":1}]})";
    PlayerPrefs::SetString("__LEVELS_RECORDS", stored);
    auto& records = Levels::Records();
    ASSERT_EQ(records.records.size(), 2u);
    EXPECT_EQ(records.records[1].lastPlayedIndex, 5);
    records.Save();
    EXPECT_EQ(PlayerPrefs::GetString("__LEVELS_RECORDS"), stored);
}

TEST_F(ProgressionTest, SavedIndexBeyondTheListStaysInside) {
    Levels::SetLevelIndex(30);  // a longer list was played before
    // An index past the end wraps by the list length: 30 % 12 is 6.
    EXPECT_EQ(Index(levels->Level()), 6);
    EXPECT_EQ(&levels->GetLevelByIndex(30), &levels->Level());
    // A new service mends the stored index.
    engine::DestroyImmediate(levels->gameObject());
    // The old component is destroyed, so the fixture's pointer must be set to the new one. Before
    // this the stored index was still 30 and only the lookup wrapped; starting the service writes
    // 6 back.
    levels = engine::GameObject::Create("Levels")->AddComponent<Levels>();
    EXPECT_EQ(Levels::LevelIndex(), 6);
    EXPECT_TRUE(engine::Log::Contains("Saved level index 30 is beyond the 12 levels; going on with level 6"));
}

TEST_F(ProgressionTest, AuthoringCommands) {
    levels->ResetToLevel10();
    // Setting an index applies no upper limit, so 164 is kept although the list has twelve levels.
    EXPECT_EQ(Levels::LevelIndex(), 164);
    EXPECT_EQ(Levels::AbsoluteLevelIndex(), 9);
    levels->ResetToLevel0();
    EXPECT_EQ(Levels::LevelIndex(), 0);
    levels->GoToLastLevel();
    EXPECT_EQ(Levels::LevelIndex(), 11);
    levels->_SetLevelIndex = 6;
    levels->_SetActualLevelIndex = 40;
    levels->ContextMenu_SetIndexes();
    EXPECT_EQ(Levels::LevelIndex(), 6);
    EXPECT_EQ(Levels::AbsoluteLevelIndex(), 40);
    levels->ContextMenu_SetRecords();
    EXPECT_EQ(Levels::Records().records, (std::vector<Levels::LevelRecord>{{0, 0, 0, 15}}));
    // Lid 9 has no name and is left out without leaving an empty entry or a stray comma. The rest
    // keep the order given.
    EXPECT_EQ(Levels::LidsListToNames({1, 9, 0}), "Lid1,Lid0");
    EXPECT_EQ(Levels::CandyListToNames({}), "");
}

TEST_F(ProgressionTest, TestLevelsWalksTheWholeList) {
    levels->TestLevels();
    // One advance per level raises the absolute index from 0 to 12, and the log holds one heading
    // for each step.
    EXPECT_EQ(Levels::AbsoluteLevelIndex(), 12);
    EXPECT_EQ(engine::Log::CountContaining("LEVEL "), 12u);
    // The fixture's levels use lids 0 and 1, so unlocking lid 2 finds no level that contains it,
    // which is the zero reported in the next check.
    EXPECT_TRUE(engine::Log::Contains("  UNLOCKED Lid2:"));  // at i = 5
    EXPECT_TRUE(engine::Log::Contains("  0 Levels Contain this item!"));
    EXPECT_TRUE(engine::Log::Contains("  UNLOCKED Lid3:"));  // at i = 10
}

TEST_F(ProgressionTest, ChallengeCounts) {
    using game::ChallengeLevels;
    // The first challenge opens at 9 and another follows every five levels: (19 - 9) / 5 + 1 is 3.
    // The row for 8 guards the lower edge, because integer division rounds toward zero and the
    // same sum would give 1 there.
    const std::pair<int, int> table[] = {{8, 0}, {9, 1}, {13, 1}, {14, 2}, {19, 3}, {0, 0}};
    for (auto [absolute, count] : table)
        EXPECT_EQ(ChallengeLevels::GetChallengeLevelsCountAtAbsoluteLevelIndex(absolute), count) << absolute;
    EXPECT_FALSE(ChallengeLevels::CheckHasNewLevels(8));
    EXPECT_TRUE(ChallengeLevels::CheckHasNewLevels(14));
    ChallengeLevels::MarkLevelComplete(0);
    ChallengeLevels::MarkLevelComplete(1);
    // Two challenges are open at 14 and both are now complete, so nothing new remains.
    EXPECT_FALSE(ChallengeLevels::CheckHasNewLevels(14));
    EXPECT_TRUE(ChallengeLevels::DidCompleteLevel(1));
}

TEST_F(ProgressionTest, ChallengeAdvanceWraps) {
    using game::ChallengeLevels;
    auto* challenges = engine::GameObject::Create("ChallengeLevels")->AddComponent<ChallengeLevels>();
    EXPECT_EQ(challenges->AdvanceLevel(), nullptr);  // none authored: no crash
    EXPECT_EQ(ChallengeLevels::LevelIndex(), 0);

    engine::Template a("A", [](engine::GameObject&) {}), b("B", [](engine::GameObject&) {});
    // The list holds the addresses of these two templates, so the results below can be compared by
    // pointer.
    challenges->levels.levels = {&a, &b};
    // With this set, the count is the whole authored list, even at absolute index 0 where the
    // table above gives none.
    challenges->dontCheckForUnlocked = true;
    EXPECT_EQ(ChallengeLevels::GetChallengeLevelsCountAtAbsoluteLevelIndex(0), 2);

    // Starting at -1 makes the first advance land on position 0. The advance marks the level it
    // leaves as complete before moving on, which is why even -1 reads as done afterwards.
    ChallengeLevels::SetLevelIndex(-1);
    EXPECT_EQ(challenges->AdvanceLevel(), &a);
    EXPECT_TRUE(ChallengeLevels::DidCompleteLevel(-1));
    EXPECT_EQ(challenges->AdvanceLevel(), &b);
    EXPECT_EQ(challenges->AdvanceLevel(), &a);  // from the last one back to 0
    EXPECT_TRUE(ChallengeLevels::DidCompleteLevel(1));
    EXPECT_EQ(ChallengeLevels::LevelIndex(), 0);
}

}  // namespace
