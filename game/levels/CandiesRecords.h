#pragma once
#include <vector>

#include "game/levels/BetterIntRandom.h"

namespace game {

/// Candidate level records made by the generator, in generation order.
struct CandiesRecords {
    /// One candidate level: jar, lid model, lid colour and candy kinds (catalogue indices).
    struct Rec {
        int jar = 0;
        int model = 0;
        int color = 0;
        /// Sorted ascending.
        std::vector<int> candies;

        Rec() = default;
        /// Sorts `theCandies` in place and keeps a copy.
        Rec(int theJar, int theModel, int theColor, std::vector<int>& theCandies);
        /// Same jar, model and colour, and the same candies with the same multiplicities.
        bool Equals(const Rec& other) const;
        bool operator==(const Rec& other) const { return Equals(other); }
        /// False when the lengths differ; else compares sorted copies.
        static bool ChackArraysEqual(const std::vector<int>& a, const std::vector<int>& b);
    };

    std::vector<Rec> recs;

    /// Draws a jar, a lid, a colour and `count` distinct candies, redrawing all four (at most
    /// 1001 more times) while an equal record is held; appends the last draw and returns it.
    Rec AddRecord(BetterIntRandom& jars, BetterIntRandom& models, BetterIntRandom& colors, int count,
                  BetterIntRandom& candies);
    /// Appends the record without a duplicate test.
    Rec AddRecord(int jar, int model, int color, std::vector<int> candies);
    /// Appends the record unless an equal one is held; true when appended.
    bool AddRecordTest(int jar, int model, int color, std::vector<int> candies);
    /// True when an equal record is held.
    bool Contains(const Rec& rec) const;
};

}  // namespace game
