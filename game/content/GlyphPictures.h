#pragma once
#include <string>

namespace game {

/// The interface's glyphs, rendered at build time into the build tree
/// (`confetto-author render-glyphs`), so the game never renders one while it runs.
class GlyphPictures {
public:
    /// The build's glyph file: `<build>/generated/glyphs.bin`.
    static std::string DefaultPath();
    /// Gives the interface the glyphs of `path`; without the file (or with a stale one) they
    /// are rendered a few a frame instead, with one line in the log. Then readies the
    /// interface's shaders before the first frame.
    static void Install(const std::string& path);
};

}  // namespace game
