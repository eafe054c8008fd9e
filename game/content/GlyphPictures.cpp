/*
 * Works out where the build left its two glyph files and gives one to the interface and the other
 * to 3D text.
 */
#include "game/content/GlyphPictures.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/render/MeshFont.h"
#include "engine/ui/UISystem.h"

namespace game {

namespace fs = std::filesystem;

std::string GlyphPictures::DefaultPath() {
    std::error_code ec;
    // Programs run from <build>/bin, tests from <build>/tests.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // A program at /p/build/bin/game gets /p/build/generated/glyphs.bin; an unreadable link sets
    // ec instead of throwing, and a path below applies.
    if (!ec) return (exe.parent_path() / ".." / "generated" / "glyphs.bin").lexically_normal().string();
#ifdef CONFETTO_SOURCE_DIR
    return (fs::path(CONFETTO_SOURCE_DIR) / "build" / "generated" / "glyphs.bin").string();
#else
    return "generated/glyphs.bin";
#endif
}

std::string GlyphPictures::MeshPath(const std::string& path) {
    return (fs::path(path).parent_path() / "mesh-glyphs.bin").string();
}

void GlyphPictures::Install(const std::string& path) {
    std::string why;
    auto& ui = engine::UISystem::Get();
    // A failed load is only logged, and the 3D text's path is still set after it.
    if (!ui.LoadGlyphs(path, &why))
        engine::Log::Info("Glyphs: {0}; they are rendered while the game runs", why);
    engine::MeshFont::SetDefaultGlyphs(MeshPath(path));  // read when 3D text first needs its font
}

}  // namespace game
