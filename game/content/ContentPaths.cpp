/*
 * Locates the content folder by testing candidates for a catalogue.json, and names the files
 * inside a given folder. Just the search reads the disk; the path helpers join names without
 * checking that anything exists.
 */
#include "game/content/ContentPaths.h"

#include <filesystem>
#include <system_error>

namespace game {

namespace {

namespace fs = std::filesystem;

bool HasCatalogue(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "catalogue.json", ec);
}

}  // namespace

std::string ContentPaths::DefaultContentDir() {
    std::error_code ec;
    // Linux: the running executable; a build keeps it in <project>/build/bin.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // An executable at /p/build/bin/app gives /p/content; the dots are folded as text, without
        // touching the disk.
        const fs::path candidate = (exe.parent_path() / ".." / ".." / "content").lexically_normal();
        if (HasCatalogue(candidate)) return candidate.string();
    }
#ifdef CONFETTO_SOURCE_DIR
    const fs::path source = fs::path(CONFETTO_SOURCE_DIR) / "content";
    if (HasCatalogue(source)) return source.string();
#endif
    // Last resort, returned unchecked, so it may name no existing folder.
    return "content";
}

std::string ContentPaths::CatalogueFile(const std::string& dir) {
    return (fs::path(dir) / "catalogue.json").string();
}
std::string ContentPaths::LevelsFile(const std::string& dir) {
    return (fs::path(dir) / "levels.json").string();
}
std::string ContentPaths::OpeningLevelsFile(const std::string& dir) {
    return (fs::path(dir) / "opening-levels.json").string();
}
std::string ContentPaths::ChallengesDir(const std::string& dir) {
    return (fs::path(dir) / "challenges").string();
}

}  // namespace game
