/*
 * Turns option text into numbers and probes output paths before the game relies on them. Both
 * parsers split the text, convert each piece with a strict helper that refuses leftovers, then
 * check the ranges. They write their results only after the last check, so a failed call leaves
 * the caller's values as they were.
 */
#include "apps/confetto/CommandLine.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace confetto {
namespace {

// The test of ptr against end refuses leftovers such as "960px", and a number too large for int
// comes back as an error in ec. from_chars accepts a minus sign, so signs are refused separately.
bool ParseSide(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty() && text.front() != '-' && text.front() != '+';
}

/// A finite decimal number and nothing else.
bool ParseNumber(const std::string& text, float& out) {
    // strtod skips leading white space, so " 5" has to be refused here. The cast matters because
    // isspace is undefined for negative char values.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    // strtod accepts "inf" and "nan", which isfinite refuses, and reports overflow such as "1e999"
    // through ERANGE. That is why errno is cleared before the call.
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(v)) return false;
    out = static_cast<float>(v);
    return true;
}

}  // namespace

bool ParseSize(const std::string& text, int& width, int& height, std::string* why) {
    const auto x = text.find('x');
    int w = 0, h = 0;
    // The test for npos comes first, since npos + 1 wraps to 0. The split is at the first x, so
    // "540x960x2" fails on the second side, "960x2".
    if (x == std::string::npos || !ParseSide(std::string_view(text).substr(0, x), w) ||
        !ParseSide(std::string_view(text).substr(x + 1), h)) {
        if (why) *why = "expected WxH, for example 540x960";
        return false;
    }
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
        if (why) *why = "each side must be from 1 to " + std::to_string(kMaxSide) + " pixels";
        return false;
    }
    width = w;
    height = h;
    return true;
}

bool ParseSafeArea(const std::string& text, int width, int height, engine::Rect& insets, std::string* why) {
    std::vector<float> values;
    std::size_t start = 0;
    // For "0,60,0,120" the pieces start at 0, 2, 5 and 7. A trailing comma leaves an empty last
    // piece, which ParseNumber refuses.
    for (;;) {
        const auto comma = text.find(',', start);
        float v = 0;
        if (!ParseNumber(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start),
                         v) ||
            v < 0) {
            if (why) *why = "expected four pixel counts L,B,R,T, for example 0,60,0,120";
            return false;
        }
        values.push_back(v);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (values.size() != 4) {
        if (why) *why = "expected four pixel counts L,B,R,T, for example 0,60,0,120";
        return false;
    }
    // Opposite edges are added up: on a width of 540, left 200 with right 340 is refused, while
    // 200 with 339 leaves one column.
    if (values[0] + values[2] >= static_cast<float>(width) ||
        values[1] + values[3] >= static_cast<float>(height)) {
        if (why)
            *why = "the insets leave nothing of the " + std::to_string(width) + "x" + std::to_string(height) +
                   " screen visible";
        return false;
    }
    insets = {values[0], values[1], values[2], values[3]};
    return true;
}

std::string CheckOutputFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) return "the folder " + folder.string() + " does not exist";
    if (fs::is_directory(target, ec)) return path + " is a folder";
    // Noted before open, because O_CREAT may make the file and only a file made by this probe may
    // be removed.
    const bool existed = fs::exists(target, ec);
    // Opening without O_TRUNC leaves the content of an existing file untouched.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot write " + path + " (" + std::strerror(errno) + ")";
    close(fd);
    if (!existed) fs::remove(target, ec);
    return {};
}

}  // namespace confetto
