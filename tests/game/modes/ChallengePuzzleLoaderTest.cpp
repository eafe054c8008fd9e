/*
 * Feeds puzzle descriptions to the challenge puzzle parser and checks what it accepts, which
 * defaults it fills in and how it words a refusal. The tests start from one valid puzzle, change a
 * single thing where they can, and send the result through a helper that turns it back into text
 * and returns the parser's message. A small made-up catalogue fixes the jar sizes and the number
 * of candies, so the expected counts do not depend on the game's real content.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "game/content/Catalogue.h"
#include "game/modes/ChallengePuzzleLoader.h"

namespace {

using json = nlohmann::ordered_json;

// A jar needs a sixth of its total, rounded: 210 / 6 is 35 exactly, while 197 / 6 is 32.8 and
// becomes 33. The second jar exists for that rounding. With four candies, ids 0 to 3 are valid and
// 4 is the first unknown one.
game::Catalogue SmallCatalogue() {
    game::Catalogue c;
    c.jars.resize(2);
    c.jars[0].candiesTotal = 210;
    c.jars[1].candiesTotal = 197;
    c.candies.resize(4);
    return c;
}

// A sorting puzzle in which each entity has its own jar. It leaves out optional values on purpose,
// such as the width of the second spawner and the pin's speed, so the default test can see them
// filled in. Each broken case edits a fresh copy, so this text must stay valid.
json Good() {
    return json::parse(R"({
      "title": "Good",
      "jars": [{"model": 0, "position": [-1.7, 0]}, {"model": 0, "position": [1.7, 0]}],
      "entities": [{"candy": 0, "count": 1.0, "jar": 0}, {"candy": 1, "count": 1.0, "jar": 1}],
      "spawners": [{"entity": 0, "position": [-1.7, 6], "width": 2}, {"entity": 1, "position": [1.7, 6]}],
      "walls": [{"from": [-3, 5], "to": [-3, 9]}],
      "pins": [{"position": [-1.7, 5.6], "length": 2.6, "angle": 180, "minSlide": 0, "maxSlide": 2.9}],
      "solution": [{"pin": 0, "at": 1, "by": 3.3, "seconds": 0.6}]
    })");
}

// Returns the empty string when the puzzle is accepted and the parser's message when it is
// refused, so one comparison covers both. The puzzle is copied out in either case.
std::string Load(const json& j, game::ChallengePuzzle* out = nullptr) {
    game::ChallengePuzzle p;
    std::string error;
    const bool ok = game::ChallengePuzzleLoader::Parse(j.dump(), "07-test.json", SmallCatalogue(), p, error);
    if (out) *out = p;
    return ok ? "" : error;
}

TEST(ChallengePuzzleLoaderTest, AGoodPuzzleLoadsWithItsDefaults) {
    game::ChallengePuzzle p;
    ASSERT_EQ(Load(Good(), &p), "");
    EXPECT_TRUE(p.isSorting());
    EXPECT_EQ(p.entities[1].jar, 1);
    EXPECT_FLOAT_EQ(p.spawners[1].ratio, 1.0f);
    EXPECT_FLOAT_EQ(p.spawners[1].width, 1.0f);
    EXPECT_FLOAT_EQ(p.pins[0].speed, 1.0f);
    EXPECT_FLOAT_EQ(p.walls[0].thickness, 0.25f);
    // A wrong play is optional, unlike the solution, which is refused when it is empty.
    EXPECT_TRUE(p.wrong.empty());
}

// Each broken file is refused with a message naming the file and the field.
TEST(ChallengePuzzleLoaderTest, BrokenPuzzlesNameTheFileAndTheField) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*edit)(json&);
        // Matched as part of the message. The closing quote matters: 'pins' alone must not be
        // satisfied by a complaint about 'pins[0].length2'.
        const char* field;
    };
    const Case cases[] = {
        {"unknown field", [](json& j) { j["colour"] = 1; }, "field 'colour'"},
        {"unknown pin field", [](json& j) { j["pins"][0]["length2"] = 1; }, "field 'pins[0].length2'"},
        {"pin without a range", [](json& j) { j["pins"][0].erase("maxSlide"); },
         "field 'pins[0].maxSlide': is missing"},
        {"crossed range", [](json& j) { j["pins"][0]["maxSlide"] = -1; }, "field 'pins[0].maxSlide'"},
        {"range without the rest", [](json& j) { j["pins"][0]["minSlide"] = 0.5; },
         "field 'pins[0].minSlide'"},
        {"no pins", [](json& j) { j["pins"] = json::array(); }, "field 'pins'"},
        {"entity bound to a missing jar", [](json& j) { j["entities"][1]["jar"] = 2; },
         "field 'entities[1].jar'"},
        {"jar nobody fills",
         [](json& j) {
             // The JSON library reads a braced list of pairs that start with a string as an
             // object, while the two bare numbers become an array. The new jar is valid in itself,
             // and is refused because no entity names it.
             j["jars"].push_back({{"model", 0}, {"position", {5, 0}}});
         },
         "field 'jars[2]'"},
        {"unknown jar model", [](json& j) { j["jars"][0]["model"] = 9; }, "field 'jars[0].model'"},
        {"unknown candy", [](json& j) { j["entities"][0]["candy"] = 4; }, "field 'entities[0].candy'"},
        {"share above 1", [](json& j) { j["entities"][0]["count"] = 1.5; }, "field 'entities[0].count'"},
        {"spawner of a missing entity", [](json& j) { j["spawners"][0]["entity"] = 5; },
         "field 'spawners[0].entity'"},
        {"entity nobody spawns", [](json& j) { j["spawners"][1]["entity"] = 0; }, "field 'entities[1]'"},
        {"too few candies for a jar", [](json& j) { j["spawners"][0]["ratio"] = 0.5; }, "field 'jars[0]'"},
        {"drag of a missing pin", [](json& j) { j["solution"][0]["pin"] = 1; }, "field 'solution[0].pin'"},
        {"no solution", [](json& j) { j["solution"] = json::array(); }, "field 'solution'"},
        {"drags out of order",
         [](json& j) {
             // This drag starts at 0.5 and the one before it at 1, so the list is no longer in
             // time order.
             j["solution"].push_back({{"pin", 0}, {"at", 0.5}, {"by", 1}, {"seconds", 0.5}});
         },
         "field 'solution[1].at'"},
        {"wall of one point", [](json& j) { j["walls"][0]["to"] = j["walls"][0]["from"]; },
         "field 'walls[0].to'"},
        {"point off the board",
         [](json& j) {
             // Two numbers in braces become a JSON array here. The message points at element 1
             // because the first coordinate is still fine.
             j["jars"][0]["position"] = {0, 1e5};
         },
         "field 'jars[0].position[1]'"},
        {"text for a number", [](json& j) { j["pins"][0]["length"] = "long"; }, "field 'pins[0].length'"},
    };
    for (const Case& c : cases) {
        // Each case gets its own copy, so a refusal can come from that one edit alone.
        json j = Good();
        c.edit(j);
        const std::string error = Load(j);
        EXPECT_NE(error.find("07-test.json: "), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    game::ChallengePuzzle p;
    // The text breaks off after the colon. The parser must report this through its result and
    // message, with the file name, instead of letting the JSON library's exception out.
    EXPECT_FALSE(
        game::ChallengePuzzleLoader::Parse("{\"title\": ", "08-cut.json", SmallCatalogue(), p, error));
    EXPECT_NE(error.find("08-cut.json: not valid JSON"), std::string::npos) << error;
}

// An order level's shares can round below the jar's target; such a level could never end.
TEST(ChallengePuzzleLoaderTest, SharesThatRoundBelowTheTargetAreRefused) {
    // Both entities now go into one jar, which makes the order of the candies matter instead of
    // the jar they land in.
    json j = Good();
    j["jars"] = json::array({{{"model", 1}, {"position", {0, 0}}}});
    j["entities"] =
        json::array({{{"candy", 0}, {"count", 0.5}, {"jar", 0}}, {{"candy", 1}, {"count", 0.5}, {"jar", 0}}});
    // 197 / 6 = 32.8 rounds to 33; each half 16.4 rounds to 16.
    EXPECT_NE(Load(j).find("32 candies are made but the jars need 33"), std::string::npos) << Load(j);
    j["jars"][0]["model"] = 0;  // 210: halves of 17.5 round to 18
    // Two halves of 18 make 36 candies for a jar that needs 35, so a small surplus is accepted
    // while a shortage is not.
    EXPECT_EQ(Load(j), "");
    // Both steps of the order would now use the same candy, so the second is refused.
    j["entities"][1]["candy"] = 0;
    EXPECT_NE(Load(j).find("field 'entities[1].candy'"), std::string::npos) << Load(j);
}

}  // namespace
