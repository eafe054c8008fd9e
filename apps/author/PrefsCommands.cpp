// confetto-author prefs dump|get|set|delete: the preference store, also while the game runs.
#include <CLI/CLI.hpp>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "apps/author/Commands.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"

namespace author {
namespace {

/// Exit code of a value that does not fit its type.
constexpr int kBadValue = 2;

/// An Engine whose preference store is the one in `dataDir`; read commands open it
/// read-only, so they never change a file (a damaged store included).
std::unique_ptr<engine::Engine> OpenStore(const GlobalOptions& globals, bool readOnly = false) {
    engine::EngineOptions options;
    options.dataDir = globals.dataDir;
    options.logToConsole = true;
    options.prefsReadOnly = readOnly;
    options.prefsCommitWaitMs = 5000;  // a tool may wait for the game's commit
    auto engine = std::make_unique<engine::Engine>(options);
    // Constructing the engine does not prove that the store could be opened, so this is asked
    // separately. Without the check, a command could appear to work on a store that is not kept.
    if (!engine::PlayerPrefs::IsPersistent())
        throw CommandError(1, "cannot open the preference store in '" + globals.dataDir + "'");
    return engine;
}

/// Tabs, newlines and backslashes escaped so an entry stays on one line.
std::string Escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            // The backslash itself is escaped too, so the output stays unambiguous: a real tab
            // becomes \t, while a backslash followed by the letter t becomes \\t.
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Accepts a decimal int that fills the whole text, and returns nullopt for the rest. "42" and
// "+42" give 42; "42x" fails because parsing stops before the x, and "2147483648" fails because it
// overflows.
std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const char* begin = text.data();
    // from_chars does not accept a leading plus sign, so it is stepped over here. A lone "+" then
    // leaves an empty range, which is refused below.
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end || begin == end) return std::nullopt;
    return value;
}

std::optional<float> ParseFloat(const std::string& text) {
    // strtof skips leading white space, so such text is turned away first. The cast matters
    // because isspace is undefined for negative char values.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it on success, so a stale ERANGE would
    // otherwise reject a good number.
    errno = 0;
    const float value = std::strtof(text.c_str(), &end);
    // Three separate refusals: text left over as in "1.5kg", a number out of float range such as
    // "1e50", and the words "inf" and "nan", which strtof itself accepts.
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Filled by the parser and read by Set afterwards. `value` stays text until the type is known.
struct SetArgs {
    std::string key;
    std::string value;
    std::string type;
};

// Lets the read commands tell an absent store from one that does not open. The error_code overload
// does not throw on a file system error; such an error counts as absent.
bool StoreExists(const GlobalOptions& globals) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(globals.dataDir) / engine::PlayerPrefs::kFileName,
                                   ec);
}

void Dump(const GlobalOptions& globals) {
    if (!StoreExists(globals)) return;  // nothing stored yet
    // The local shares its name with the namespace. Name lookup before :: ignores variables, so
    // engine::PlayerPrefs below still means the namespace. The engine must stay alive while the
    // entries are read.
    auto engine = OpenStore(globals, true);
    for (const engine::PrefEntry& e : engine::PlayerPrefs::Entries()) {
        std::cout << Escape(e.key) << '\t' << engine::PrefTypeName(e.type()) << '\t'
                  << Escape(engine::PrefValueText(e.value)) << '\n';
    }
}

// Looks the key up among all entries, so the caller need not know its type. The value is printed
// raw, without the escaping that Dump applies, so a value with a newline spans several lines.
void Get(const GlobalOptions& globals, const std::string& key) {
    if (!StoreExists(globals))
        throw CommandError(1,
                           "prefs get: no key '" + key + "': nothing is stored in '" + globals.dataDir + "'");
    auto engine = OpenStore(globals, true);
    for (const engine::PrefEntry& e : engine::PlayerPrefs::Entries()) {
        if (e.key == key) {
            std::cout << engine::PrefValueText(e.value) << '\n';
            return;
        }
    }
    throw CommandError(1, "prefs get: no key '" + key + "' in " + engine::PlayerPrefs::StorePath());
}

// Everything about the type and value is checked before the store is opened, so a bad argument
// cannot touch the stored data.
void Set(const GlobalOptions& globals, const SetArgs& args) {
    const auto type = engine::ParsePrefType(args.type);
    if (!type) throw CommandError(kBadValue, "prefs set: --type must be int, float or string");
    // Filled for int and float only; a string is taken straight from `args.value` below. The index
    // used here, 0 for int and 1 for float, must match the std::get index in the switch.
    std::optional<engine::PrefValue> value;
    if (*type == engine::PrefType::Int) {
        if (auto v = ParseInt(args.value))
            value = engine::PrefValue(std::in_place_index<0>, *v);
        else
            throw CommandError(kBadValue,
                               "prefs set: '" + args.value +
                                   "' is not an int (a whole number from -2147483648 to 2147483647)");
    } else if (*type == engine::PrefType::Float) {
        if (auto v = ParseFloat(args.value))
            value = engine::PrefValue(std::in_place_index<1>, *v);
        else
            throw CommandError(kBadValue, "prefs set: '" + args.value + "' is not a finite float number");
    }
    auto engine = OpenStore(globals);
    switch (*type) {
        case engine::PrefType::Int:
            engine::PlayerPrefs::SetInt(args.key, std::get<0>(*value));
            break;
        case engine::PrefType::Float:
            engine::PlayerPrefs::SetFloat(args.key, std::get<1>(*value));
            break;
        case engine::PrefType::String:
            engine::PlayerPrefs::SetString(args.key, args.value);
            break;
    }
    // The Set calls return nothing that is checked here, so this result is what decides whether
    // the command ends in success.
    if (!engine::PlayerPrefs::Save()) throw CommandError(1, "prefs set: saving failed (see the error above)");
}

// Opens the store for writing straight away, without the StoreExists test of the read commands.
void Delete(const GlobalOptions& globals, const std::string& key) {
    auto engine = OpenStore(globals);
    // A missing key is reported as an error before anything is deleted or saved, so a mistyped key
    // does not pass for a successful removal.
    if (!engine::PlayerPrefs::HasKey(key))
        throw CommandError(1, "prefs delete: no key '" + key + "' in " + engine::PlayerPrefs::StorePath());
    engine::PlayerPrefs::DeleteKey(key);
    if (!engine::PlayerPrefs::Save())
        throw CommandError(1, "prefs delete: saving failed (see the error above)");
}

}  // namespace

void AddPrefsCommands(CLI::App& app, const GlobalOptions& globals) {
    CLI::App* prefs =
        app.add_subcommand("prefs", "Read and change the preference store (also while the game runs)");
    // Exactly one subcommand is needed, so a bare "prefs" is a usage error instead of a run that
    // does nothing.
    prefs->require_subcommand(1);

    CLI::App* dump =
        prefs->add_subcommand("dump", "Print every key: key, type (int|float|string), value; tab-separated");
    dump->callback([&globals] { Dump(globals); });

    // add_option keeps a reference to its target, and the parse happens after this function
    // returns. The copy of the shared pointer inside the callback keeps the string alive until
    // then; `setArgs` and `deleteKey` below work the same way.
    auto getKey = std::make_shared<std::string>();
    CLI::App* get = prefs->add_subcommand("get", "Print the value of KEY (exit 1 when missing)");
    get->add_option("KEY", *getKey, "Key to read")->required();
    get->callback([&globals, getKey] { Get(globals, *getKey); });

    auto setArgs = std::make_shared<SetArgs>();
    CLI::App* set = prefs->add_subcommand("set", "Store VALUE under KEY with the given type and save");
    set->add_option("KEY", setArgs->key, "Key to write")->required();
    set->add_option("VALUE", setArgs->value, "Value (negative numbers are fine: -5, -0.5)")->required();
    // The type is required and never guessed from the value: "5" could be any of the three.
    // IsMember refuses other words during the parse, before Set is reached.
    set->add_option("--type,-t", setArgs->type, "Type of the value")
        ->required()
        ->check(CLI::IsMember({"int", "float", "string"}));
    set->callback([&globals, setArgs] { Set(globals, *setArgs); });

    auto deleteKey = std::make_shared<std::string>();
    CLI::App* del = prefs->add_subcommand("delete", "Remove KEY and save (exit 1 when missing)");
    del->add_option("KEY", *deleteKey, "Key to remove")->required();
    del->callback([&globals, deleteKey] { Delete(globals, *deleteKey); });
}

}  // namespace author
