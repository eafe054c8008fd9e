// confetto-author generate-levels|generate-base|generate-other|validate-content: the level list.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>

#include "apps/author/Commands.h"
#include "apps/author/ProgressBar.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "game/content/ContentLibrary.h"
#include "game/content/ContentLoader.h"
#include "game/content/ContentPaths.h"
#include "game/levels/LevelBuilder.h"
#include "game/levels/LevelSet.h"
#include "game/modes/ChallengePuzzleLoader.h"

namespace author {
namespace {

/// Exit code of content that does not load.
constexpr int kBadContent = 1;

// One instance is shared by the three generate commands. An empty `out` means the level list
// inside the content folder, and `v2` is bound to a flag of generate-levels alone.
struct GenerateOptions {
    std::uint32_t seed = 1;
    std::string out;
    bool v2 = false;
};

// The caller keeps the returned engine in a local for the whole command, because the content and
// the generators are used while it is live. The seed goes in at construction, before any level is
// drawn.
std::unique_ptr<engine::Engine> MakeEngine(std::uint32_t seed) {
    engine::EngineOptions options;
    options.seed = seed;
    options.logToConsole = true;
    return std::make_unique<engine::Engine>(options);
}

// Returns a reference to the one shared library, so the result stays usable after this function
// ends. A load failure becomes a CommandError carrying the loader's own message, so callers need
// no check.
game::ContentLibrary& LoadCatalogue(const GlobalOptions& globals) {
    auto& library = game::ContentLibrary::Get();
    std::string error;
    if (!library.LoadCatalogue(globals.contentDir, error)) throw CommandError(kBadContent, error);
    return library;
}

// Differs from LoadCatalogue in calling Load, for the commands that work on the level list that
// already exists: GenerateOther rebuilds part of it and ValidateContent counts it.
game::ContentLibrary& LoadAll(const GlobalOptions& globals) {
    auto& library = game::ContentLibrary::Get();
    std::string error;
    if (!library.Load(globals.contentDir, error)) throw CommandError(kBadContent, error);
    return library;
}

/// Builds the records of the last run into the set, with a bar.
void BuildLevels(game::LevelSet& set) {
    // The number of waiting records is read before the first BuildNext, so the bar has a fixed
    // total to count towards.
    ProgressBar bar("Building levels", game::LevelBuilder::Remaining());
    // `done` grows only when BuildNext returns true, and the first false ends the loop. With three
    // records waiting, the bar goes through 1/3, 2/3 and 3/3.
    int done = 0;
    while (game::LevelBuilder::BuildNext(set)) bar.Update(++done);
}

/// Writes the level list after checking it reads back as valid content.
void WriteLevels(const game::ContentLibrary& library, const std::string& out) {
    const game::LevelSet& set = library.levelSet();
    // The list is turned into text once, and that same text is both checked and written, so what
    // was checked is exactly what lands in the file.
    const std::string text = game::ContentLoader::LevelsToJson(set.levels, set);
    std::vector<game::Level> check;
    std::string error;
    // Parsing comes before writing, so a list that the loader rejects leaves the old file as it
    // was. The parsed levels in `check` are thrown away; only success or failure counts.
    if (!game::ContentLoader::ParseLevels(text, out, library.catalogue(), set.candies, check, error))
        throw CommandError(kBadContent, "the generated list is not valid: " + error);
    if (!engine::Files::WriteText(out, text)) throw CommandError(1, "cannot write '" + out + "'");
    std::cout << "Wrote " << set.levels.size() << " levels to " << out << "\n";
}

// Runs in a fixed order: catalogue, records, levels, opening levels, file. Each step works on what
// the one before left in the shared level set or in the generation state. The engine is declared
// first, so it is destroyed last.
void GenerateLevels(const GlobalOptions& globals, const GenerateOptions& options) {
    auto engine = MakeEngine(options.seed);
    auto& library = LoadCatalogue(globals);
    game::LevelSet& set = library.levelSet();
    if (options.v2) {
        // The grid generator goes straight to BuildLevels: its records are neither spliced nor
        // spread, and its list keeps its own first levels.
        set.GenerateAllV2();
    } else {
        set.GenerateAllLevels();
        // Positions below 324 take base records, the rest the other band of the same run.
        auto& g = game::LevelSet::Generation();
        // Reads the records that GenerateAllLevels has just left in the generation state, so it
        // cannot move above that call. The result is a separate list, which takes effect only
        // through StartGeneration below.
        game::CandiesRecords recs = game::LevelBuilder::SpliceBands(g._LastLevelGenerationRecs);
        game::LevelBuilder::SpreadPairs(recs, game::LevelSet::BASE_CANDIES_COUNT, set);
        // Hands the rearranged records over as the ones to build. `recs` is moved from here and
        // must not be read afterwards, so any further reordering belongs above this line.
        game::LevelSet::StartGeneration(std::move(recs), 0);
    }
    BuildLevels(set);
    if (!options.v2) {
        // The opening levels are authored by hand: easy, one kind first, then two.
        std::vector<game::Level> opening;
        std::string error;
        const std::string path = game::ContentPaths::OpeningLevelsFile(globals.contentDir);
        if (!game::ContentLoader::LoadLevels(path, library.catalogue(), set.candies, opening, error))
            throw CommandError(kBadContent, error);
        // Replaces levels in place after the build, so the length of the list does not change. The
        // shorter list sets the limit: 20 opening levels over 400 built ones replace positions 0
        // to 19, and the rest stay as generated.
        for (std::size_t i = 0; i < opening.size() && i < set.levels.size(); ++i) set.levels[i] = opening[i];
    }
    WriteLevels(library,
                options.out.empty() ? game::ContentPaths::LevelsFile(globals.contentDir) : options.out);
}

// Starts from the full content, since the new levels go into the list already loaded. Unlike
// generate-levels, it neither splices bands nor overlays the opening levels.
void GenerateOther(const GlobalOptions& globals, const GenerateOptions& options) {
    auto engine = MakeEngine(options.seed);
    auto& library = LoadAll(globals);
    game::LevelSet& set = library.levelSet();
    set.GenerateOtherLevels();
    // The records are spread in place inside the generation state, so no StartGeneration call is
    // needed before BuildLevels picks them up.
    game::LevelBuilder::SpreadPairs(game::LevelSet::Generation()._LastLevelGenerationRecs, 0, set);
    BuildLevels(set);
    WriteLevels(library,
                options.out.empty() ? game::ContentPaths::LevelsFile(globals.contentDir) : options.out);
}

// Loads each source in turn and stops at the first one that fails, so one run reports one problem.
// It writes no content, and the summary line appears only when every load has succeeded.
void ValidateContent(const GlobalOptions& globals) {
    auto engine = MakeEngine(1);
    auto& library = LoadAll(globals);
    std::string error;
    std::vector<game::Level> opening;
    const std::string openingPath = game::ContentPaths::OpeningLevelsFile(globals.contentDir);
    if (!game::ContentLoader::LoadLevels(openingPath, library.catalogue(), library.levelSet().candies,
                                         opening, error))
        throw CommandError(kBadContent, error);
    std::vector<game::ChallengePuzzle> challenges;
    if (!game::ChallengePuzzleLoader::LoadDir(game::ContentPaths::ChallengesDir(globals.contentDir),
                                              library.catalogue(), challenges, error))
        throw CommandError(kBadContent, error);
    const std::size_t puzzles = challenges.size();
    const auto& c = library.catalogue();
    std::cout << "Content OK in " << globals.contentDir << ": " << c.jars.size() << " jars, " << c.lids.size()
              << " lids, " << c.candies.size() << " candy kinds, " << c.podiums.size() << " podiums, "
              << c.backgrounds.size() << " backgrounds, " << c.lidColors.size() << " lid colours, "
              << library.levelSet().levels.size() << " levels, " << opening.size() << " opening levels, "
              << puzzles << " challenge puzzles\n";
}

}  // namespace

// The callbacks run during the parse, after this function has returned. They hold `options` by
// shared pointer to keep the option targets alive, while `globals` is held by reference and must
// outlive the app's parse.
void AddLevelCommands(CLI::App& app, const GlobalOptions& globals) {
    auto options = std::make_shared<GenerateOptions>();

    auto* all = app.add_subcommand("generate-levels", "Generate the level list from the catalogue");
    all->add_option("--seed", options->seed, "Random seed; the same seed gives the same list")
        ->capture_default_str();
    all->add_option("--out", options->out,
                    "Level list to write (default: levels.json of the content folder)");
    all->add_flag("--v2", options->v2, "Use the grid generator (every jar, lid and colour once)");
    all->callback([&globals, options] { GenerateLevels(globals, *options); });

    auto* base = app.add_subcommand("generate-base", "Count the base records a new player's items give");
    base->add_option("--seed", options->seed, "Random seed")->capture_default_str();
    // Nothing is written here, which is why this command has no --out. The engine is a named local
    // so that it lives until GenerateBaseLevels returns.
    base->callback([&globals, options] {
        auto engine = MakeEngine(options->seed);
        LoadCatalogue(globals).levelSet().GenerateBaseLevels();
    });

    auto* other = app.add_subcommand("generate-other", "Regenerate the levels from position 324 on");
    other->add_option("--seed", options->seed, "Random seed")->capture_default_str();
    other->add_option("--out", options->out,
                      "Level list to write (default: levels.json of the content folder)");
    other->callback([&globals, options] { GenerateOther(globals, *options); });

    auto* validate =
        app.add_subcommand("validate-content", "Load the catalogue, the level list and the puzzles");
    validate->callback([&globals] { ValidateContent(globals); });
}

}  // namespace author
