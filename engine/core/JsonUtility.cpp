/*
 * Backs the JSON templates in the header with the work that needs no template: checking and
 * parsing text, wording errors, writing text out. On reading, the text passes a depth scan, then
 * the parser, and the resulting tree goes back to the caller to be copied into a record. A failure
 * travels back as an error string and is logged once, through ReportError. On writing, floats are
 * first converted to doubles that print briefly, then Dump serialises the finished tree.
 */
#include "engine/core/JsonUtility.h"

#include <charconv>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine::json_detail {
namespace {

/// Deepest nesting of [ and { in `text` outside strings; stops counting past `limit`.
int NestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        // Brackets inside a string are text, so "[[" in quotes adds no depth. A backslash shields
        // the next character, which keeps an escaped quote from ending the string early.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > deepest) {
                    deepest = depth;
                    // Stops at the first level past the limit: with a limit of 64, the 65th open
                    // bracket returns 65 and the rest goes unread.
                    if (deepest > limit) return deepest;
                }
                break;
            case ']':
            case '}':
                // Stray closers are not counted below zero, otherwise they would hide the depth of
                // later openers.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

std::string Excerpt(const std::string& s) {
    constexpr std::size_t kMax = 40;
    return s.size() <= kMax ? s : s.substr(0, kMax) + "...";
}

}  // namespace

double FloatToDouble(float f) {
    if (!std::isfinite(f)) return static_cast<double>(f);
    char buffer[64];
    // Without a precision, to_chars writes the shortest digits that identify the float, so 0.1f
    // becomes "0.1" and strtod returns the double 0.1. One byte is held back for the terminator
    // strtod needs.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, f);
    *result.ptr = '\0';
    return std::strtod(buffer, nullptr);
}

std::string Describe(const nlohmann::ordered_json& j) {
    switch (j.type()) {
        case nlohmann::ordered_json::value_t::null:
            return "null";
        case nlohmann::ordered_json::value_t::boolean:
            return j.get<bool>() ? "true" : "false";
        case nlohmann::ordered_json::value_t::string:
            return "a string \"" + Excerpt(j.get_ref<const std::string&>()) + "\"";
        case nlohmann::ordered_json::value_t::array:
            return "an array of " + std::to_string(j.size()) + " elements";
        case nlohmann::ordered_json::value_t::object:
            return "an object";
        case nlohmann::ordered_json::value_t::number_integer:
        case nlohmann::ordered_json::value_t::number_unsigned:
        case nlohmann::ordered_json::value_t::number_float:
            return "the number " + j.dump();
        default:
            return "a value of another kind";
    }
}

std::optional<nlohmann::ordered_json> ParseRecordText(std::string_view text, std::string& error) {
    // Runs before the parser, so no tree is built for text that nests too deeply.
    const int depth = NestingDepth(text, JsonUtility::kMaxDepth);
    if (depth > JsonUtility::kMaxDepth) {
        error = "the text nests arrays and objects deeper than " + std::to_string(JsonUtility::kMaxDepth) +
                " levels";
        return std::nullopt;
    }
    try {
        return nlohmann::ordered_json::parse(text.begin(), text.end());
    } catch (const nlohmann::ordered_json::exception& e) {
        error = std::string("the text is not valid JSON: ") + e.what();
        return std::nullopt;
    }
}

void ReportError(std::string_view call, std::string_view error) {
    const char* outcome = call == "FromJson"            ? "; using the defaults"
                          : call == "FromJsonOverwrite" ? "; the record is left unchanged"
                                                        : "";
    Log::Error("JsonUtility.{0}: {1}{2}", call, error, outcome);
}

std::string Dump(const nlohmann::ordered_json& j, bool pretty) {
    // An indent of -1 puts everything on one line. The replace handler substitutes invalid UTF-8,
    // where the default handler would throw.
    return j.dump(pretty ? 4 : -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine::json_detail
