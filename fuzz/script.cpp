// The script parser on any text: it loads, or names the line that is wrong.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/tools/ScriptParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<game::ScriptParser::Step> steps;
    std::string error;
    game::ScriptParser::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.jsonl",
                              steps, &error);
    for (const auto& step : steps) (void)game::ScriptParser::CommandOf(step.command);
    return 0;
}
