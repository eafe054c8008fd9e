/*
 * Runs a table of situations through AutoPlayer::WorthAnotherBurst and checks the yes or no it
 * returns, with no scene needed.
 */
#include <gtest/gtest.h>

#include "game/tools/AutoPlayer.h"

namespace {

using game::AutoPlayer;

TEST(AutoPlayerTest, AnotherBurstOnlyWhileItRatherHelpsThanCosts) {
    struct Case {
        const char* what;
        int have;
        float needed, spare, neededLast;
        int minBurst, maxBurst;
        bool worth;
    };
    // With bursts of 1 to 9 the average is 5, so 49 + 5 ends 4 over a need of 50. That overshoot
    // is refused in one row and accepted once spare is 10 or neededLast is 0.
    const Case cases[] = {
        {"full", 50, 50, 0, 80, 1, 9, false},
        {"far from the need", 0, 50, 0, 80, 1, 9, true},
        {"one short: a burst goes over by four on average", 49, 50, 0, 80, 1, 9, false},
        {"one short, the bottle has room to spare", 49, 50, 10, 80, 1, 9, true},
        {"one short, no last kind to lose", 49, 50, 0, 0, 1, 9, true},
        {"a fixed burst lands exactly", 47, 50, 0, 80, 3, 3, true},
        {"two short, a fixed burst of three goes one over", 48, 50, 0, 80, 3, 3, true},
        {"two short, a fixed burst of nine goes seven over a small last kind", 48, 50, 0, 20, 9, 9, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            AutoPlayer::WorthAnotherBurst(c.have, c.needed, c.spare, c.neededLast, c.minBurst, c.maxBurst),
            c.worth)
            << c.what;
}

}  // namespace
