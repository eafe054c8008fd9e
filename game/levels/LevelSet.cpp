/*
 * Serves the item catalogue by kind, plans generation runs and provides the share and random-pick
 * helpers that level building uses. A run is a list of records of jar, lid, colour and candies,
 * handed to StartGeneration with the position its first level takes. No level is built here:
 * LevelBuilder consumes the records from the shared generation state. The base band draws on the
 * items a new player owns and the other band leaves those out, while GenerateAllV2 ignores that
 * split and uses the whole catalogue.
 */
#include "game/levels/LevelSet.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/levels/ItemsManager.h"

namespace game {

namespace {

int Size(const auto& list) {
    return static_cast<int>(list.size());
}

/// The default items of a kind, from a fresh copy of the default unlockables.
std::vector<int> DefaultItems(ItemType type) {
    ItemsManager::Unlockables defaults;
    ItemsManager::Unlockables::GetDefaultUnlockables(defaults);
    return defaults.GetAllItemsUnlockedByType(type);
}

}  // namespace

Picture LevelSet::GetIconFor(ItemType itemType, int index) const {
    const std::vector<Picture>* list = nullptr;
    switch (itemType) {
        case ItemType::Background:
            list = &iconsBackgrounds;
            break;
        case ItemType::Podium:
            list = &iconsPodiums;
            break;
        case ItemType::Lead:
            list = &icons;
            break;
        case ItemType::Candy:
            list = &iconsCandies;
            break;
        case ItemType::Jar:
            list = &iconsJars;
            break;
    }
    // A kind without a case leaves `list` null and gets no picture, just like an index out of
    // range.
    if (!list || index < 0 || index >= Size(*list)) return nullptr;
    return (*list)[static_cast<std::size_t>(index)];
}

int LevelSet::GetItemsCount(ItemType itemType) const {
    switch (itemType) {
        case ItemType::Background:
            return Size(backgrounds);
        case ItemType::Podium:
            return Size(podiums);
        case ItemType::Lead:
            return Size(caps);
        case ItemType::Candy:
            return Size(candies);
        case ItemType::Jar:
            return Size(jars);
    }
    return 0;
}

int LevelSet::IndexOfCandy(const engine::Template* candy) const {
    auto it = std::find(candies.begin(), candies.end(), candy);
    return it == candies.end() ? -1 : static_cast<int>(it - candies.begin());
}

// The state belongs to the current engine and not to a set, so const methods can start a run, and
// sets under one engine share the same run.
LevelSet::GenerationState& LevelSet::Generation() {
    return engine::Engine::Current().Get<GenerationState>();
}

void LevelSet::StartGeneration(CandiesRecords recs, int offset) {
    auto& g = Generation();
    g._LastLevelGenerationRecs = std::move(recs);
    g._LastLevelGenerationIndex = 0;
    g._LastLevelGenerationOffset = offset;
}

CandiesRecords LevelSet::BaseWalk() const {
    BetterIntRandom colorsPool(0, Size(colors));
    BetterIntRandom jarsPool(DefaultItems(ItemType::Jar));
    BetterIntRandom modelsPool(DefaultItems(ItemType::Lead));
    BetterIntRandom candiesPool(DefaultItems(ItemType::Candy));
    CandiesRecords recs;
    constexpr int threshold = 3;
    int elapsed = 0;
    // Copies: the walk draws from the candy pool while it walks it.
    const std::vector<int> jarsList = jarsPool.values, modelsList = modelsPool.values,
                           candyList = candiesPool.values;
    for (int jar : jarsList)
        for (int lid : modelsList)
            for (int c : candyList) {
                // One combination in four becomes a record, as each record skips the next three.
                // The count carries over from lid to lid and jar to jar: with three candies, the
                // first record falls on the first candy of the first lid and the second on the
                // second candy of the next lid.
                if (elapsed > 0) {
                    --elapsed;
                    continue;
                }
                std::vector<int> list{c, candiesPool.NextExcept({c})};
                recs.AddRecord(jar, lid, colorsPool.Next(), list);
                elapsed = threshold;
            }
    engine::Log::Info("Added {0} base items!", Size(recs.recs));
    return recs;
}

void LevelSet::AddOtherBand(CandiesRecords& recs) const {
    BetterIntRandom jarsPool(0, Size(jars));
    // Excluding the default items keeps this band to jars, lids and candies a new player does not
    // own; colours are not restricted.
    jarsPool.Exclude(DefaultItems(ItemType::Jar));
    BetterIntRandom modelsPool(0, Size(caps));
    modelsPool.Exclude(DefaultItems(ItemType::Lead));
    BetterIntRandom colorsPool(0, Size(colors));
    BetterIntRandom candiesPool(0, Size(candies));
    candiesPool.Exclude(DefaultItems(ItemType::Candy));
    for (int i = 0; i < MAX_CANDIES_COUNT - BASE_CANDIES_COUNT; ++i) {
        int n = engine::Random::Range(2, 4);
        recs.AddRecord(jarsPool, modelsPool, colorsPool, n, candiesPool);
    }
}

void LevelSet::GenerateAllLevels() const {
    CandiesRecords recs = BaseWalk();
    BetterIntRandom colorsPool(0, Size(colors));
    BetterIntRandom jarsPool(DefaultItems(ItemType::Jar));
    BetterIntRandom modelsPool(DefaultItems(ItemType::Lead));
    BetterIntRandom candiesPool(DefaultItems(ItemType::Candy));
    // The top-up goes by list size, not by number of draws, so the base part reaches
    // MAX_CANDIES_COUNT records before the other band is appended. SpliceBands depends on that
    // boundary.
    while (Size(recs.recs) < MAX_CANDIES_COUNT)
        recs.AddRecord(jarsPool, modelsPool, colorsPool, 3, candiesPool);
    AddOtherBand(recs);
    StartGeneration(std::move(recs), 0);
}

void LevelSet::GenerateBaseLevels() const {
    BaseWalk();
}

void LevelSet::GenerateOtherLevels() const {
    CandiesRecords recs;
    AddOtherBand(recs);
    // The offset places these levels behind the base band, so building them leaves positions below
    // BASE_CANDIES_COUNT with the levels they hold.
    StartGeneration(std::move(recs), BASE_CANDIES_COUNT);
}

void LevelSet::GenerateAllV2() const {
    CandiesRecords recs;
    recs.AddRecord(0, 0, 0, {0});
    recs.AddRecord(1, 1, 1, {1, 2});
    recs.AddRecord(0, 2, 2, {0, 3});
    recs.AddRecord(1, 0, 3, {0, 1});
    recs.AddRecord(0, 2, 4, {2, 3});
    BetterIntRandom jarsPool(0, Size(jars));
    BetterIntRandom modelsPool(0, Size(caps));
    BetterIntRandom colorsPool(0, Size(colors));
    BetterIntRandom candiesPool(0, Size(candies));
    // Goes through each jar, lid and colour combination once: 2 jars, 3 lids and 5 colours make
    // 30. A grid beyond MAX_CANDIES_COUNT is not cut here; LevelBuilder::Remaining limits what
    // gets built.
    for (int jar = 0; jar < Size(jars); ++jar)
        for (int lid = 0; lid < Size(caps); ++lid)
            for (int color = 0; color < Size(colors); ++color)
                recs.AddRecord(jar, lid, color, candiesPool.Next(3, false));
    engine::Log::Info("Added {0} base items!", Size(recs.recs));
    const int before = Size(recs.recs);
    if (before < MAX_CANDIES_COUNT) {
        while (Size(recs.recs) < MAX_CANDIES_COUNT)
            recs.AddRecord(jarsPool, modelsPool, colorsPool, 3, candiesPool);
        engine::Log::Info("Added {0} extra items!", MAX_CANDIES_COUNT - before);
    }
    StartGeneration(std::move(recs), 0);
}

void LevelSet::NormalizeEntities(std::vector<Level::LevelEntity>& entities) {
    float sum = 0;
    for (auto& e : entities) sum += e.count;
    // The sum must not be zero. Counts of 0.5 and 1.5 sum to 2, are scaled by 0.5 and become 0.25
    // and 0.75.
    const float scale = 1.0f / sum;
    for (auto& e : entities) e.count *= scale;
}

void LevelSet::ClampEntities(std::vector<Level::LevelEntity>& entities) {
    // Adds 0.15 instead of raising to 0.15, so 0.05 becomes 0.20 and 0.14 becomes 0.29, while 0.15
    // itself stays.
    for (auto& e : entities)
        if (e.count < 0.15f) e.count += 0.15f;
}

bool LevelSet::CheckHasSameElements(const std::vector<int>& arr) {
    for (std::size_t i = 0; i < arr.size(); ++i)
        for (std::size_t j = i + 1; j < arr.size(); ++j)
            if (arr[i] == arr[j]) return true;
    return false;
}

int LevelSet::GetCandyPrefab(int except, int count) {
    // Without another value in the range the loop below would never end. With `except` 1 and
    // `count` 2, only 0 can come out.
    assert((count >= 2 || except < 0 || except >= count) &&
           "GetCandyPrefab: the range must hold a value other than `except`");
    int v = engine::Random::Range(0, count);
    while (v == except) v = engine::Random::Range(0, count);
    return v;
}

int LevelSet::GetCandyPrefab(std::vector<int>& except, int count) {
#ifndef NDEBUG
    bool free = false;
    for (int i = 0; i < count && !free; ++i)
        free = std::find(except.begin(), except.end(), i) == except.end();
    assert(free && "GetCandyPrefab: the range must hold a value not in `except`");
#endif
    int v = engine::Random::Range(0, count);
    while (std::find(except.begin(), except.end(), v) != except.end()) v = engine::Random::Range(0, count);
    // Recording the value makes repeated calls on one list give distinct results: from an empty
    // list with `count` 3, three calls use up 0, 1 and 2, and a fourth has nothing left to draw.
    except.push_back(v);
    return v;
}

}  // namespace game
