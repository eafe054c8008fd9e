// Every shipped puzzle played through the real challenge scene and physics: its stored
// solution must win, its stored wrong play must lose.
#include "game/modes/ChallengeLevel.h"
#include "tests/support/ChallengeTest.h"

namespace {

using Outcome = test::ChallengeTest::Outcome;

// Words an outcome for failure messages; a play that ran out without an end reads as unfinished.
const char* Name(Outcome o) {
    return o == Outcome::Won ? "won" : o == Outcome::Lost ? "lost" : "unfinished";
}

// The parameter is a position in the list of shipped puzzles.
class ChallengePuzzlesTest : public test::ChallengeTest, public ::testing::WithParamInterface<int> {};

TEST_P(ChallengePuzzlesTest, SolutionWins) {
    const int i = GetParam();
    // The range of positions is fixed below while the list may be shorter, so surplus positions
    // are skipped instead of failing.
    if (i >= static_cast<int>(puzzles().size())) GTEST_SKIP() << "no puzzle " << i;
    const Outcome o = Play(i, puzzles()[i].solution);
    EXPECT_EQ(o, Outcome::Won) << puzzles()[i].file << ": " << Name(o) << ", "
                               << game::GameChallengeLevel::Instance()->candiesActual() << " of "
                               << game::GameChallengeLevel::Instance()->CandiesRequired() << " candies";
}

TEST_P(ChallengePuzzlesTest, WrongPlayLoses) {
    const int i = GetParam();
    // The size check must come first, as it guards the access to the puzzle.
    if (i >= static_cast<int>(puzzles().size()) || puzzles()[i].wrong.empty())
        GTEST_SKIP() << "no wrong play";
    const Outcome o = Play(i, puzzles()[i].wrong);
    EXPECT_EQ(o, Outcome::Lost) << puzzles()[i].file << ": " << Name(o);
}

// Covers positions 0 to 29, since the upper bound is excluded. A thirty-first puzzle would need a
// higher bound to be played here.
INSTANTIATE_TEST_SUITE_P(Shipped, ChallengePuzzlesTest, ::testing::Range(0, 30));

}  // namespace
