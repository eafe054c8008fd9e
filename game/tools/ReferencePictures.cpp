/*
 * Turns level numbers into resource paths and those paths into PNG files under one folder, then
 * registers a texture loader that reads them. FileFor is shared by the loader and by callers
 * outside it, so both agree on where a picture lies.
 */
#include "game/tools/ReferencePictures.h"

#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Files.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture2D.h"

namespace game {

namespace fs = std::filesystem;

std::string ReferencePictures::DefaultDir() {
    std::error_code ec;
    // Programs run from <build>/bin, tests from <build>/tests.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Steps up from the program's folder by text alone: /b/bin/game gives /b/generated/references.
    // If the link cannot be read, the path is relative to the working directory.
    if (!ec) return (exe.parent_path() / ".." / "generated" / "references").lexically_normal().string();
    return "generated/references";
}

std::string ReferencePictures::FileFor(const std::string& dir, const std::string& resource) {
    return (fs::path(dir) / (resource + ".png")).string();
}

std::string ReferencePictures::LevelResource(int levelIndex) {
    return fmt::format("Levels/Level{0}", levelIndex);
}

std::string ReferencePictures::ChallengeResource(int levelIndex) {
    return fmt::format("ChallengeLevels/Level{0}", levelIndex);
}

// The loader keeps its own copy of the folder name, because it outlives this call.
void ReferencePictures::Install(const std::string& dir) {
    engine::Resources::SetLoader<engine::Texture2D>(
        [dir](const std::string& path) -> std::shared_ptr<engine::Texture2D> {
            // Only plain names below the folder: a resource path never climbs out of it.
            if (path.empty() || path.find("..") != std::string::npos || path.front() == '/') return nullptr;
            const std::string file = FileFor(dir, path);
            if (!engine::Files::Exists(file)) return nullptr;
            return engine::Texture2D::LoadFromFile(file);
        });
}

}  // namespace game
