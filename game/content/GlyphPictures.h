#pragma once
#include <string>

namespace game {

/// The glyphs of the interface and of 3D text, rendered at build time into the build tree
/// (`confetto-author render-glyphs`), so the game never renders one while it runs.
class GlyphPictures {
public:
    /// The build's glyph file: `<build>/generated/glyphs.bin`.
    static std::string DefaultPath();
    /// The 3D text's glyph file beside the interface's `path`: `mesh-glyphs.bin`.
    static std::string MeshPath(const std::string& path);
    /// Gives the interface the glyphs of `path` and 3D text those of MeshPath(path); without a
    /// file (or with a stale one) its glyphs are rendered while the game runs, with one line in
    /// the log.
    static void Install(const std::string& path);
};

}  // namespace game
