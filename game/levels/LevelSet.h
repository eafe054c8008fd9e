#pragma once
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "game/levels/CandiesRecords.h"
#include "game/levels/ItemType.h"
#include "game/levels/Level.h"

namespace engine {
class Template;
class Texture;
}  // namespace engine

namespace game {

/// An item's icon; empty when none was made.
using Picture = std::shared_ptr<engine::Texture>;

/// The level list with the catalogue of every unlockable item. Item i of a kind has its model
/// at position i of the kind's list and its icon at position i of the kind's icon list.
/// The templates are owned by the content library; this set only points at them.
struct LevelSet {
    static constexpr int BASE_CANDIES_COUNT = 324;
    static constexpr int MAX_CANDIES_COUNT = 600;

    std::vector<const engine::Template*> caps;
    std::vector<const engine::Template*> jars;
    std::vector<const engine::Template*> candies;
    std::vector<const engine::Template*> podiums;
    std::vector<const engine::Template*> backgrounds;
    /// Lid colours; Level::color indexes it.
    std::vector<engine::Color> colors;
    std::vector<Picture> icons;
    std::vector<Picture> iconsBackgrounds;
    std::vector<Picture> iconsPodiums;
    std::vector<Picture> iconsJars;
    std::vector<Picture> iconsCandies;
    /// One slice of each background's icon side by side (ItemIcons::SlicesFileName); empty
    /// when the build made none.
    Picture iconBackgroundSlices;
    /// The ordered level list; a level's position is its level index.
    std::vector<Level> levels;

    /// The icon of an item; empty for an unknown kind or an index outside the icon list.
    Picture GetIconFor(ItemType itemType, int index) const;
    /// Number of items of a kind, counted on the model lists; 0 for an unknown kind.
    int GetItemsCount(ItemType itemType) const;
    /// Position of the candy model in `candies`, or -1.
    int IndexOfCandy(const engine::Template* candy) const;

    // Authoring: generation of candidate records (see LevelSetGeneration.cpp).

    /// State of the last generation run, held by the engine.
    struct GenerationState {
        CandiesRecords _LastLevelGenerationRecs;
        /// The next record to turn into a level.
        int _LastLevelGenerationIndex = 0;
        /// Level-list position of the first record's level.
        int _LastLevelGenerationOffset = 0;
    };
    static GenerationState& Generation();

    /// Base walk, base fill to 600 records, then the 276 records of the other band.
    void GenerateAllLevels() const;
    /// The base walk alone; logs its count and drops the records.
    void GenerateBaseLevels() const;
    /// The other band alone, for the positions from 324 on.
    void GenerateOtherLevels() const;
    /// Fixed opening records, a full jar x lid x colour grid, a random fill to 600.
    void GenerateAllV2() const;
    /// Hands `recs` to the level-building step, starting at level position `offset`.
    static void StartGeneration(CandiesRecords recs, int offset);

    /// Scales the shares so they add up to 1.
    static void NormalizeEntities(std::vector<Level::LevelEntity>& entities);
    /// Adds 0.15 to every share below 0.15 (no renormalising).
    static void ClampEntities(std::vector<Level::LevelEntity>& entities);
    /// True when some value occurs twice.
    static bool CheckHasSameElements(const std::vector<int>& arr);
    /// A random integer in 0..count-1 other than `except`; the range must leave a choice.
    static int GetCandyPrefab(int except, int count);
    /// A random integer in 0..count-1 not in `except`, appended to it; one must be left.
    static int GetCandyPrefab(std::vector<int>& except, int count);

private:
    CandiesRecords BaseWalk() const;
    void AddOtherBand(CandiesRecords& recs) const;
};

}  // namespace game
