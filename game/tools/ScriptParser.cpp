/*
 * Turns script text into a list of steps, one JSON object per line, and stops at the first line it
 * refuses. Load checks and reads the file, then Parse tests each line's shape, its command name
 * and finally its key name or numbers. Each step keeps its line number so that errors found while
 * running can still point at the script.
 */
#include "game/tools/ScriptParser.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "engine/core/Files.h"
#include "engine/platform/KeyNames.h"

namespace game {
namespace {

/// Longest wait a step may ask for, in seconds (and frames at 60 per second): a script that
/// waits longer is a mistake, and would hang the run.
constexpr double kMaxWaitSeconds = 3600.0;

/// Why the numbers of a step cannot run ("" when they can).
std::string CheckNumbers(const nlohmann::json& j, const std::string& name) {
    // Checks ranges only. An argument of the wrong type, such as a text for wait_seconds, passes
    // here and is refused by ScriptDriver when the step runs.
    if (j.contains("timeout")) {
        const auto& t = j["timeout"];
        if (!t.is_number() || !(t.get<double>() > 0.0) || t.get<double>() > kMaxWaitSeconds)
            return "timeout must be a number of seconds above 0 and at most 3600";
    }
    const auto& arg = j[name];
    if (name == "wait_seconds" && arg.is_number() &&
        !(arg.get<double>() >= 0.0 && arg.get<double>() <= kMaxWaitSeconds))
        return "wait_seconds must be from 0 to 3600";
    // The limit is 3600 * 60 = 216000 frames. A fraction such as 1.5 is not an integer and skips
    // this test.
    if (name == "wait_frames" && arg.is_number_integer() &&
        !(arg.get<long long>() >= 0 && arg.get<long long>() <= static_cast<long long>(kMaxWaitSeconds * 60)))
        return "wait_frames must be from 0 to 216000";
    return {};
}

}  // namespace

// Each name here needs a matching branch in ScriptDriver::Run.
const std::vector<std::string>& ScriptParser::Commands() {
    static const std::vector<std::string> commands{"wait_frames", "wait_seconds", "key_down",   "key_up",
                                                   "key",         "mouse_down",   "mouse_up",   "touch",
                                                   "click",       "wait_event",   "wait_panel", "wait_log",
                                                   "screenshot",  "quit",         "drag"};
    return commands;
}

std::string ScriptParser::CommandOf(const nlohmann::json& step) {
    // Relies on Parse having allowed one other key at most; with more, the first in key order
    // would win.
    for (auto it = step.begin(); it != step.end(); ++it)
        if (it.key() != "timeout") return it.key();
    return "timeout";
}

bool ScriptParser::Parse(std::string_view text, const std::string& path, std::vector<Step>& steps,
                         std::string* error) {
    std::istringstream in{std::string(text)};
    std::string lineText;
    int line = 0;
    const auto& commands = Commands();
    while (std::getline(in, lineText)) {
        // Blank lines are counted before they are skipped, so reported numbers match the file.
        ++line;
        if (lineText.find_first_not_of(" \t\r") == std::string::npos) continue;
        // The last argument turns exceptions off; bad JSON comes back as a discarded value, tested
        // below.
        auto j = nlohmann::json::parse(lineText, nullptr, false);
        std::string why;
        // {"click": "A", "timeout": 5} has size 2 = 1 + 1 and passes. A lone timeout has size 1
        // where 2 is needed, and two commands have size 2 where 1 is needed.
        const std::size_t extra = j.is_object() && j.contains("timeout") ? 1 : 0;
        if (j.is_discarded() || !j.is_object() || j.size() != 1 + extra)
            why = "expected one JSON object with one command (and an optional timeout)";
        else if (const std::string name = CommandOf(j);
                 std::find(commands.begin(), commands.end(), name) == commands.end())
            why = "unknown command '" + name + "'";
        else if (name == "key_down" || name == "key_up" || name == "key") {
            // Key names are read in any case; a name no key has would silently press nothing.
            auto& arg = j[name];
            // The normalized name replaces the script's spelling in the step, so the driver
            // injects that form.
            const std::string key =
                arg.is_string() ? engine::KeyNames::Normalize(arg.get<std::string>()) : "";
            if (!arg.is_string())
                why = name + " needs a key name";
            else if (key.empty())
                why = "unknown key name '" + arg.get<std::string>() + "'";
            else
                arg = key;
        } else
            why = CheckNumbers(j, name);
        if (!why.empty()) {
            if (error) *error = path + ":" + std::to_string(line) + ": " + why;
            return false;
        }
        // Steps are appended as they pass, so after a failure `steps` still holds those before the
        // bad line.
        steps.push_back({line, std::move(j)});
    }
    return true;
}

bool ScriptParser::Load(const std::string& path, std::vector<Step>& steps, std::string* error) {
    std::error_code ec;
    // The error_code overloads keep file system errors from throwing. The second query only picks
    // the message: something that exists but is no regular file, or nothing readable.
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (error)
            *error = std::filesystem::exists(path, ec) ? "the script " + path + " is not a file"
                                                       : "cannot read the script " + path;
        return false;
    }
    auto text = engine::Files::ReadText(path);
    if (!text) {
        if (error) *error = "cannot read the script " + path;
        return false;
    }
    return Parse(*text, path, steps, error);
}

}  // namespace game
