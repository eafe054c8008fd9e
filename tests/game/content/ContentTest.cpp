/*
 * Checks the game's real content folder and the loader that reads it. The fixture loads the whole
 * folder into the shared ContentLibrary before each test, and the tests then look at the
 * catalogue, the level set and the templates built from them. The error tests take valid text,
 * damage one spot with Replace and compare the loader's message, which has to lead a content
 * editor to the file, the item and the field. Those parses write to local results, so the loaded
 * library stays as it was.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/content/ContentLibrary.h"
#include "game/content/ContentLoader.h"
#include "game/content/ContentPaths.h"
#include "game/gameplay/Candy.h"
#include "game/gameplay/JarDefinition.h"
#include "game/gameplay/MeshColor.h"
#include "game/levels/ItemsManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace {

using ::testing::HasSubstr;

// The environment variable wins over the path compiled in, so the same binary can test a source
// tree that lies elsewhere.
std::string SourceContent() {
    if (const char* s = std::getenv("CONFETTO_SOURCE")) return std::string(s) + "/content";
    return std::string(CONFETTO_SOURCE_DIR) + "/content";
}

// An unreadable file fails the test but does not stop it: the caller goes on with an empty string.
std::string Read(const std::string& path) {
    auto text = engine::Files::ReadText(path);
    EXPECT_TRUE(text.has_value()) << path;
    return text.value_or("");
}

/// `text` with the first `from` replaced by `to`.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    // A pattern that is no longer in the content has to fail here. Otherwise the text would go to
    // the parser undamaged and the cause would be hard to see.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

class ContentTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = SourceContent();
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so the tests may index into
        // the library without checking that it loaded.
        ASSERT_TRUE(library().Load(dir, error)) << error;
    }
    game::ContentLibrary& library() { return game::ContentLibrary::Get(); }
    // Parses a level list that must be refused and returns the message. Jar, lid and candy indices
    // are checked against the loaded content, so the limits in the expected messages follow the
    // shipped counts.
    std::string LevelsError(const std::string& text) {
        std::vector<game::Level> out;
        std::string error;
        EXPECT_FALSE(game::ContentLoader::ParseLevels(text, "levels.json", library().catalogue(),
                                                      library().levelSet().candies, out, error));
        return error;
    }
    // The counterpart of LevelsError for the catalogue. It needs nothing from the library, as a
    // catalogue is checked on its own.
    std::string CatalogueError(const std::string& text) {
        game::Catalogue out;
        std::string error;
        EXPECT_FALSE(game::ContentLoader::ParseCatalogue(text, "catalogue.json", out, error));
        return error;
    }
    std::string dir;
};

TEST_F(ContentTest, ShippedContentHasTheCatalogueAndTheLevels) {
    const auto& c = library().catalogue();
    EXPECT_EQ(c.jars.size(), 9u);
    EXPECT_EQ(c.lids.size(), 9u);
    EXPECT_GE(c.candies.size(), 12u);
    EXPECT_EQ(c.podiums.size(), 9u);
    EXPECT_EQ(c.backgrounds.size(), 11u);
    EXPECT_GE(c.lidColors.size(), 8u);
    for (const auto& jar : c.jars) {
        SCOPED_TRACE(jar.title);
        EXPECT_GE(jar.profile.size(), 12u);
        EXPECT_LE(jar.profile.size(), 30u);
        // The last profile point is taken as the top of the jar, so its height stands for the
        // height of the whole outline.
        EXPECT_GE(jar.profile.back().height, 2.5f);
        EXPECT_LE(jar.profile.back().height, 3.5f);
        float widest = 0;
        // The widest point may lie anywhere along the outline, so all points are searched.
        for (auto& p : jar.profile) widest = std::max(widest, p.radius);
        EXPECT_GE(widest, 0.8f);
        EXPECT_LE(widest, 1.2f);
        EXPECT_GT(jar.candiesTotal, 100);
    }
    for (const auto& kind : c.candies) {
        EXPECT_GE(kind.size, 0.28f) << kind.title;
        EXPECT_LE(kind.size, 0.36f) << kind.title;
    }

    const auto& levels = library().levelSet().levels;
    ASSERT_EQ(levels.size(), 600u);
    // The opening levels: one kind first (level 0), then two, all with the starting items.
    EXPECT_EQ(levels[0].entities.size(), 1u);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(levels[static_cast<std::size_t>(i)].entities.size(), 2u);
    game::ItemsManager::Unlockables defaults;
    game::ItemsManager::Unlockables::GetDefaultUnlockables(defaults);
    for (int i = 0; i < 4; ++i) {
        const auto& level = levels[static_cast<std::size_t>(i)];
        // A new player owns only the default items. An opening level that used another jar, lid or
        // candy would show something not unlocked yet.
        EXPECT_TRUE(defaults.GetItemUnlocked(game::ItemType::Jar, level.jar, false));
        EXPECT_TRUE(defaults.GetItemUnlocked(game::ItemType::Lead, level.lead, false));
        EXPECT_TRUE(
            defaults.GetItemsUnlocked(game::ItemType::Candy, level.GetCandiesIndices(library().levelSet())));
    }
}

TEST_F(ContentTest, EveryJarAndLidAPlayerCanOwnTogetherHasLevels) {
    // From position 324 on, levels use only jars and lids a new player does not own: each such
    // pair, whichever the unlocks bring together first, has levels to choose from.
    game::ItemsManager::Unlockables defaults;
    game::ItemsManager::Unlockables::GetDefaultUnlockables(defaults);
    const auto& set = library().levelSet();
    std::map<std::pair<int, int>, int> held;
    // Counting starts at this position and not at 0, so a pair that appears only in earlier levels
    // does not pass.
    for (std::size_t i = game::LevelSet::BASE_CANDIES_COUNT; i < set.levels.size(); ++i)
        ++held[{set.levels[i].jar, set.levels[i].lead}];
    for (int jar = 0; jar < set.GetItemsCount(game::ItemType::Jar); ++jar)
        for (int lid = 0; lid < set.GetItemsCount(game::ItemType::Lead); ++lid) {
            // A pair is left out as soon as one half of it is a default item; only pairs with both
            // halves still to be unlocked need levels here.
            if (defaults.GetItemUnlocked(game::ItemType::Jar, jar, false) ||
                defaults.GetItemUnlocked(game::ItemType::Lead, lid, false))
                continue;
            // The lookup adds a zero for a pair that no level uses, so such a pair fails with a
            // count of 0 and is named in the message.
            EXPECT_GE(held[std::make_pair(jar, lid)], 4) << "jar " << jar << ", lid " << lid;
        }
}

TEST_F(ContentTest, TemplatesCarryWhatTheGameReads) {
    const auto& set = library().levelSet();
    // Templates and catalogue entries share their index, and the checks below rely on it:
    // candies[i] in the set is built from candies[i] in the catalogue.
    ASSERT_EQ(set.candies.size(), library().catalogue().candies.size());
    engine::GameObject& cherry = set.candies[0]->Prototype();
    EXPECT_EQ(cherry.tag(), "Candy");
    ASSERT_NE(cherry.GetComponent<game::Candy>(), nullptr);
    EXPECT_EQ(cherry.GetComponent<game::Candy>()->title, library().catalogue().candies[0].title);
    EXPECT_EQ(cherry.GetComponent<game::Candy>()->textColor, library().catalogue().candies[0].textColor);
    EXPECT_EQ(cherry.GetComponentInChildren<game::MeshColor>(true)->color,
              library().catalogue().candies[0].meshColor);
    EXPECT_EQ(library().KindOf(set.candies[3]), &library().catalogue().candies[3]);
    // KindOf answers for candy templates only; a jar template gives null and not the candy with
    // the same index.
    EXPECT_EQ(library().KindOf(set.jars[0]), nullptr);

    auto* jar = set.jars[2]->Prototype().GetComponentInChildren<game::JarDefinition>(true);
    ASSERT_NE(jar, nullptr);
    EXPECT_EQ(jar->candiesTotal, library().catalogue().jars[2].candiesTotal);
    EXPECT_TRUE(jar->leadSpawnTrs);
    ASSERT_NE(library().dispenser(), nullptr);
    EXPECT_EQ(library().dispenser()->Prototype().tag(), "Dispencer");
    EXPECT_EQ(set.colors.size(), library().catalogue().lidColors.size());
}

TEST_F(ContentTest, DamagedLevelListsNameTheFileTheLevelAndTheField) {
    const std::string good = Read(game::ContentPaths::LevelsFile(dir));
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    // A valid level with two kinds whose shares add up to 0.5 + 0.5 = 1. The key aditionalCandies
    // is spelt as the format has it, and the patterns below must match this text to the letter.
    const std::string level5 =
        R"({"entities":[{"count":0.5,"aditionalCandies":[],"candy":1,"extraInt":0},{"count":0.5,"aditionalCandies":[],"candy":2,"extraInt":0}],"ratios":[{"entityIndex":0,"ratio":1},{"entityIndex":1,"ratio":1}],"jar":0,"color":0,"lead":0})";
    // Puts the damaged level behind two intact ones. The messages must therefore say level 2,
    // which shows that the index counts from 0 and is not simply that of the first level.
    auto withLevel = [&](const std::string& level) {
        return R"({"levels":[)" + level5 + "," + level5 + "," + level + "]}";
    };
    // Replace changes the first match only, so the changes to count and aditionalCandies hit
    // entities[0], while candy 2 and entityIndex 1 occur once and hit the second entry. With the
    // share 0.9 the sum is 0.9 + 0.5 = 1.4; the expected text stops at "1." so that it does not
    // depend on how the digits are printed. The misspelt field also leaves lead missing, yet the
    // unknown name is what must be reported, as it points at the typing error.
    const Case cases[] = {
        {"a jar index out of range", withLevel(Replace(level5, R"("jar":0)", R"("jar":14)")),
         "levels.json: level 2: field 'jar': index 14 is out of range: there are 9 jars"},
        {"a missing field", withLevel(Replace(level5, R"(,"lead":0)", "")),
         "levels.json: level 2: field 'lead': is missing"},
        {"a misspelt field", withLevel(Replace(level5, R"("lead":0)", R"("leed":0)")),
         "levels.json: level 2: field 'leed': is not a known field"},
        {"a missing share", withLevel(Replace(level5, R"({"count":0.5,)", "{")),
         "levels.json: level 2: field 'entities[0].count': is missing"},
        {"a share that is not a number", withLevel(Replace(level5, R"("count":0.5)", R"("count":"half")")),
         "levels.json: level 2: field 'entities[0].count': expects a number"},
        {"shares not adding up", withLevel(Replace(level5, R"("count":0.5)", R"("count":0.9)")),
         "levels.json: level 2: field 'entities': shares add up to 1."},
        {"a lid colour out of range", withLevel(Replace(level5, R"("color":0)", R"("color":-1)")),
         "level 2: field 'color': index -1 is out of range"},
        {"a mixed entity out of range",
         withLevel(Replace(level5, R"("aditionalCandies":[])", R"("aditionalCandies":[2])")),
         "level 2: field 'entities[0].aditionalCandies[0]': index 2 is out of range: there are 2 entities"},
        {"a layer entity out of range",
         withLevel(Replace(level5, R"({"entityIndex":1,)", R"({"entityIndex":5,)")),
         "level 2: field 'ratios[1].entityIndex': index 5 is out of range"},
        {"an unknown candy", withLevel(Replace(level5, R"("candy":2)", R"("candy":99)")),
         "level 2: field 'entities[1].candy': index 99 is out of range"},
        {"broken JSON", good.substr(0, good.size() / 2), "levels.json: not valid JSON: "},
        {"no level list", R"({"level":[]})", "levels.json: field 'level': is not a known field"},
    };
    for (const Case& c : cases) EXPECT_THAT(LevelsError(c.text), HasSubstr(c.expected)) << c.what;
}

TEST_F(ContentTest, DamagedCataloguesNameTheFileTheItemAndTheField) {
    const std::string good = Read(game::ContentPaths::CatalogueFile(dir));
    // Items are named by index and title, so an editor can find the entry without counting.
    EXPECT_THAT(CatalogueError(Replace(good, R"("shape": "lentil")", R"("shape": "pyramid")")),
                HasSubstr("catalogue.json: candies[1] \"Lime\": field 'shape': unknown value 'pyramid'"));
    // The first match lies in the first jar. As with the levels, the unknown name is reported and
    // not the field that is now missing.
    EXPECT_THAT(CatalogueError(Replace(good, R"("candiesTotal": )", R"("candiesTotl": )")),
                HasSubstr("catalogue.json: jars[0] \"Classic\": field 'candiesTotl': is not a known field"));
    EXPECT_THAT(CatalogueError(Replace(good, R"("meshColor": "#D7263D")", R"("meshColor": "red")")),
                HasSubstr("candies[0] \"Cherry\": field 'meshColor': 'red' is not a colour"));
    // Without a title the message can give only the index of the lid.
    EXPECT_THAT(CatalogueError(Replace(good, R"({"title": "Dome", )", "{")),
                HasSubstr("catalogue.json: lids[1]: field 'title': is missing"));
    // Titles must be unique within a list. The error names the second holder, lids[1], since the
    // clash shows only when that one is read.
    EXPECT_THAT(CatalogueError(Replace(good, R"("title": "Dome")", R"("title": "Flat Cap")")),
                HasSubstr("lids[1] \"Flat Cap\": field 'title': 'Flat Cap' is used twice in lids"));
    // An array is valid JSON of the wrong kind, while the text in the next check breaks off. The
    // two get different messages.
    EXPECT_THAT(CatalogueError("[]"), HasSubstr("catalogue.json: expects an object"));
    EXPECT_THAT(CatalogueError(R"({"jars": [)"), HasSubstr("catalogue.json: not valid JSON"));
}

TEST_F(ContentTest, NumbersTheGameCannotPlayAreRefused) {
    const std::string good = Read(game::ContentPaths::CatalogueFile(dir));
    struct Case {
        std::string from, to, says;
    };
    // The candy count meets two checks: 1000000 is outside 1 to 1000, while 900 is inside it but
    // too many for the volume of this jar at candy size 0.35.
    const Case cases[] = {
        {R"("candiesTotal": 210)", R"("candiesTotal": 1000000)",
         "jars[0] \"Classic\": field 'candiesTotal': must be from 1 to 1000 but is 1000000"},
        {R"("candiesTotal": 210)", R"("candiesTotal": 900)",
         "jars[0] \"Classic\": field 'candiesTotal': 900 candies of size 0.35 cannot fit"},
        {R"("wallThickness": 0.06)", R"("wallThickness": 1e9)", "field 'wallThickness': "},
        {R"("size": 0.32)", R"("size": 1e9)", "candies[0] \"Cherry\": field 'size': must be from 0.05 to 1"},
        {R"("meshHeight": 3.0)", R"("meshHeight": 0)",
         "jars[0] \"Classic\": field 'meshHeight': must be from"},
    };
    for (const Case& c : cases) {
        // Stops at once when the shipped number has changed, because the case would then test
        // nothing.
        ASSERT_NE(good.find(c.from), std::string::npos) << c.from;
        EXPECT_THAT(CatalogueError(Replace(good, c.from, c.to)), HasSubstr(c.says)) << c.to;
    }
    // A folder where the file should be says so.
    const test::TempDir tmp("confetto-content");
    const std::string folder = tmp.path();
    // Creates a directory with the name of the file, so the path exists but cannot be read as
    // text.
    std::filesystem::create_directories(folder + "/catalogue.json");
    game::Catalogue out;
    std::string error;
    EXPECT_FALSE(game::ContentLoader::LoadCatalogue(folder + "/catalogue.json", out, error));
    EXPECT_THAT(error, HasSubstr("catalogue.json: not a file"));
}

TEST_F(ContentTest, AFailedLoadKeepsTheLoadedContent) {
    // The address is kept to show that the failed load neither replaced nor rebuilt the templates.
    // Other code may hold such pointers.
    const engine::Template* cherry = library().levelSet().candies[0];
    std::string error;
    EXPECT_FALSE(library().Load("/nonexistent/content", error));
    EXPECT_THAT(error, HasSubstr("/nonexistent/content/catalogue.json: cannot read the file"));
    EXPECT_EQ(library().levelSet().candies[0], cherry);
    EXPECT_EQ(library().levelSet().levels.size(), 600u);
    EXPECT_EQ(game::ContentLibrary::Loaded(), &library());
}

TEST_F(ContentTest, LevelListRoundTrips) {
    const auto& set = library().levelSet();
    // Comparing the JSON written before and after parsing covers each field the writer puts out,
    // with no need to compare levels one by one.
    const std::string text = game::ContentLoader::LevelsToJson(set.levels, set);
    std::vector<game::Level> back;
    std::string error;
    ASSERT_TRUE(game::ContentLoader::ParseLevels(text, "x", library().catalogue(), set.candies, back, error))
        << error;
    ASSERT_EQ(back.size(), set.levels.size());
    EXPECT_EQ(game::ContentLoader::LevelsToJson(back, set), text);
    // The match is exact, spacing included, so a list edited by hand must keep the writer's
    // layout.
    EXPECT_EQ(text, Read(game::ContentPaths::LevelsFile(dir)));  // the committed list is in this form
}

TEST_F(ContentTest, DefaultContentFolderHoldsTheCatalogue) {
    // Asks the game's own folder search, where the other tests use SourceContent.
    const std::string found = game::ContentPaths::DefaultContentDir();
    EXPECT_TRUE(engine::Files::ReadText(game::ContentPaths::CatalogueFile(found)).has_value()) << found;
}

}  // namespace
