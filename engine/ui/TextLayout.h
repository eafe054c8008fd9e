#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/TextMesh.h"  // TextAnchor, shared with 3D text

namespace engine {

class Font;

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

/// How a text is set into its rectangle.
struct TextSettings {
    float fontSize = 36;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.0f;
    /// Shrinks or grows the size within [minSize, maxSize] to the largest that fits.
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    /// The rectangle's size in local units.
    glm::vec2 extents{0.0f};
};

/// Characters of a text placed into lines; positions are pen points on the baseline, in
/// local units from the rectangle's lower-left corner.
struct TextLayout {
    struct Placed {
        char32_t c;
        glm::vec2 pen;
    };
    struct Line {
        int first = 0, count = 0;  // range in `glyphs`
        float width = 0;
        float baseline = 0;
    };
    std::vector<Placed> glyphs;
    std::vector<Line> lines;
    float fontSize = 0;  // the size used (best fit may change it)
    float scale = 0;     // local units per base pixel of the font
    glm::vec2 size{0};   // width of the longest line, height of the line block
    bool fits = true;    // nothing cut off and no line wider than the rectangle

    /// Sets `text` (UTF-8) with `settings`.
    static TextLayout Build(Font& font, std::string_view text, const TextSettings& settings);
    /// Width of the text on one line per paragraph, at `fontSize`.
    static float PreferredWidth(Font& font, std::string_view text, float fontSize);
    /// Height of the text wrapped to `width` (no wrapping when width <= 0).
    static float PreferredHeight(Font& font, std::string_view text, float fontSize, float width,
                                 float lineSpacing);
};

/// Decodes UTF-8; invalid bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
