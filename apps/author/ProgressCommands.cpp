// confetto-author reset-progress|reset-to-level-10|go-to-last-level|set-indexes|test-progression|
// show-progress: the player's progression in a --data-dir store.
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>

#include "apps/author/Commands.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Template.h"
#include "game/content/ContentLibrary.h"
#include "game/levels/ChallengeLevels.h"
#include "game/levels/ItemsManager.h"
#include "game/levels/Levels.h"

namespace author {
namespace {

using game::ItemType;

/// Exit code of a value outside what the content allows.
constexpr int kBadValue = 2;

/// An engine on the store of `--data-dir`, the content loaded and a Levels service on it.
struct Session {
    // Owns the engine the whole session rests on. `levels` is a plain pointer that the session
    // does not delete, so it must not be used after the session ends.
    std::unique_ptr<engine::Engine> engine;
    game::Levels* levels = nullptr;

    // The order matters: the engine first, then the check that its store opened, then the content,
    // and the Levels component last, when everything it may need is in place. If a step throws,
    // the engine already held by the member is destroyed with it.
    explicit Session(const GlobalOptions& globals, std::uint32_t seed = 1, bool readOnly = false) {
        engine::EngineOptions options;
        options.dataDir = globals.dataDir;
        options.seed = seed;
        options.prefsReadOnly = readOnly;
        options.prefsCommitWaitMs = 5000;  // a tool may wait for the game's commit
        options.logToConsole = true;
        engine = std::make_unique<engine::Engine>(options);
        if (!engine::PlayerPrefs::IsPersistent())
            throw CommandError(1, "cannot open the preference store in '" + globals.dataDir + "'");
        std::string error;
        if (!game::ContentLibrary::Get().Load(globals.contentDir, error)) throw CommandError(1, error);
        levels = engine::GameObject::Create("Levels")->AddComponent<game::Levels>();
    }
    // Comes from the loaded level list, so the limit that set-indexes enforces follows the
    // content.
    int LevelCount() const { return static_cast<int>(levels->LevelSet().levels.size()); }
};

// Joins the items as "index name". An index outside the list, or one whose model is null, is
// printed as a bare number instead of failing: with three models, the indices 0 and 7 give the
// first model's name after 0, and then only 7. No indices at all give "none".
std::string Names(const std::vector<const engine::Template*>& models, const std::vector<int>& indices) {
    std::string out;
    for (int i : indices) {
        if (!out.empty()) out += ", ";
        out += std::to_string(i);
        if (i >= 0 && i < static_cast<int>(models.size()) && models[static_cast<std::size_t>(i)])
            out += " " + models[static_cast<std::size_t>(i)]->name();
    }
    return out.empty() ? "none" : out;
}

void ShowProgress(const GlobalOptions& globals) {
    // Though the counters below are read through static calls, they depend on this session being
    // open, so it must stay in scope until the last line is printed.
    Session s(globals, 1, /*readOnly=*/true);
    using game::Levels;
    std::cout << "LevelIndex: " << Levels::LevelIndex() << "\n"
              << "AbsoluteLevelIndex: " << Levels::AbsoluteLevelIndex() << "\n"
              << "LastLevelIndex: " << Levels::LastLevelIndex() << "\n"
              << "LevelsAfterMysteryBox: " << Levels::LevelsAfterMysteryBox() << "\n"
              << "LastBonusLevelIndex: " << Levels::LastBonusLevelIndex() << "\n"
              << "ChallengeLevelIndex: " << game::ChallengeLevels::LevelIndex() << "\n";
    const auto unlockables = game::ItemsManager::StoredUnlockables();
    const auto& set = s.levels->LevelSet();
    // Pairs each item type with the model list its indices refer to, so one loop can print them
    // all. The pointers lead into the session's level set and are not owned.
    const std::pair<ItemType, const std::vector<const engine::Template*>*> kinds[] = {
        {ItemType::Background, &set.backgrounds},
        {ItemType::Podium, &set.podiums},
        {ItemType::Lead, &set.caps},
        {ItemType::Candy, &set.candies},
        {ItemType::Jar, &set.jars}};
    std::cout << "Unlocked items:\n";
    for (auto& [kind, models] : kinds) {
        // The key is a pattern completed with the type name. It needs fmt::runtime because the
        // pattern is not handed over as a compile-time format string. A type with no stored
        // selection reads as 0.
        const int selected = engine::PlayerPrefs::GetInt(
            fmt::format(fmt::runtime(game::ItemsManager::PLAYER_PREFS_SELECTED_KEY),
                        game::ItemTypeName(kind)),
            0);
        std::cout << "  " << game::ItemTypeName(kind) << ": "
                  << Names(*models, unlockables.GetAllItemsUnlockedByType(kind)) << " (selected " << selected
                  << ")\n";
    }
    // A reference into the stored records, not a copy, read while the session is still open.
    const auto& records = Levels::Records().records;
    std::cout << "Level records: " << records.size() << "\n";
    for (const auto& r : records)
        std::cout << "  level " << r.levelIndex << ": last played at " << r.lastPlayedIndex << ", best "
                  << r.maxScore << " stars, " << r.totalScore << " stars in all\n";
}

}  // namespace

// Each callback builds its own Session, so the store is opened only when its command is really
// used. In the one-line callbacks the Session is a temporary that lives until the end of the
// statement, long enough for the method called on it.
void AddProgressCommands(CLI::App& app, const GlobalOptions& globals) {
    app.add_subcommand("reset-progress", "Back to the first level (LevelIndex and AbsoluteLevelIndex 0)")
        ->callback([&globals] { Session(globals).levels->ResetToLevel0(); });
    app.add_subcommand("reset-to-level-10", "Jump to level position 164 as the tenth level played")
        ->callback([&globals] { Session(globals).levels->ResetToLevel10(); });
    app.add_subcommand("go-to-last-level", "Make the last level of the list the next one")
        ->callback([&globals] { Session(globals).levels->GoToLastLevel(); });

    // `first` is the level position and `second` the number of levels played. The callback shares
    // ownership, as it runs after this function has returned.
    auto indexes = std::make_shared<std::pair<int, int>>(0, 0);
    auto* set = app.add_subcommand("set-indexes", "Set the level position and the number of levels played");
    set->add_option("--level", indexes->first, "Level position (LevelIndex)")->required();
    set->add_option("--absolute", indexes->second, "Levels played (AbsoluteLevelIndex)")->required();
    set->callback([&globals, indexes] {
        Session s(globals);
        // The upper limit is known only once the content is loaded, so this is checked here and
        // not by the option parser. With 400 levels, 0 to 399 pass and 400 is refused. Both checks
        // come before the first assignment, so a refused command changes nothing.
        if (indexes->first < 0 || indexes->first >= s.LevelCount())
            throw CommandError(kBadValue, "--level " + std::to_string(indexes->first) +
                                              " is not a level position (0 to " +
                                              std::to_string(s.LevelCount() - 1) + ")");
        // Only the lower limit is checked: the number of levels played is not tied to the length
        // of the list.
        if (indexes->second < 0) throw CommandError(kBadValue, "--absolute must not be negative");
        // ContextMenu_SetIndexes takes no arguments, so these two fields are how it gets its
        // values. Both must be set before the call.
        s.levels->_SetLevelIndex = indexes->first;
        s.levels->_SetActualLevelIndex = indexes->second;
        s.levels->ContextMenu_SetIndexes();
    });

    auto seed = std::make_shared<std::uint32_t>(1);
    auto* test = app.add_subcommand(
        "test-progression", "Advance through every level with the starting items, a lid more every 5 levels");
    test->add_option("--seed", *seed, "Random seed")->capture_default_str();
    // The only command here that passes a seed of its own; the others run with the Session default
    // of 1. The session is writable, so the run works on the store in --data-dir and not on a
    // copy.
    test->callback([&globals, seed] {
        Session s(globals, *seed);
        s.levels->TestLevels();
    });

    // The one command here that opens the store read-only, through ShowProgress.
    app.add_subcommand("show-progress", "Print the counters, the unlocked items and the level records")
        ->callback([&globals] { ShowProgress(globals); });
}

}  // namespace author
