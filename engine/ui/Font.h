#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/RectTransform.h"

namespace engine {

class UIAtlas;

/// A typeface read with FreeType, with fallback faces for characters it lacks. Metrics are in
/// pixels at `kBasePixels`; glyph pictures are distance fields rendered into the atlas on first
/// use, so one rendering serves every size.
class Font {
public:
    static constexpr int kBasePixels = 48;
    /// Distance-field spread in base pixels on each side of an outline.
    static constexpr int kSpread = 8;

    struct Glyph {
        float advance = 0;      // base pixels
        glm::vec2 offset{0};    // bottom-left of the glyph picture from the pen, base pixels
        glm::vec2 size{0};      // picture size in base pixels (spread included)
        RectF uv;               // in the atlas, once rendered
        bool rendered = false;  // the picture was made (or there is none)
        bool visible = false;   // has a picture at all (space has none)
        int face = 0;           // which face of the chain supplies it
        unsigned index = 0;     // glyph index in that face
    };

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Opens the first readable file of `paths` and the rest as fallbacks; nullptr if none opens.
    static std::shared_ptr<Font> Open(const std::vector<std::string>& paths, UIAtlas* atlas);

    /// Metrics of a character (a fallback face's, or the replacement box's when none has it).
    const Glyph& GetGlyph(char32_t c);
    /// Makes sure the glyph's picture is in the atlas; false when the atlas is full.
    bool Render(char32_t c);
    /// Takes a glyph made earlier (a prebuilt glyph file): its metrics and, when visible, its
    /// w x h picture, copied into the atlas. False when the atlas is full.
    bool Adopt(char32_t c, const Glyph& glyph, const std::uint8_t* pixels, int width, int height);
    /// The glyphs made so far, for writing them out.
    const std::unordered_map<char32_t, Glyph>& glyphs() const { return glyphs_; }
    /// Horizontal kerning between two characters in base pixels.
    float Kerning(char32_t left, char32_t right);

    float ascender() const { return ascender_; }
    float descender() const { return descender_; }
    float lineHeight() const { return lineHeight_; }
    const std::string& path() const { return path_; }

private:
    struct Faces;
    Font() = default;
    std::unique_ptr<Faces> faces_;
    UIAtlas* atlas_ = nullptr;
    std::unordered_map<char32_t, Glyph> glyphs_;
    float ascender_ = 0, descender_ = 0, lineHeight_ = 0;
    std::string path_;
};

}  // namespace engine
