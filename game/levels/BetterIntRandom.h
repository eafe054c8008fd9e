#pragma once
#include <vector>

#include "game/levels/BetterRandom.h"

namespace game {

/// The picker over integers.
class BetterIntRandom : public BetterRandom<int> {
public:
    BetterIntRandom() = default;
    /// The given values, each with count 0.
    explicit BetterIntRandom(const std::vector<int>& objects) : BetterRandom<int>(objects) {}
    /// The values min .. max - 1 (empty when min >= max).
    BetterIntRandom(int min, int max) {
        for (int i = min; i < max; ++i) AddValue(i);
    }
};

}  // namespace game
