#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// Reads the scripts that drive a run: one JSON object per line with one command and an
/// optional timeout. Apart from the driver so it can be checked (and fuzzed) on its own.
class ScriptParser {
public:
    struct Step {
        int line = 0;
        nlohmann::json command;
    };

    /// The commands a script may use.
    static const std::vector<std::string>& Commands();
    /// The command of a step: its one key besides "timeout".
    static std::string CommandOf(const nlohmann::json& step);
    /// Parses script text; false with "<path>:<line>: <why>" in `error` at the first bad line.
    static bool Parse(std::string_view text, const std::string& path, std::vector<Step>& steps,
                      std::string* error);
    /// Reads and parses the script file at `path` (a folder is refused).
    static bool Load(const std::string& path, std::vector<Step>& steps, std::string* error);
};

}  // namespace game
