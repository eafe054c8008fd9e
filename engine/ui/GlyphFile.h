#pragma once
#include <string>
#include <vector>

namespace engine {

class Font;
class UIAtlas;

/// Glyph pictures made ahead of time (at build time), so no frame renders a distance field:
/// each one costs milliseconds, and a panel full of new text would stall its first frame.
/// The file names each font's file and size; a file made from other fonts is not used.
class GlyphFile {
public:
    /// Writes the glyphs `fonts` have made so far, with their pictures from `atlas`.
    static bool Save(const std::string& path, const std::vector<Font*>& fonts, const UIAtlas& atlas,
                     std::string* error);
    /// Gives `fonts` the glyphs of the file (in the order they were saved); the number adopted,
    /// or -1 with a reason when the file is missing, damaged or made from other fonts.
    static int Load(const std::string& path, const std::vector<Font*>& fonts, std::string* error);
};

}  // namespace engine
