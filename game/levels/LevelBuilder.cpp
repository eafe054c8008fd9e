/*
 * Turns generated records into playable levels, one per call, so a run can be spread over many
 * calls. BuildNext takes the record under the cursor in the generation state shared with LevelSet,
 * builds a level from it, stores it at offset plus cursor and moves the cursor on;
 * LevelSet::StartGeneration must have filled that state first. The splicing and spreading steps
 * work on a record list alone, so they affect only levels built from that list afterwards.
 * Building draws on engine::Random, so equal records can give different levels.
 */
#include "game/levels/LevelBuilder.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "game/levels/ItemsManager.h"
#include "game/levels/LevelSet.h"

namespace game {

namespace {

/// Layer order: every entity once and the `twice` entities a second time, `leading` (if any)
/// first, never one entity twice in a row. Greedy on the most layers left, ties drawn at random.
std::vector<int> LayerOrder(int entities, const std::vector<int>& twice, int leading) {
    std::vector<int> left(static_cast<std::size_t>(entities), 1);
    for (int e : twice) ++left[static_cast<std::size_t>(e)];
    std::vector<int> order;
    if (leading >= 0) {
        order.push_back(leading);
        --left[static_cast<std::size_t>(leading)];
    }
    for (;;) {
        int most = 0;
        for (int e = 0; e < entities; ++e)
            if (order.empty() || e != order.back()) most = std::max(most, left[static_cast<std::size_t>(e)]);
        // Ends when no entity other than the last one poured has layers left. A second layer still
        // owed to that last entity is dropped: with two entities, `twice` {1} and `leading` 0, the
        // order is 0, 1 and stops. BuildLevel avoids this case by splitting the lead instead.
        if (most == 0) break;
        std::vector<int> pick;
        for (int e = 0; e < entities; ++e)
            if ((order.empty() || e != order.back()) && left[static_cast<std::size_t>(e)] == most)
                pick.push_back(e);
        const int e = pick[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(pick.size())))];
        order.push_back(e);
        --left[static_cast<std::size_t>(e)];
    }
    return order;
}

}  // namespace

Level LevelBuilder::BuildLevel(const CandiesRecords::Rec& rec, const LevelSet& set) {
    Level level;
    level.jar = rec.jar;
    level.lead = rec.model;
    level.color = rec.color;

    // Two entities of one model would leave the earlier one unfillable: one entity per kind.
    std::vector<int> kinds;
    for (int c : rec.candies)
        if (std::find(kinds.begin(), kinds.end(), c) == kinds.end()) kinds.push_back(c);
    // Fisher-Yates shuffle, so entity indices do not follow the order of candies in the record.
    for (std::size_t i = kinds.size(); i > 1; --i)
        std::swap(kinds[i - 1],
                  kinds[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(i)))]);
    for (int c : kinds) {
        Level::LevelEntity entity;
        entity.count = engine::Random::Range(0.05f, 1.0f);
        if (c >= 0 && c < static_cast<int>(set.candies.size()))
            entity.candy = set.candies[static_cast<std::size_t>(c)];
        level.entities.push_back(std::move(entity));
    }
    // Clamping must come first because it adds to the counts: 0.05 and 0.80 become 0.20 and 0.80,
    // and normalising then makes them sum to 1. In the other order the shares could add up to more
    // than 1.
    LevelSet::ClampEntities(level.entities);
    LevelSet::NormalizeEntities(level.entities);

    const int n = static_cast<int>(level.entities.size());
    int leading = -1;
    // Mixing needs two entities: GetCandyPrefab redraws until it gets an entity index other than
    // the lead's, and with one entity there is none.
    if (n >= 2 && engine::Random::value() < MIX_CHANCE) {
        leading = engine::Random::Range(0, n);
        level.entities[static_cast<std::size_t>(leading)].aditionalCandies.push_back(
            LevelSet::GetCandyPrefab(leading, n));
    }

    // One to four layers: a single kind pours in one; more kinds may split some shares in two.
    const int layers = n <= 1 ? 1 : engine::Random::Range(n, 5);
    std::vector<int> twice;
    BetterIntRandom split(0, n);
    // Two kinds in three layers with a mixed lead: only the lead can be split (lead, other, lead).
    if (n == 2 && layers == 3 && leading >= 0)
        twice.push_back(leading);
    else
        for (int extra = n; extra < layers; ++extra) twice.push_back(split.Next());
    std::vector<int> order = LayerOrder(n, twice, leading);
    std::vector<float> firstPart(static_cast<std::size_t>(n), 1.0f);
    for (int e : twice) firstPart[static_cast<std::size_t>(e)] = engine::Random::Range(0.35f, 0.65f);
    std::vector<bool> poured(static_cast<std::size_t>(n), false);
    for (int e : order) {
        const auto i = static_cast<std::size_t>(e);
        // The two parts of a split share add up to the whole: a first part of 0.4 leaves 0.6 for
        // the second layer. An entity outside `twice` keeps 1.0 and pours everything at once.
        const float part = poured[i] ? 1.0f - firstPart[i] : firstPart[i];
        poured[i] = true;
        level.ratios.push_back(Level::Ratio{e, part});
    }
    return level;
}

CandiesRecords LevelBuilder::SpliceBands(const CandiesRecords& recs) {
    CandiesRecords out;
    const auto base = static_cast<std::size_t>(LevelSet::BASE_CANDIES_COUNT);
    const auto max = static_cast<std::size_t>(LevelSet::MAX_CANDIES_COUNT);
    for (std::size_t i = 0; i < std::min(base, recs.recs.size()); ++i) out.recs.push_back(recs.recs[i]);
    // Skipping to `max` relies on the layout made by GenerateAllLevels, where the other band
    // follows the base records. A list of at most MAX_CANDIES_COUNT records adds nothing here.
    for (std::size_t i = max; i < recs.recs.size(); ++i) out.recs.push_back(recs.recs[i]);
    return out;
}

void LevelBuilder::SpreadPairs(CandiesRecords& recs, std::size_t first, const LevelSet& set) {
    ItemsManager::Unlockables defaults;
    ItemsManager::Unlockables::GetDefaultUnlockables(defaults);
    const int jars = set.GetItemsCount(ItemType::Jar), lids = set.GetItemsCount(ItemType::Lead);
    std::vector<std::pair<int, int>> pairs;
    for (int jar = 0; jar < jars; ++jar)
        for (int lid = 0; lid < lids; ++lid)
            if (!defaults.GetItemUnlocked(ItemType::Jar, jar, false) &&
                !defaults.GetItemUnlocked(ItemType::Lead, lid, false))
                pairs.emplace_back(jar, lid);
    // The max_element and min_element results below are used as indices, so there must be at least
    // one pair.
    if (pairs.empty()) return;
    // The records of each pair, in list order.
    std::vector<std::vector<std::size_t>> held(pairs.size());
    for (std::size_t r = first; r < recs.recs.size(); ++r) {
        auto it = std::find(pairs.begin(), pairs.end(), std::make_pair(recs.recs[r].jar, recs.recs[r].model));
        if (it != pairs.end()) held[static_cast<std::size_t>(it - pairs.begin())].push_back(r);
    }
    auto bySize = [](const auto& a, const auto& b) { return a.size() < b.size(); };
    for (;;) {
        const auto full =
            static_cast<std::size_t>(std::max_element(held.begin(), held.end(), bySize) - held.begin());
        const auto empty =
            static_cast<std::size_t>(std::min_element(held.begin(), held.end(), bySize) - held.begin());
        // With a gap of one, a move would only swap the two counts, and the loop could go on
        // forever. With a larger gap each move evens them out: 5 and 2 become 4 and 3.
        if (held[full].size() <= held[empty].size() + 1) return;
        bool moved = false;
        for (std::size_t k = held[full].size(); k-- > 0 && !moved;) {
            CandiesRecords::Rec rec = recs.recs[held[full][k]];
            rec.jar = pairs[empty].first;
            rec.model = pairs[empty].second;
            if (recs.Contains(rec)) continue;
            // Written back in place: the record keeps its position, colour and candies, and only
            // its jar and lid change.
            recs.recs[held[full][k]] = rec;
            held[empty].push_back(held[full][k]);
            held[full].erase(held[full].begin() + static_cast<std::ptrdiff_t>(k));
            moved = true;
        }
        if (!moved) return;  // every move would repeat a record: leave the rest as drawn
    }
}

int LevelBuilder::Remaining() {
    const auto& g = LevelSet::Generation();
    // Positions can run out before records do: were the limit 600, then 700 records at offset 500
    // would leave 100 usable, and a cursor at 40 gives 60 remaining.
    const int total = std::min(static_cast<int>(g._LastLevelGenerationRecs.recs.size()),
                               LevelSet::MAX_CANDIES_COUNT - g._LastLevelGenerationOffset);
    return std::max(0, total - g._LastLevelGenerationIndex);
}

bool LevelBuilder::BuildNext(LevelSet& set) {
    if (Remaining() <= 0) return false;
    auto& g = LevelSet::Generation();
    const auto index = static_cast<std::size_t>(g._LastLevelGenerationIndex);
    const auto position = static_cast<std::size_t>(g._LastLevelGenerationOffset) + index;
    // Grows the list just far enough for this position; if the offset lies beyond the current end,
    // the gap is filled with default levels.
    if (set.levels.size() <= position) set.levels.resize(position + 1);
    set.levels[position] = BuildLevel(g._LastLevelGenerationRecs.recs[index], set);
    ++g._LastLevelGenerationIndex;
    return true;
}

}  // namespace game
