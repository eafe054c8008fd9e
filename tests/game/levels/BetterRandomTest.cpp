/*
 * Checks a random picker that prefers the values it has used least, so that draws go round the
 * pool in cycles of random order. The values and their use counts are parallel lists: a draw
 * raises a count, and removing, trimming or merging values must keep both lists in step. A derived
 * struct opens the counts so that tests can read or preset them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/levels/BetterIntRandom.h"
#include "tests/support/EngineTest.h"

namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

/// Exposes the use counts.
struct Picker : game::BetterIntRandom {
    using BetterIntRandom::BetterIntRandom;
    // Returned by reference so that a test can assign counts as well as read them. An assigned
    // list needs one count per value.
    std::vector<int>& Counts() { return counts; }
};

class BetterRandomTest : public test::EngineTest {};

TEST_F(BetterRandomTest, DrawsEveryValueOncePerCycle) {
    // The upper bound is exclusive: the pool is 0 to 3, so four draws make one cycle.
    Picker p(0, 4);
    for (int cycle = 0; cycle < 3; ++cycle) {
        std::vector<int> drawn;
        for (int i = 0; i < 4; ++i) drawn.push_back(p.Next());
        EXPECT_THAT(drawn, UnorderedElementsAre(0, 1, 2, 3)) << "cycle " << cycle;
    }
    EXPECT_THAT(p.Counts(), ElementsAre(3, 3, 3, 3));

    // A value added later has count 0 and goes first; a value held twice comes twice a cycle.
    p.AddValue(9);
    EXPECT_EQ(p.Next(), 9);
    Picker twice(std::vector<int>{5, 5, 6});
    std::vector<int> drawn{twice.Next(), twice.Next(), twice.Next()};
    EXPECT_THAT(drawn, UnorderedElementsAre(5, 5, 6));
}

TEST_F(BetterRandomTest, EmptyPoolsGiveDefaults) {
    // Equal bounds leave no values at all. Draws then return the default of the type, 0 for int,
    // and a request for three values still gives three.
    Picker empty(4, 4);
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_EQ(empty.Next(), 0);
    EXPECT_THAT(empty.Next(3, false), ElementsAre(0, 0, 0));
    EXPECT_EQ(empty.NextExcept({0}), 0);
    empty.Trim(0);
    empty.RemoveDuplicates();
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_THAT(Picker(0, 3).values, ElementsAre(0, 1, 2));
    // Reversed bounds make an empty pool too.
    EXPECT_TRUE(Picker(5, 2).values.empty());

    game::BetterRandom<const int*> refs;
    EXPECT_EQ(refs.Next(), nullptr);
}

TEST_F(BetterRandomTest, DistinctDrawsRepeatOnlyWhenThePoolIsTooSmall) {
    for (int run = 0; run < 20; ++run) {
        Picker two(std::vector<int>{4, 8});
        // Three distinct draws from two values cannot work out: the first two must differ, and the
        // third has to repeat one of them.
        auto three = two.Next(3, false);
        ASSERT_EQ(three.size(), 3u);
        EXPECT_NE(three[0], three[1]);
        EXPECT_TRUE(three[2] == three[0] || three[2] == three[1]);
        Picker many(0, 10);
        auto picks = many.Next(5, false);
        EXPECT_EQ(std::set<int>(picks.begin(), picks.end()).size(), 5u);
    }
    Picker rep(std::vector<int>{1});
    EXPECT_THAT(rep.Next(3, true), ElementsAre(1, 1, 1));
}

TEST_F(BetterRandomTest, NextExceptRetriesAndCountsRejectedDraws) {
    Picker only(std::vector<int>{2});
    // The exclusion cannot be met when 2 is the only value, so the redraws stop at a limit and the
    // excluded value is returned.
    EXPECT_EQ(only.NextExcept({2}), 2);
    EXPECT_THAT(only.Counts(), ElementsAre(102));  // the first draw and 101 redraws

    Picker p(std::vector<int>{1, 2});
    for (int i = 0; i < 10; ++i) EXPECT_EQ(p.NextExcept({2}), 1);
    // Value 1 can only be drawn while its count is no higher than that of 2. The tenth 1 is drawn
    // at count 9, so 2 must have been drawn and rejected at least 9 times by then.
    EXPECT_EQ(p.Counts()[0], 10);
    EXPECT_GE(p.Counts()[1], 9);  // 2 is drawn and rejected whenever it is the least used
}

TEST_F(BetterRandomTest, NextCheckLastNeverRepeatsTheValueBefore) {
    Picker p(std::vector<int>{1, 2});
    auto seq = p.NextCheckLast(8);
    ASSERT_EQ(seq.size(), 8u);
    for (std::size_t i = 1; i < seq.size(); ++i) EXPECT_NE(seq[i], seq[i - 1]);
    // Even a request for no values gives one.
    EXPECT_EQ(Picker(0, 3).NextCheckLast(0).size(), 1u);
}

TEST_F(BetterRandomTest, ExcludeRemovesOneEntryPerListedValue) {
    Picker p(std::vector<int>{5, 7, 5});
    // Different counts show which entry survives: both 5s leave with their 0 and 1, and 7 keeps
    // its 4.
    p.Counts() = {0, 4, 1};
    p.Exclude({5, 5});
    EXPECT_THAT(p.values, ElementsAre(7));
    EXPECT_THAT(p.Counts(), ElementsAre(4));
    // A listed value that the pool does not hold is ignored.
    p.Exclude({9});
    EXPECT_THAT(p.values, ElementsAre(7));

    Picker r(0, 3);
    r.ExcludeRandom();
    EXPECT_EQ(r.Count(), 2);
}

TEST_F(BetterRandomTest, TrimKeepsRandomValuesWithTheirCounts) {
    Picker small(0, 4);
    // A limit above the pool size removes nothing.
    small.Trim(6);
    EXPECT_EQ(small.Count(), 4);

    Picker p(0, 5);
    // Each count is 10 plus its value, so whichever two values survive, a count that slipped to
    // the wrong value shows up.
    p.Counts() = {10, 11, 12, 13, 14};
    p.Trim(2);
    ASSERT_EQ(p.Count(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(p.Counts()[static_cast<std::size_t>(i)], 10 + p.Get(i));
}

TEST_F(BetterRandomTest, RemoveDuplicatesAddsUpCounts) {
    Picker p(std::vector<int>{3, 1, 3});
    // The first 3 keeps its place and takes 1 + 2 = 3 uses; 1 keeps its 0.
    p.Counts() = {1, 0, 2};
    p.RemoveDuplicates();
    EXPECT_THAT(p.values, ElementsAre(3, 1));
    EXPECT_THAT(p.Counts(), ElementsAre(3, 0));

    std::vector<std::pair<int, int>> seen;
    p.ForEach([&](const int& v, int i) { seen.emplace_back(v, i); });
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{3, 0}, {1, 1}}));
}

}  // namespace
