#pragma once
#include <vector>

#include "game/levels/CandiesRecords.h"
#include "game/levels/Level.h"

namespace game {

struct LevelSet;

/// The level-building step: turns the records of the last generation run into levels.
class LevelBuilder {
public:
    /// Share of mixable levels whose leading layer mixes in a second kind.
    static constexpr float MIX_CHANCE = 0.25f;

    /// A playable level for `rec`: one entity per distinct candy with a random share (clamped,
    /// then normalised), a layer script of one to four layers, sometimes a mixed leading layer.
    static Level BuildLevel(const CandiesRecords::Rec& rec, const LevelSet& set);
    /// A full run of GenerateAllLevels holds 600 base records then the other band: keep the first
    /// BASE_CANDIES_COUNT base records followed by the other band, one record per level position.
    static CandiesRecords SpliceBands(const CandiesRecords& recs);
    /// The other band's records (from `first` on) moved between the pairs of a jar and a lid that
    /// a new player owns neither of, until every such pair holds as many records as the next
    /// (within one): whichever jar and lid a player's unlocks bring together, levels show them.
    /// Moves the last record of the fullest pair to the emptiest, never onto an equal record.
    static void SpreadPairs(CandiesRecords& recs, std::size_t first, const LevelSet& set);
    /// Builds the run's next record into `set.levels` at offset + index and advances the cursor;
    /// false once the records or the MAX_CANDIES_COUNT positions run out.
    static bool BuildNext(LevelSet& set);
    /// Records of the run still to build within the list's positions.
    static int Remaining();
};

}  // namespace game
