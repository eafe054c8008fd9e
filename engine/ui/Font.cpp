/*
 * Turns font files into cached glyph metrics at once and distance-field pictures later. Open loads
 * a chain of FreeType faces, GetGlyph measures a character from the first face that has it, and
 * Render draws its picture into the shared atlas and replaces the estimated bounds with the real
 * ones. Adopt fills the same cache from ready-made pictures, bypassing FreeType.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/ui/UIAtlas.h"

namespace engine {

struct Font::Faces {
    FT_Library library = nullptr;
    std::vector<FT_Face> faces;
    // FreeType reads a face from memory for as long as it lives; read through Files so
    // packaged fonts open too. Each buffer stays where it is when more are added.
    std::vector<std::unique_ptr<std::string>> bytes;
    // Faces go before the library that owns them. The byte buffers are members, destroyed after
    // this body, so they outlast the faces reading from them.
    ~Faces() {
        for (FT_Face f : faces) FT_Done_Face(f);
        if (library) FT_Done_FreeType(library);
    }
};

// Defined here because unique_ptr needs the complete Faces type to delete it.
Font::~Font() = default;

std::shared_ptr<Font> Font::Open(const std::vector<std::string>& paths, UIAtlas* atlas) {
    std::shared_ptr<Font> font(new Font());
    font->atlas_ = atlas;
    font->faces_ = std::make_unique<Faces>();
    auto& f = *font->faces_;
    if (FT_Init_FreeType(&f.library) != 0) {
        Log::Error("FreeType could not start");
        return nullptr;
    }
    // Both distance-field renderers get the same spread that GetGlyph adds to its estimated
    // bounds.
    FT_Int spread = kSpread;
    FT_Property_Set(f.library, "sdf", "spread", &spread);
    FT_Property_Set(f.library, "bsdf", "spread", &spread);
    for (const auto& p : paths) {
        auto bytes = Files::ReadText(p);
        if (!bytes) continue;
        auto held = std::make_unique<std::string>(std::move(*bytes));
        FT_Face face = nullptr;
        if (FT_New_Memory_Face(f.library, reinterpret_cast<const FT_Byte*>(held->data()),
                               static_cast<FT_Long>(held->size()), 0, &face) != 0)
            continue;
        f.bytes.push_back(std::move(held));
        FT_Set_Pixel_Sizes(face, 0, kBasePixels);
        // The first file that opens, which need not be the first in the list, gives the font its
        // path and line metrics.
        if (f.faces.empty()) font->path_ = p;
        f.faces.push_back(face);
    }
    if (f.faces.empty()) {
        Log::Error("No font could be opened: {0}", paths.empty() ? std::string("(none)") : paths.front());
        return nullptr;
    }
    FT_Face main = f.faces.front();
    // Converts font design units to base pixels: with 2000 units per em, an ascender of 1500
    // becomes 1500 * 48 / 2000 = 36.
    const float k = static_cast<float>(kBasePixels) / static_cast<float>(main->units_per_EM);
    font->ascender_ = main->ascender * k;
    font->descender_ = main->descender * k;
    font->lineHeight_ = main->height * k;
    return font;
}

const Font::Glyph& Font::GetGlyph(char32_t c) {
    auto it = glyphs_.find(c);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    auto& faces = faces_->faces;
    unsigned index = 0;
    int face = 0;
    // Stops at the first face with a nonzero index. If none has the character, face and index both
    // stay 0.
    for (std::size_t i = 0; i < faces.size() && index == 0; ++i) {
        index = FT_Get_Char_Index(faces[i], c);
        if (index) face = static_cast<int>(i);
    }
    g.face = face;
    g.index = index;  // 0 is the face's missing-glyph box
    FT_Face f = faces[face];
    if (FT_Load_Glyph(f, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
        // The linear advance is 16.16 fixed point, while the metrics below are in 1/64 pixel: a
        // width of 640 is 10 pixels, or 26 with the spread on both sides.
        g.advance = f->glyph->linearHoriAdvance / 65536.0f;
        const auto& m = f->glyph->metrics;
        g.visible = m.width > 0 && m.height > 0 && c != U' ';
        // Picture bounds: the outline box grown by the spread (refined when rendered).
        g.offset = {m.horiBearingX / 64.0f - kSpread, (m.horiBearingY - m.height) / 64.0f - kSpread};
        g.size = {m.width / 64.0f + 2 * kSpread, m.height / 64.0f + 2 * kSpread};
    }
    // A glyph without a picture counts as rendered, so Render returns early for it.
    g.rendered = !g.visible;
    return glyphs_.emplace(c, g).first->second;
}

bool Font::Render(char32_t c) {
    // Makes sure the entry exists, so the lookup below finds a measured glyph instead of creating
    // a blank one.
    GetGlyph(c);
    Glyph& g = glyphs_[c];
    if (g.rendered) return g.uv.width != 0 || !g.visible;
    // Set before the work starts, so a glyph that fails is not tried again on later calls.
    g.rendered = true;
    FT_Face f = faces_->faces[g.face];
    // The distance field comes from the rasterised glyph (FreeType's "bsdf"), about four
    // times quicker than from the outline and the same to the eye at this size.
    if (FT_Load_Glyph(f, g.index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0 ||
        FT_Render_Glyph(f->glyph, FT_RENDER_MODE_SDF) != 0) {
        // The character keeps its advance but shows nothing. The result is still true, since false
        // is kept for a lack of atlas space.
        g.visible = false;
        return true;
    }
    const FT_Bitmap& bm = f->glyph->bitmap;
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    if (w == 0 || h == 0) {
        g.visible = false;
        return true;
    }
    auto region = atlas_ ? atlas_->Allocate(w, h) : std::nullopt;
    if (!region) {
        Log::Warning("The interface atlas is full; a character is left out");
        g.visible = false;
        return false;
    }
    const int pitch = bm.pitch;
    const std::uint8_t* rows = bm.buffer;
    // With a negative pitch the top row lies last in memory, so start there and let the pitch step
    // backwards.
    if (pitch < 0) rows += static_cast<std::ptrdiff_t>(-pitch) * (h - 1);
    atlas_->Write(*region, rows, pitch);
    // FreeType gives the top edge above the baseline; subtracting the height gives the bottom. A
    // top of 40 and 52 rows give -12.
    g.offset = {static_cast<float>(f->glyph->bitmap_left), static_cast<float>(f->glyph->bitmap_top - h)};
    g.size = {static_cast<float>(w), static_cast<float>(h)};
    const float s = 1.0f / UIAtlas::kSize;
    // Bitmap rows run top-down; the quad's bottom edge samples the last row.
    g.uv = {region->x * s, (region->y + h) * s, w * s, -h * s};
    return true;
}

bool Font::Adopt(char32_t c, const Glyph& glyph, const std::uint8_t* pixels, int width, int height) {
    Glyph g = glyph;
    g.rendered = true;
    g.uv = {};
    if (g.visible) {
        auto region = atlas_ && width > 0 && height > 0 ? atlas_->Allocate(width, height) : std::nullopt;
        // Leaves before the cache is touched, so an earlier entry for the character survives a
        // full atlas.
        if (!region) return false;
        // The rows are tightly packed, so the width is also the pitch.
        atlas_->Write(*region, pixels, width);
        const float s = 1.0f / UIAtlas::kSize;
        g.uv = {region->x * s, (region->y + height) * s, width * s, -height * s};
    }
    glyphs_[c] = g;
    return true;
}

float Font::Kerning(char32_t left, char32_t right) {
    // Both references can be held at once, because unordered_map keeps its elements in place when
    // it grows.
    const Glyph& a = GetGlyph(left);
    const Glyph& b = GetGlyph(right);
    // Glyph indices mean something only within their own face, so a pair split between faces gets
    // no kerning.
    if (a.face != b.face) return 0.0f;
    FT_Face f = faces_->faces[a.face];
    if (!FT_HAS_KERNING(f)) return 0.0f;
    FT_Vector k{};
    if (FT_Get_Kerning(f, a.index, b.index, FT_KERNING_UNSCALED, &k) != 0) return 0.0f;
    // Unscaled kerning is in design units: -100 at 1000 units per em gives -4.8 base pixels.
    return k.x * static_cast<float>(kBasePixels) / static_cast<float>(f->units_per_EM);
}

}  // namespace engine
