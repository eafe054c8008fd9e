// Every shipped puzzle played through the real challenge scene and physics: its stored
// solution must win, its stored wrong play must lose.
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "game/content/Catalogue.h"
#include "game/content/ContentLoader.h"
#include "game/content/ContentPaths.h"
#include "game/modes/ChallengeLevel.h"
#include "game/modes/ChallengePuzzleLoader.h"
#include "tests/support/ChallengeTest.h"

namespace {

using Outcome = test::ChallengeTest::Outcome;

// Words an outcome for failure messages; a play that ran out without an end reads as unfinished.
const char* Name(Outcome o) {
    return o == Outcome::Won ? "won" : o == Outcome::Lost ? "lost" : "unfinished";
}

/// A shipped puzzle: its place in challenge order and a test name from its file.
struct Shipped {
    int index;
    std::string name;
    std::string file;
};

/// The puzzles in content/challenges, read as the game reads them; none when they do not
/// load (the content tests say why), which gtest reports as a suite with no cases.
std::vector<Shipped> ShippedPuzzles(bool withWrongPlay) {
    const std::string dir = game::ContentPaths::DefaultContentDir();
    game::Catalogue catalogue;
    std::vector<game::ChallengePuzzle> puzzles;
    std::string error;
    if (!game::ContentLoader::LoadCatalogue(game::ContentPaths::CatalogueFile(dir), catalogue, error) ||
        !game::ChallengePuzzleLoader::LoadDir(game::ContentPaths::ChallengesDir(dir), catalogue, puzzles,
                                              error))
        return {};
    std::vector<Shipped> out;
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
        if (withWrongPlay && puzzles[i].wrong.empty()) continue;
        std::string name = std::filesystem::path(puzzles[i].file).stem().string();
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        out.push_back({static_cast<int>(i), name, puzzles[i].file});
    }
    return out;
}

std::string NameOf(const ::testing::TestParamInfo<Shipped>& info) {
    return info.param.name;
}

class ShippedSolutionTest : public test::ChallengeTest, public ::testing::WithParamInterface<Shipped> {};
class ShippedWrongPlayTest : public test::ChallengeTest, public ::testing::WithParamInterface<Shipped> {};

TEST_P(ShippedSolutionTest, Wins) {
    const int i = GetParam().index;
    ASSERT_LT(i, static_cast<int>(puzzles().size()));
    ASSERT_EQ(puzzles()[i].file, GetParam().file);
    const Outcome o = Play(i, puzzles()[i].solution);
    EXPECT_EQ(o, Outcome::Won) << puzzles()[i].file << ": " << Name(o) << ", "
                               << game::GameChallengeLevel::Instance()->candiesActual() << " of "
                               << game::GameChallengeLevel::Instance()->CandiesRequired() << " candies";
}

TEST_P(ShippedWrongPlayTest, Loses) {
    const int i = GetParam().index;
    ASSERT_LT(i, static_cast<int>(puzzles().size()));
    ASSERT_EQ(puzzles()[i].file, GetParam().file);
    const Outcome o = Play(i, puzzles()[i].wrong);
    EXPECT_EQ(o, Outcome::Lost) << puzzles()[i].file << ": " << Name(o);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedSolutionTest, ::testing::ValuesIn(ShippedPuzzles(false)), NameOf);
INSTANTIATE_TEST_SUITE_P(Shipped, ShippedWrongPlayTest, ::testing::ValuesIn(ShippedPuzzles(true)), NameOf);

}  // namespace
