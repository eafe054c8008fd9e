/*
 * Renders glyphs of a TrueType font as signed-distance bitmaps and packs them row by row into one
 * square atlas, the first time each is asked for. GetGlyph looks in the glyph map, and on a miss
 * renders, places and records the glyph, advancing the pen that marks the next free spot. Saving
 * writes that state, meaning pen, glyph records and the filled atlas rows, and loading such a file
 * restores it, so packing continues where it stopped. A glyph file is accepted only by a font with
 * no glyphs yet and with the same identity hash.
 */
#include "engine/render/MeshFont.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {

namespace {
constexpr int kAtlasSize = 1024;
// Pixels of distance field kept around each outline. This and the atlas size go into Identity, so
// changing either makes earlier glyph files be refused.
constexpr int kPadding = 6;

// One per engine. `tried` stays set after a failed search, so missing fonts are looked for once
// and not on every call.
struct DefaultFontCache {
    bool tried = false;
    std::shared_ptr<MeshFont> font;
    std::string glyphs;  // the glyph file to adopt, "" for none
};

// A refused file is only logged: the font stays usable because GetGlyph renders whatever is not in
// the map.
void AdoptGlyphs(MeshFont& font, const std::string& path) {
    std::string why;
    if (!path.empty() && !font.Load(path, &why))
        Log::Info("3D text glyphs: {0}; they are rendered while the game runs", why);
}
}  // namespace

// `info` keeps a pointer into `data`, so the font bytes must stay unchanged and in place for as
// long as the font lives.
struct MeshFont::Impl {
    std::string data;
    stbtt_fontinfo info{};
    float scale = 1;
    int pixelHeight = 64;
};

// Defined here because destroying the unique_ptr needs the complete Impl.
MeshFont::~MeshFont() = default;

std::shared_ptr<MeshFont> MeshFont::Load(const std::string& path, int pixelHeight) {
    auto bytes = Files::ReadText(path);
    if (!bytes || bytes->empty()) return nullptr;
    std::shared_ptr<MeshFont> f(new MeshFont());
    f->impl_ = std::make_unique<Impl>();
    // The bytes move to their final home before the raw pointer is taken; a pointer into the old
    // string could dangle.
    f->impl_->data = std::move(*bytes);
    const auto* raw = reinterpret_cast<const unsigned char*>(f->impl_->data.data());
    const int offset = stbtt_GetFontOffsetForIndex(raw, 0);
    if (offset < 0 || !stbtt_InitFont(&f->impl_->info, raw, offset)) return nullptr;
    f->impl_->pixelHeight = std::clamp(pixelHeight, 16, 128);
    // The scale maps ascent minus descent to pixelHeight, so dividing by `em` below makes that
    // span 1. With ascent 1500, descent -500 and 64 pixels, the scale is 0.032, giving 0.75 and
    // -0.25 ems.
    f->impl_->scale = stbtt_ScaleForPixelHeight(&f->impl_->info, static_cast<float>(f->impl_->pixelHeight));
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&f->impl_->info, &asc, &desc, &gap);
    const float em = static_cast<float>(f->impl_->pixelHeight);
    f->ascent_ = static_cast<float>(asc) * f->impl_->scale / em;
    f->descent_ = static_cast<float>(desc) * f->impl_->scale / em;
    f->lineGap_ = static_cast<float>(gap) * f->impl_->scale / em;
    f->atlas_ = std::make_shared<Texture2D>(kAtlasSize, kAtlasSize);
    return f;
}

std::shared_ptr<MeshFont> MeshFont::Default() {
    auto& cache = Engine::Current().Get<DefaultFontCache>();
    if (!cache.tried) {
        cache.tried = true;
        for (const char* p : {"/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
                              "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                              "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
            cache.font = Load(p);
            if (cache.font) break;
        }
        // Adoption comes before anyone can ask this font for a glyph, since Load refuses once one
        // is rendered.
        if (cache.font) AdoptGlyphs(*cache.font, cache.glyphs);
    }
    return cache.font;
}

void MeshFont::SetDefaultGlyphs(const std::string& path) {
    auto& cache = Engine::Current().Get<DefaultFontCache>();
    cache.glyphs = path;
    if (cache.font) AdoptGlyphs(*cache.font, path);  // made already: adopt now
}

// Every outcome is cached, including a glyph without a bitmap (a space) or without room in the
// atlas; these keep their advance but have zero size. The map's nodes do not move, so returned
// references survive later insertions.
const MeshFont::Glyph& MeshFont::GetGlyph(std::uint32_t cp) {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    const float em = static_cast<float>(impl_->pixelHeight);
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(cp), &adv, &lsb);
    g.advance = static_cast<float>(adv) * impl_->scale / em;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // The outline gets the value 128 and each pixel of distance changes it by 128 / 6, about 21.3:
    // three pixels inside gives 192, three outside 64, and six outside reaches 0.
    unsigned char* sdf = stbtt_GetCodepointSDF(&impl_->info, impl_->scale, static_cast<int>(cp), kPadding,
                                               128, 128.0f / kPadding, &w, &h, &xoff, &yoff);
    if (sdf && w > 0 && h > 0) {
        // Starts a new row when the glyph and its one-pixel gap do not fit. A glyph 40 wide still
        // fits at penX_ 983 (1024) but wraps at 984 (1025).
        if (penX_ + w + 1 > kAtlasSize) {
            penX_ = 1;
            penY_ += rowHeight_ + 1;
            rowHeight_ = 0;
        }
        if (penY_ + h + 1 <= kAtlasSize) {
            auto& px = atlas_->EditRawData();
            // stb gives rows top-down; the atlas keeps row 0 at the bottom.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // With penY_ 1 and h 10, bitmap row 0 lands in atlas row 10 and row 9 in atlas
                    // row 1.
                    const int ty = penY_ + (h - 1 - y);
                    const std::size_t i =
                        (static_cast<std::size_t>(ty) * kAtlasSize + static_cast<std::size_t>(penX_ + x)) * 4;
                    const unsigned char d = sdf[y * w + x];
                    px[i] = px[i + 1] = px[i + 2] = d;
                    px[i + 3] = 255;
                }
            const float s = static_cast<float>(kAtlasSize);
            g.uv = {static_cast<float>(penX_) / s, static_cast<float>(penY_) / s,
                    static_cast<float>(penX_ + w) / s, static_cast<float>(penY_ + h) / s};
            // For 64 pixels, yoff -45 and h 57, the offset's y is -12 / 64 = -0.1875: the quad's
            // bottom edge lies below the baseline.
            g.size = glm::vec2(static_cast<float>(w), static_cast<float>(h)) / em;
            // yoff is the top of the bitmap below the baseline (negative upwards).
            g.offset = glm::vec2(static_cast<float>(xoff), static_cast<float>(-(yoff + h))) / em;
            penX_ += w + 1;
            rowHeight_ = std::max(rowHeight_, h);
            atlas_->Apply();
        }
    }
    if (sdf) stbtt_FreeSDF(sdf, nullptr);
    return glyphs_.emplace(cp, g).first->second;
}

namespace {

constexpr char kMagic[8] = {'C', 'F', 'M', 'G', 'L', 'Y', 'F', '1'};

// The fixed part of a saved glyph: code point, then uv, size, offset and advance.
struct SavedGlyph {
    std::uint32_t codepoint;
    // Save fills these and Load reads them by position, so both must change together.
    float values[9];
};

// Written and read as raw memory, so field order, sizes and byte order are part of the file
// format.
struct SavedHeader {
    char magic[8];
    std::uint64_t identity;
    std::int32_t penX, penY, rowHeight, rows;
    std::uint32_t glyphs;
};

}  // namespace

// Reads the whole font file on each call, so it is meant for saving and loading, not for per-glyph
// work.
std::uint64_t MeshFont::Identity() const {
    // FNV-1a over the font file, then the sizes that shape every glyph.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](unsigned char c) { h = (h ^ c) * 1099511628211ull; };
    for (const char c : impl_->data) mix(static_cast<unsigned char>(c));
    // Each int is mixed low byte first: 64 goes in as 64, 0, 0, 0.
    for (const int v : {impl_->pixelHeight, kAtlasSize, kPadding})
        for (int i = 0; i < 4; ++i) mix(static_cast<unsigned char>(v >> (8 * i)));
    return h;
}

void MeshFont::RenderPrintable() {
    for (std::uint32_t c = 0x20; c < 0x7f; ++c) GetGlyph(c);
}

// The file is the header, then one record per glyph, then the atlas rows from the bottom up.
bool MeshFont::Save(const std::string& path, std::string* error) const {
    SavedHeader head;
    std::memset(&head, 0, sizeof head);  // padding too: the same glyphs give the same file
    std::memcpy(head.magic, kMagic, sizeof kMagic);
    head.identity = Identity();
    head.penX = penX_, head.penY = penY_, head.rowHeight = rowHeight_;
    // Rows above the current one are still blank and are left out. With penY_ 101 and rowHeight_
    // 50, 152 rows are written.
    head.rows = std::min(kAtlasSize, penY_ + rowHeight_ + 1);
    head.glyphs = static_cast<std::uint32_t>(glyphs_.size());
    std::string out(reinterpret_cast<const char*>(&head), sizeof head);
    for (const auto& [cp, g] : glyphs_) {
        const SavedGlyph sg{
            cp, {g.uv.x, g.uv.y, g.uv.z, g.uv.w, g.size.x, g.size.y, g.offset.x, g.offset.y, g.advance}};
        out.append(reinterpret_cast<const char*>(&sg), sizeof sg);
    }
    const auto& px = atlas_->rawData();
    out.append(reinterpret_cast<const char*>(px.data()),
               static_cast<std::size_t>(head.rows) * kAtlasSize * 4);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    // Flushing here brings out errors of buffered data, such as a full disk, which the destructor
    // would swallow.
    if (!f.write(out.data(), static_cast<std::streamsize>(out.size())) || !f.flush()) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

// All checks run before any member is touched, so a refused file leaves the font as it was.
bool MeshFont::Load(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // Saved rows would overwrite the pixels of glyphs already placed.
    if (!glyphs_.empty()) return fail("the font has rendered glyphs already");
    const auto bytes = Files::ReadText(path);
    if (!bytes) return fail(path + " is missing");
    SavedHeader head{};
    if (bytes->size() < sizeof head) return fail(path + " is damaged (too short)");
    std::memcpy(&head, bytes->data(), sizeof head);
    if (std::memcmp(head.magic, kMagic, sizeof kMagic) != 0) return fail(path + " is not a glyph file");
    if (head.identity != Identity()) return fail(path + " was made from another font or size");
    // The limits keep the copy inside the atlas and the size sum below from overflowing; 0x110000
    // is the number of Unicode code points.
    const bool sane = head.rows >= 0 && head.rows <= kAtlasSize && head.penX >= 0 &&
                      head.penX <= kAtlasSize && head.penY >= 0 && head.penY <= kAtlasSize &&
                      head.rowHeight >= 0 && head.rowHeight <= kAtlasSize && head.glyphs <= 0x110000u;
    // A negative row count would turn into a huge unsigned size, so it is raised to 0 here and
    // refused through `sane` below.
    const std::size_t atlasBytes = static_cast<std::size_t>(std::max(head.rows, 0)) * kAtlasSize * 4;
    if (!sane || bytes->size() != sizeof head + head.glyphs * sizeof(SavedGlyph) + atlasBytes)
        return fail(path + " is damaged (its sizes do not add up)");
    std::unordered_map<std::uint32_t, Glyph> glyphs;
    const char* at = bytes->data() + sizeof head;
    for (std::uint32_t i = 0; i < head.glyphs; ++i, at += sizeof(SavedGlyph)) {
        SavedGlyph sg{};
        std::memcpy(&sg, at, sizeof sg);
        const float* v = sg.values;
        glyphs[sg.codepoint] = Glyph{{v[0], v[1], v[2], v[3]}, {v[4], v[5]}, {v[6], v[7]}, v[8]};
    }
    auto& px = atlas_->EditRawData();
    // After the loop `at` stands just past the last record, where the pixels begin.
    std::memcpy(px.data(), at, atlasBytes);
    atlas_->Apply();
    glyphs_ = std::move(glyphs);
    // New glyphs go after the loaded ones instead of over them.
    penX_ = head.penX, penY_ = head.penY, rowHeight_ = head.rowHeight;
    return true;
}

// The font's kerning is in font units; the scale turns it into pixels and the pixel height into
// ems.
float MeshFont::Kerning(std::uint32_t a, std::uint32_t b) const {
    return static_cast<float>(
               stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(a), static_cast<int>(b))) *
           impl_->scale / static_cast<float>(impl_->pixelHeight);
}

}  // namespace engine
