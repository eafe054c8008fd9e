/*
 * Checks how level recipes are generated. A walk over the catalogue collects records of jar,
 * model, color and candy indices, the two bands of that list are spliced into one and spread over
 * the jars and lids, and the builder turns one record at a time into a level. The latest records
 * sit in shared static state, which the tests read after a generate call, and StartGeneration has
 * to load a list before BuildNext can work through it. Much is drawn at random, so the tests lean
 * on sizes, bounds and equal results for equal seeds.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/Log.h"
#include "game/content/ContentLoader.h"
#include "game/levels/CandiesRecords.h"
#include "game/levels/LevelBuilder.h"
#include "tests/support/LevelsTest.h"

namespace {

using game::CandiesRecords;
using game::Level;
using game::LevelBuilder;
using game::LevelSet;
using ::testing::ElementsAre;
using ::testing::FloatNear;

class GenerationTest : public test::LevelsTest {
protected:
    // Gives a reference into the shared state, not a copy, so a list that must outlast the next
    // generate call has to be copied first.
    static const CandiesRecords& Recs() { return LevelSet::Generation()._LastLevelGenerationRecs; }
    static bool IsDefault(const std::vector<int>& defaults, int v) {
        return std::find(defaults.begin(), defaults.end(), v) != defaults.end();
    }
};

TEST_F(GenerationTest, RecordsCompareByValue) {
    std::vector<int> candies{3, 1};
    // The constructor sorts the candies, so records made from [3, 1] and [1, 3] compare equal.
    CandiesRecords::Rec rec(0, 1, 2, candies);
    EXPECT_THAT(rec.candies, ElementsAre(1, 3));
    EXPECT_THAT(candies, ElementsAre(1, 3));  // sorted in place
    std::vector<int> same{1, 3}, more{1, 3, 3}, fewer{1};
    EXPECT_EQ(rec, CandiesRecords::Rec(0, 1, 2, same));
    EXPECT_NE(rec, CandiesRecords::Rec(0, 1, 2, more));
    EXPECT_NE(rec, CandiesRecords::Rec(0, 1, 2, fewer));
    EXPECT_NE(rec, CandiesRecords::Rec(0, 1, 3, same));
    // Order does not matter but the number of each value does: [2, 1, 1] has the same distinct
    // values as [2, 2, 1] and still differs.
    EXPECT_TRUE(CandiesRecords::Rec::ChackArraysEqual({2, 1, 2}, {2, 2, 1}));
    EXPECT_FALSE(CandiesRecords::Rec::ChackArraysEqual({2, 1, 1}, {2, 2, 1}));

    CandiesRecords recs;
    EXPECT_TRUE(recs.AddRecordTest(0, 1, 2, {3, 1}));
    // The same record with its candies in another order is refused and the list stays at one
    // entry, whereas AddRecord below appends it regardless.
    EXPECT_FALSE(recs.AddRecordTest(0, 1, 2, {1, 3}));
    EXPECT_EQ(recs.recs.size(), 1u);
    recs.AddRecord(0, 1, 2, {1, 3});  // no test
    EXPECT_EQ(recs.recs.size(), 2u);
}

TEST_F(GenerationTest, DrawnRecordsAvoidDuplicatesWhileThePoolsAllow) {
    CandiesRecords recs;
    game::BetterIntRandom jars(0, 2), models(0, 2), colors(0, 2), candies(0, 3);
    // Eight records out of 24 possible ones leave room to avoid every clash.
    for (int i = 0; i < 8; ++i) recs.AddRecord(jars, models, colors, 2, candies);
    for (std::size_t i = 0; i < recs.recs.size(); ++i)
        for (std::size_t j = i + 1; j < recs.recs.size(); ++j) EXPECT_NE(recs.recs[i], recs.recs[j]);
    // 2 x 2 x 2 x 3 pairs = 24 records at most: past that duplicates are appended, never a failure.
    for (int i = 0; i < 30; ++i) recs.AddRecord(jars, models, colors, 2, candies);
    // 8 + 30 = 38 records, so at least 14 of them are repeats.
    EXPECT_EQ(recs.recs.size(), 38u);
}

TEST_F(GenerationTest, GenerateAllLevelsWalksTheStartingItemsThenTheOtherBand) {
    set().GenerateAllLevels();
    EXPECT_TRUE(engine::Log::Contains("Added 2 base items!"));
    // 600 records from the walk over the starting items, then 276 from the other band.
    ASSERT_EQ(Recs().recs.size(), 876u);
    EXPECT_EQ(LevelSet::Generation()._LastLevelGenerationOffset, 0);
    EXPECT_EQ(LevelSet::Generation()._LastLevelGenerationIndex, 0);
    for (std::size_t i = 0; i < 600; ++i) {
        const auto& r = Recs().recs[i];
        // Jar 0, models 0 and 1 and candies 0 to 3 are what a new player owns, so the first 600
        // records use nothing else.
        EXPECT_TRUE(r.jar == 0 && (r.model == 0 || r.model == 1)) << i;
        for (int c : r.candies) EXPECT_LT(c, 4) << i;
    }
    // The other band is the reverse: no record may use a starting jar, model or candy.
    for (std::size_t i = 600; i < 876; ++i) {
        const auto& r = Recs().recs[i];
        EXPECT_NE(r.jar, 0) << i;
        EXPECT_GE(r.model, 2) << i;
        EXPECT_TRUE(r.candies.size() == 2 || r.candies.size() == 3) << i;
        for (int c : r.candies) EXPECT_GE(c, 4) << i;
    }
    // The base walk's two records pair each walked candy with another.
    EXPECT_EQ(Recs().recs[0].candies.size(), 2u);
    EXPECT_EQ(Recs().recs[2].candies.size(), 3u);

    set().GenerateBaseLevels();
    // The log still holds the line from the full run above, hence two matches.
    EXPECT_EQ(engine::Log::CountContaining("Added 2 base items!"), 2u);
    EXPECT_EQ(Recs().recs.size(), 876u);  // the base command keeps nothing
}

TEST_F(GenerationTest, GenerateOtherLevelsStartsAtTheOtherBand) {
    set().GenerateOtherLevels();
    EXPECT_EQ(Recs().recs.size(), 276u);
    // A list with only the other band starts at position 324, and 324 + 276 = 600. The full run
    // leaves this offset at 0.
    EXPECT_EQ(LevelSet::Generation()._LastLevelGenerationOffset, 324);
}

TEST_F(GenerationTest, GenerateAllV2CountsTheGrid) {
    UseCatalogue({.jars = 2, .lids = 3, .candies = 6, .colors = 5});
    set().GenerateAllV2();
    EXPECT_TRUE(engine::Log::Contains("Added 35 base items!"));
    // The 35 records of the grid are topped up with 565 extras to reach 600.
    EXPECT_TRUE(engine::Log::Contains("Added 565 extra items!"));
    ASSERT_EQ(Recs().recs.size(), 600u);
    EXPECT_THAT(Recs().recs[1].candies, ElementsAre(1, 2));
    EXPECT_EQ(Recs().recs[5].jar, 0);
    // Record 34 is the last of the grid and has reached the highest jar and color index, 1 of 2
    // jars and 4 of 5 colors.
    EXPECT_EQ(Recs().recs[34].jar, 1);
    EXPECT_EQ(Recs().recs[34].color, 4);
}

TEST_F(GenerationTest, SupportOperations) {
    std::vector<Level::LevelEntity> e(3);
    e[0].count = 0.1f;
    e[1].count = 0.5f;
    e[2].count = 0.4f;
    // Only the 0.1 lies below the floor of 0.25 and is raised; 0.5 and 0.4 stay as they are.
    LevelSet::ClampEntities(e);
    EXPECT_THAT((std::vector<float>{e[0].count, e[1].count, e[2].count}),
                ElementsAre(FloatNear(0.25f, 1e-6f), FloatNear(0.5f, 1e-6f), FloatNear(0.4f, 1e-6f)));
    // After clamping the counts add up to 1.15, so each is divided by that: 0.25 / 1.15 = 0.21739.
    // Clamping alone would leave the sum above 1.
    LevelSet::NormalizeEntities(e);
    EXPECT_NEAR(e[0].count, 0.21739f, 1e-4f);
    EXPECT_NEAR(e[1].count, 0.43478f, 1e-4f);
    EXPECT_NEAR(e[2].count, 0.34783f, 1e-4f);
    EXPECT_NEAR(e[0].count + e[1].count + e[2].count, 1.0f, 1e-6f);

    EXPECT_FALSE(LevelSet::CheckHasSameElements({}));
    EXPECT_FALSE(LevelSet::CheckHasSameElements({4}));
    // The two 4s are not neighbours, so comparing adjacent elements would not find them.
    EXPECT_TRUE(LevelSet::CheckHasSameElements({4, 2, 4}));

    // The result is random, so one draw would prove little; fifty make a missed exclusion very
    // likely to show.
    for (int i = 0; i < 50; ++i) EXPECT_NE(LevelSet::GetCandyPrefab(1, 3), 1);
    std::vector<int> except{0, 2};
    // With 0 and 2 excluded only 1 is left of three. This overload also appends its pick to the
    // list, so repeated calls with one list keep giving different candies.
    EXPECT_EQ(LevelSet::GetCandyPrefab(except, 3), 1);
    EXPECT_THAT(except, ElementsAre(0, 2, 1));
}

TEST_F(GenerationTest, BuiltLevelsArePlayableRecipes) {
    set().GenerateAllLevels();
    // Splicing brings the 876 records down to 600: the other band's 276 follow the first 324
    // positions.
    LevelSet::StartGeneration(LevelBuilder::SpliceBands(Recs()), 0);
    EXPECT_EQ(LevelBuilder::Remaining(), 600);
    // Each call builds one level into the set and returns false once no record remains.
    while (LevelBuilder::BuildNext(set())) {
    }
    ASSERT_EQ(set().levels.size(), 600u);
    int mixes = 0;
    std::vector<int> layerCounts(5, 0);
    for (std::size_t i = 0; i < set().levels.size(); ++i) {
        const Level& level = set().levels[i];
        SCOPED_TRACE(i);
        const std::size_t n = level.entities.size();
        ASSERT_TRUE(n >= 2 && n <= 3);
        float sum = 0;
        for (const auto& e : level.entities) {
            EXPECT_GT(e.count, 0.05f);
            sum += e.count;
        }
        EXPECT_NEAR(sum, 1.0f, 1e-5f);
        EXPECT_EQ(level.GetCandiesPrefabs().size(), n);  // distinct kinds
        // Each entity needs at least one pour, so there are no fewer ratios than entities, and
        // four is the limit.
        ASSERT_GE(level.ratios.size(), n);
        ASSERT_LE(level.ratios.size(), 4u);
        ++layerCounts[level.ratios.size()];
        std::vector<float> poured(n, 0);
        for (std::size_t r = 0; r < level.ratios.size(); ++r) {
            // An entity may be poured in several parts, but they must add up to 1. With two
            // entities in three pours the order has to be a, b, a, and the two ratios of a sum to
            // 1.
            poured[static_cast<std::size_t>(level.ratios[r].entityIndex)] += level.ratios[r].ratio;
            if (r > 0) {
                EXPECT_NE(level.ratios[r].entityIndex, level.ratios[r - 1].entityIndex);
            }
        }
        for (float p : poured) EXPECT_NEAR(p, 1.0f, 1e-5f);
        for (std::size_t e = 0; e < n; ++e)
            for (int extra : level.entities[e].aditionalCandies) {
                ++mixes;
                // An additional candy is a position in the level's entity list, so it must not
                // point back at its own entity.
                EXPECT_NE(static_cast<std::size_t>(extra), e);
                EXPECT_EQ(level.ratios[0].entityIndex, static_cast<int>(e));  // the mix leads
            }
        // From this position on the levels come from the other band, which never uses the starting
        // jar.
        if (i >= 324) {
            EXPECT_NE(level.jar, 0);
        }
    }
    // The number of mixes is only held to a broad range, so it does not tie the test to one
    // sequence of draws.
    EXPECT_GT(mixes, 60);
    EXPECT_LT(mixes, 250);
    EXPECT_GT(layerCounts[3], 0);
    EXPECT_GT(layerCounts[4], 0);
}

TEST_F(GenerationTest, OtherBandSpreadsOverEveryLockedJarAndLid) {
    // Jars 1-3 with lids 2-3 (a new player owns jar 0 and lids 0, 1): six pairs.
    const std::vector<std::pair<int, int>> pairs{{1, 2}, {1, 3}, {2, 2}, {2, 3}, {3, 2}, {3, 3}};
    // Starts at index 1 because the first record of the small list below lies before the band and
    // must not be counted.
    auto countOf = [](const CandiesRecords& recs, std::pair<int, int> pair) {
        return std::count_if(recs.recs.begin() + 1, recs.recs.end(),
                             [&](const auto& r) { return r.jar == pair.first && r.model == pair.second; });
    };
    {
        // The fullest pair gives its last record to the emptiest, unless that repeats a record.
        CandiesRecords recs;
        recs.AddRecord(1, 2, 0, {6, 7});  // before the band: stays
        recs.AddRecord(1, 2, 0, {4, 5});
        recs.AddRecord(1, 2, 0, {5, 6});
        recs.AddRecord(1, 2, 0, {4, 7});
        recs.AddRecord(1, 3, 0, {4, 7});  // equal to the last of (1, 2) once moved
        for (std::size_t p = 2; p < pairs.size(); ++p)
            recs.AddRecord(pairs[p].first, pairs[p].second, 1, {4, 5});
        recs.AddRecord(1, 0, 0, {4, 5});  // a lid every player owns: not the band's to move
        // The band begins at index 1 with three records of (1, 2) and one of each other pair. A
        // single move evens that out to 2, 2, 1, 1, 1, 1, after which no two pairs differ by more
        // than one.
        LevelBuilder::SpreadPairs(recs, 1, set());
        EXPECT_EQ(recs.recs[0].model, 2);
        EXPECT_EQ(recs.recs[3].model, 2);  // kept: it would repeat (1, 3, 0, [4, 7])
        EXPECT_EQ(recs.recs[2].model, 3);  // moved in its place
        EXPECT_EQ(recs.recs.back().model, 0);
        for (const auto& pair : pairs)
            EXPECT_EQ(countOf(recs, pair), pair == pairs[0] || pair == pairs[1] ? 2 : 1);
    }
    // A whole run: 276 records over six pairs, 46 each, with candies enough to repeat none.
    UseCatalogue({.jars = 4, .lids = 4, .candies = 14, .colors = 11});
    set().GenerateAllLevels();
    // A local copy, so spreading the pairs leaves the shared records as they were.
    CandiesRecords recs = LevelBuilder::SpliceBands(Recs());
    LevelBuilder::SpreadPairs(recs, LevelSet::BASE_CANDIES_COUNT, set());
    ASSERT_EQ(recs.recs.size(), 600u);
    for (const auto& pair : pairs) EXPECT_EQ(countOf(recs, pair), 46) << pair.first << "," << pair.second;
    // Moving a record changes its jar or lid and could make it equal to another, so the whole band
    // is compared pair by pair.
    for (std::size_t i = LevelSet::BASE_CANDIES_COUNT; i < recs.recs.size(); ++i)
        for (std::size_t j = i + 1; j < recs.recs.size(); ++j)
            EXPECT_NE(recs.recs[i], recs.recs[j]) << i << " " << j;
}

TEST_F(GenerationTest, SameSeedSameList) {
    auto run = [&] {
        // Both runs need the same seed and an empty level list. BuildNext adds to the set, so
        // levels left from the first run would end up in the second text as well.
        engine::Random::InitState(7);
        set().levels.clear();
        set().GenerateAllLevels();
        LevelSet::StartGeneration(LevelBuilder::SpliceBands(Recs()), 0);
        while (LevelBuilder::BuildNext(set())) {
        }
        // Comparing the JSON text covers all that is exported for a level, without a field by
        // field check.
        return game::ContentLoader::LevelsToJson(set().levels, set());
    };
    const std::string first = run();
    EXPECT_EQ(run(), first);
}

}  // namespace
