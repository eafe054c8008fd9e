// The bot's frame-time percentiles in fixed memory stay within half a bucket of the exact ones.
#include <gtest/gtest.h>

#include "game/tools/DurationSpread.h"

namespace {

TEST(DurationSpreadTest, PercentilesMatchTheExactOnesWithinHalfAPercent) {
    game::DurationSpread spread;
    EXPECT_EQ(spread.Percentile(0.5), 0);
    // 1..1000 ms once each: the exact p50, p95 and p99 are 500, 950 and 990.
    for (int ms = 1000; ms >= 1; --ms) spread.Add(ms);
    spread.Add(-1);  // not a duration: ignored
    EXPECT_EQ(spread.count(), 1000u);
    EXPECT_NEAR(spread.Percentile(0.50), 500, 500 * 0.005);
    EXPECT_NEAR(spread.Percentile(0.95), 950, 950 * 0.005);
    EXPECT_NEAR(spread.Percentile(0.99), 990, 990 * 0.005);
    EXPECT_LE(spread.Percentile(1.0), 1000);
    EXPECT_EQ(spread.max(), 1000);
}

}  // namespace
