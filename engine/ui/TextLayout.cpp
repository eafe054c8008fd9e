/*
 * Turns UTF-8 text into positioned glyphs and lines for a rectangle. Build decodes the bytes, then
 * LayoutAt breaks the code points into lines, drops those that must be truncated, and places the
 * rest by alignment. With best fit, Build repeats LayoutAt at several sizes and uses its fits flag
 * to search. Lines refer to the code points by index until LayoutAt copies the characters into the
 * glyph list. The preferred sizes go through the same line breaking, so measuring and drawing
 * agree.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"

namespace engine {

// The lead byte gives n, the count of continuation bytes, and the top bits of c; each continuation
// byte adds six more. E2 82 AC gives n = 2 and c = 2, then 130, then 0x20AC. Malformed input
// yields U+FFFD.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int n;
        char32_t c;
        if (b < 0x80) {
            n = 0, c = b;
        } else if ((b >> 5) == 6) {
            n = 1, c = b & 0x1F;
        } else if ((b >> 4) == 14) {
            n = 2, c = b & 0x0F;
        } else if ((b >> 3) == 30) {
            n = 3, c = b & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= n && ok; ++k) {
            // The bounds test comes first, so a sequence cut off at the end of the text isn't read
            // past it.
            ok = i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
            if (ok) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so a valid character right after a broken sequence is
            // still decoded.
            ++i;
            continue;
        }
        out.push_back(c);
        i += n + 1;
    }
    return out;
}

namespace {

struct RawLine {
    std::size_t begin, end;  // [begin, end) in the code points, trailing spaces excluded
    float width;
};

float Advance(Font& f, const std::u32string& t, std::size_t i, float scale) {
    float a = f.GetGlyph(t[i]).advance;
    // Kerning is left out before a newline, since the next character starts another line.
    if (i + 1 < t.size() && t[i + 1] != U'\n') a += f.Kerning(t[i], t[i + 1]);
    return a * scale;
}

// Greedy breaking at spaces; a word longer than the width is broken between characters.
// `brokeWord` tells whether that happened (best fit counts it as not fitting).
std::vector<RawLine> BreakLines(Font& f, const std::u32string& t, float scale, float width, bool wrap,
                                bool& brokeWord) {
    std::vector<RawLine> lines;
    brokeWord = false;
    std::size_t lineBegin = 0;
    std::size_t i = 0;
    float x = 0;
    std::size_t lastBreak = std::string::npos;  // index of the space we may break at
    float widthAtBreak = 0;
    auto trimmedWidth = [&](std::size_t b, std::size_t e) {
        float w = 0;
        while (e > b && t[e - 1] == U' ') --e;
        for (std::size_t k = b; k < e; ++k) w += Advance(f, t, k, scale);
        return std::pair<std::size_t, float>(e, w);
    };
    // Runs one step past the last character so that the end of the text closes the final line.
    // Empty text therefore gives one empty line, and "a\n" gives two lines.
    while (i <= t.size()) {
        if (i == t.size() || t[i] == U'\n') {
            auto [e, w] = trimmedWidth(lineBegin, i);
            lines.push_back({lineBegin, e, w});
            lineBegin = i + 1;
            x = 0;
            lastBreak = std::string::npos;
            ++i;
            continue;
        }
        const float adv = Advance(f, t, i, scale);
        // Spaces never cause a break themselves; they may hang past the width and are trimmed from
        // the line's end.
        if (t[i] == U' ') {
            lastBreak = i;
            widthAtBreak = x;
            x += adv;
            ++i;
            continue;
        }
        // Requiring i > lineBegin puts at least one character on each wrapped line; without it, a
        // glyph wider than the rectangle would loop forever. The small tolerance absorbs rounding
        // in the summed advances.
        if (wrap && width > 0 && x + adv > width + 1e-3f && i > lineBegin) {
            if (lastBreak != std::string::npos && lastBreak >= lineBegin) {
                auto [e, w] = trimmedWidth(lineBegin, lastBreak);
                (void)widthAtBreak;
                lines.push_back({lineBegin, e, w});
                lineBegin = lastBreak + 1;
                while (lineBegin < t.size() && t[lineBegin] == U' ') ++lineBegin;
                // Goes back to the start of the carried-over word, whose advances must be summed
                // again from x = 0. With unit advances and width 3, "ab cd" overflows at c, stores
                // "ab" and resumes at index 3.
                i = lineBegin;
            } else {
                auto [e, w] = trimmedWidth(lineBegin, i);
                lines.push_back({lineBegin, e, w});
                brokeWord = true;
                // i stays put, so the character that overflowed is measured again as the first of
                // the new line.
                lineBegin = i;
            }
            x = 0;
            lastBreak = std::string::npos;
            continue;
        }
        x += adv;
        ++i;
    }
    return lines;
}

TextLayout LayoutAt(Font& f, const std::u32string& t, const TextSettings& s, float size) {
    TextLayout out;
    out.fontSize = size;
    out.scale = size / static_cast<float>(Font::kBasePixels);
    const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    bool broke = false;
    auto raw = BreakLines(f, t, out.scale, s.extents.x, wrap, broke);

    const float lineH = f.lineHeight() * out.scale * s.lineSpacing;
    const float asc = f.ascender() * out.scale, desc = -f.descender() * out.scale;
    // Line spacing applies only between baselines: with lineH 20, asc 15 and desc 5, three lines
    // take 2 * 20 + 20 = 60.
    auto blockHeight = [&](std::size_t n) { return n == 0 ? 0.0f : (n - 1) * lineH + asc + desc; };

    std::size_t keep = raw.size();
    if (s.verticalOverflow == VerticalWrapMode::Truncate && s.extents.y > 0) {
        while (keep > 1 && blockHeight(keep) > s.extents.y + 0.5f) --keep;
    }
    // Half a unit of slack keeps rounding from failing a text that just fills the rectangle. A
    // broken word or a dropped line counts as not fitting.
    out.fits = !broke && keep == raw.size() && blockHeight(keep) <= s.extents.y + 0.5f;
    float maxW = 0;
    for (std::size_t k = 0; k < keep; ++k) maxW = std::max(maxW, raw[k].width);
    if (maxW > s.extents.x + 0.5f) out.fits = false;
    out.size = {maxW, blockHeight(keep)};

    // The anchors are read as rows of three, top row first: value 5 gives col 2 and row 1, which
    // is right-aligned and vertically centred.
    const int a = static_cast<int>(s.alignment);
    const int col = a % 3, row = a / 3;
    const float h = blockHeight(keep);
    float top;  // top of the block, from the rectangle's bottom
    if (row == 0)
        top = s.extents.y;
    else if (row == 1)
        top = (s.extents.y + h) * 0.5f;
    else
        top = h;

    for (std::size_t k = 0; k < keep; ++k) {
        TextLayout::Line line;
        line.width = raw[k].width;
        // Heights grow upward, so later lines subtract more. With extents.y 100 and a block of 60,
        // top is 100, 80 or 60 for the three rows.
        line.baseline = top - asc - k * lineH;
        float x = col == 0 ? 0.0f : col == 1 ? (s.extents.x - line.width) * 0.5f : s.extents.x - line.width;
        line.first = static_cast<int>(out.glyphs.size());
        for (std::size_t i = raw[k].begin; i < raw[k].end; ++i) {
            out.glyphs.push_back({t[i], {x, line.baseline}});
            x += Advance(f, t, i, out.scale);
        }
        line.count = static_cast<int>(out.glyphs.size()) - line.first;
        out.lines.push_back(line);
    }
    return out;
}

}  // namespace

TextLayout TextLayout::Build(Font& font, std::string_view text, const TextSettings& s) {
    const std::u32string t = DecodeUtf8(text);
    if (!s.bestFit) return LayoutAt(font, t, s, s.fontSize);
    // Swapped limits are put in order and the size never goes below 1. If both limits are under 1,
    // the loop doesn't run and size 1 is used.
    int lo = std::max(1, std::min(s.minSize, s.maxSize)), hi = std::max(s.minSize, s.maxSize);
    // Largest size that fits; the smallest when none does.
    while (lo < hi) {
        // Rounding up guarantees progress: with lo 10 and hi 11, rounding down would try 10 again
        // and again whenever it fits.
        const int mid = (lo + hi + 1) / 2;
        if (LayoutAt(font, t, s, static_cast<float>(mid)).fits)
            lo = mid;
        else
            hi = mid - 1;
    }
    return LayoutAt(font, t, s, static_cast<float>(lo));
}

float TextLayout::PreferredWidth(Font& font, std::string_view text, float fontSize) {
    const std::u32string t = DecodeUtf8(text);
    bool broke = false;
    float w = 0;
    // Without wrapping, only newlines split the text, so this is the width of its longest line.
    for (auto& l : BreakLines(font, t, fontSize / Font::kBasePixels, 0, false, broke))
        w = std::max(w, l.width);
    return w;
}

float TextLayout::PreferredHeight(Font& font, std::string_view text, float fontSize, float width,
                                  float lineSpacing) {
    TextSettings s;
    s.fontSize = fontSize;
    s.lineSpacing = lineSpacing;
    s.extents = {width, 0};
    s.horizontalOverflow = width > 0 ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    // The height comes from the lines kept, and overflow mode keeps them all, so the zero height
    // in extents doesn't cut anything.
    return Build(font, text, s).size.y;
}

}  // namespace engine
