#include "engine/core/Files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
std::optional<std::string> ReadWithStreams(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}
// Process-wide on purpose: which reader serves files is a fact of the platform, not of a run.
Files::Reader& CurrentReader() {
    static Files::Reader reader = ReadWithStreams;
    return reader;
}
}  // namespace

std::optional<std::string> Files::ReadText(const std::string& path) {
    return CurrentReader()(path);
}

void Files::SetReader(Reader reader) {
    CurrentReader() = reader ? std::move(reader) : ReadWithStreams;
}

bool Files::WriteText(const std::string& path, const std::string& text) {
    std::error_code ec;
    const std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        if (!out.flush()) return false;
    }
    std::filesystem::rename(tmp, target, ec);
    return !ec;
}

}  // namespace engine
