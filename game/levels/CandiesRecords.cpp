/*
 * Builds candidate records and gathers them in one list, with equality that ignores the order of
 * the candies. The constructor sorts the candies, which lets later comparisons skip sorting.
 */
#include "game/levels/CandiesRecords.h"

#include <algorithm>

namespace game {

CandiesRecords::Rec::Rec(int theJar, int theModel, int theColor, std::vector<int>& theCandies)
    : jar(theJar), model(theModel), color(theColor) {
    std::sort(theCandies.begin(), theCandies.end());
    candies = theCandies;
}

bool CandiesRecords::Rec::Equals(const Rec& other) const {
    // The integers first: most comparisons fail there without touching the lists.
    return jar == other.jar && model == other.model && color == other.color &&
           ChackArraysEqual(candies, other.candies);
}

bool CandiesRecords::Rec::ChackArraysEqual(const std::vector<int>& a, const std::vector<int>& b) {
    if (a.size() != b.size()) return false;
    // Lists from the sorting constructor take this path without copies. Others are sorted in
    // copies first: {3, 1, 3} matches {1, 3, 3}, but {1, 1, 3} does not.
    if (std::is_sorted(a.begin(), a.end()) && std::is_sorted(b.begin(), b.end())) return a == b;
    std::vector<int> sa = a, sb = b;
    std::sort(sa.begin(), sa.end());
    std::sort(sb.begin(), sb.end());
    return sa == sb;
}

bool CandiesRecords::Contains(const Rec& rec) const {
    return std::any_of(recs.begin(), recs.end(), [&](const Rec& r) { return r.Equals(rec); });
}

CandiesRecords::Rec CandiesRecords::AddRecord(BetterIntRandom& jars, BetterIntRandom& models,
                                              BetterIntRandom& colors, int count, BetterIntRandom& candies) {
    auto draw = [&] {
        int jar = jars.Next();
        int model = models.Next();
        int color = colors.Next();
        std::vector<int> list = candies.Next(count, false);
        return Rec(jar, model, color, list);
    };
    Rec rec = draw();
    // A rejected draw still raises the pools' use counts, so retries move on to less used values.
    // If the first draw and all 1001 retries match held records, the last one is appended anyway.
    for (int retry = 0; retry < 1001 && Contains(rec); ++retry) rec = draw();
    recs.push_back(rec);
    return rec;
}

CandiesRecords::Rec CandiesRecords::AddRecord(int jar, int model, int color, std::vector<int> candies) {
    // The constructor sorts its argument in place; here that is the by-value parameter, so the
    // caller's list keeps its order.
    Rec rec(jar, model, color, candies);
    recs.push_back(rec);
    return rec;
}

bool CandiesRecords::AddRecordTest(int jar, int model, int color, std::vector<int> candies) {
    Rec rec(jar, model, color, candies);
    if (Contains(rec)) return false;
    recs.push_back(std::move(rec));
    return true;
}

}  // namespace game
