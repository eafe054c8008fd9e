/*
 * Stores rendered glyphs in one binary file and gives them back to matching fonts. Save writes a
 * header, then for each font its path, file size and glyph records, with the pixels cut out of the
 * atlas. Load reads the same fields in the same order, checks them against the given fonts, and
 * hands the glyphs to Font::Adopt once the whole file has parsed. A change to the field order or
 * widths in one must be made in the other too.
 */
#include "engine/ui/GlyphFile.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/Files.h"
#include "engine/ui/Font.h"
#include "engine/ui/UIAtlas.h"

namespace engine {

namespace {

constexpr char kMagic[] = "confetto-glyphs 1\n";

// Writes the value's bytes as they lie in memory, so the file has the byte order of the machine
// that saved it.
template <class T>
void Put(std::string& out, T v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Reads values off the front of a byte string; any read past the end fails every later one.
struct Reader {
    // Held by reference, so the string must outlive the reader and the pointers Take returns.
    const std::string& bytes;
    std::size_t at = 0;
    bool ok = true;
    template <class T>
    T Get() {
        T v{};
        // `at` never passes the end, so the subtraction cannot wrap around. Comparing what remains
        // also avoids overflow in `at` plus a large size.
        if (!ok || bytes.size() - at < sizeof v) {
            ok = false;
            return v;
        }
        std::memcpy(&v, bytes.data() + at, sizeof v);
        at += sizeof v;
        return v;
    }
    // Returns a pointer into the string without copying.
    const std::uint8_t* Take(std::size_t n) {
        if (!ok || bytes.size() - at < n) {
            ok = false;
            return nullptr;
        }
        const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data() + at);
        at += n;
        return p;
    }
};

// Gives 0 when the size cannot be read, without throwing.
std::uint64_t FileSize(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : static_cast<std::uint64_t>(size);
}

}  // namespace

bool GlyphFile::Save(const std::string& path, const std::vector<Font*>& fonts, const UIAtlas& atlas,
                     std::string* error) {
    std::string out = kMagic;
    Put<std::uint32_t>(out, static_cast<std::uint32_t>(fonts.size()));
    for (Font* font : fonts) {
        // The conditional yields a temporary string, kept alive by the reference for the rest of
        // the loop body.
        const std::string& file = font ? font->path() : std::string();
        Put<std::uint32_t>(out, static_cast<std::uint32_t>(file.size()));
        out += file;
        Put<std::uint64_t>(out, FileSize(file));
        const auto count = font ? font->glyphs().size() : 0;
        Put<std::uint32_t>(out, static_cast<std::uint32_t>(count));
        // A null font still gets a record, with an empty name and no glyphs, so the font count in
        // the header holds.
        if (!font) continue;
        for (const auto& [c, g] : font->glyphs()) {
            // The picture's place in the atlas, back from its texture coordinates.
            const int w = g.visible ? static_cast<int>(std::lround(g.uv.width * UIAtlas::kSize)) : 0;
            // The stored texture height is negative because the coordinates start at the bottom
            // row. For a region at y 100 with 20 rows, uv.y is 120 and the height -20 in atlas
            // pixels, giving h = 20 and y = 100. Rounding absorbs the float error of the division.
            const int h = g.visible ? static_cast<int>(std::lround(-g.uv.height * UIAtlas::kSize)) : 0;
            const int x = static_cast<int>(std::lround(g.uv.x * UIAtlas::kSize));
            const int y = static_cast<int>(std::lround((g.uv.y + g.uv.height) * UIAtlas::kSize));
            Put<std::uint32_t>(out, static_cast<std::uint32_t>(c));
            Put<std::int32_t>(out, g.face);
            Put<std::uint32_t>(out, g.index);
            for (float v : {g.advance, g.offset.x, g.offset.y, g.size.x, g.size.y}) Put<float>(out, v);
            Put<std::uint8_t>(out, g.visible && w > 0 ? 1 : 0);
            Put<std::uint16_t>(out, static_cast<std::uint16_t>(w));
            Put<std::uint16_t>(out, static_cast<std::uint16_t>(h));
            // Copies w bytes from each atlas row, one byte a pixel, leaving the packed rows that
            // Adopt expects.
            for (int row = 0; row < h; ++row)
                out.append(reinterpret_cast<const char*>(atlas.pixels()) +
                               static_cast<std::size_t>(y + row) * UIAtlas::kSize + x,
                           static_cast<std::size_t>(w));
        }
    }
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(out.data(), static_cast<std::streamsize>(out.size()));
    // Stream errors stick, so this one test also catches a failed open or write.
    if (!f.flush()) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

int GlyphFile::Load(const std::string& path, const std::vector<Font*>& fonts, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return -1;
    };
    const auto bytes = Files::ReadText(path);
    if (!bytes) return fail("missing");
    if (bytes->compare(0, std::strlen(kMagic), kMagic) != 0) return fail("not a glyph file");
    // The match above proves the string is at least as long as the magic, so reading can start
    // right after it.
    Reader in{*bytes, std::strlen(kMagic)};
    if (in.Get<std::uint32_t>() != fonts.size()) return fail("made for another set of fonts");
    // Checked whole before any glyph is taken, so a bad file changes nothing.
    struct Entry {
        Font* font;
        char32_t c;
        Font::Glyph glyph;
        // Points into `bytes`, which lives until Load returns, so the pictures are not copied
        // until they are adopted.
        const std::uint8_t* pixels;
        int w, h;
    };
    std::vector<Entry> entries;
    for (Font* font : fonts) {
        const auto length = in.Get<std::uint32_t>();
        const std::uint8_t* name = in.Take(length);
        const auto size = in.Get<std::uint64_t>();
        const auto count = in.Get<std::uint32_t>();
        // Must come before the name is used, since a failed Take returns null.
        if (!in.ok) return fail("cut short");
        const std::string file(reinterpret_cast<const char*>(name), length);
        // Fonts must come in the order they were saved, with the same path and file size, because
        // glyph indices belong to one particular font file.
        if (!font || file != font->path() || size != FileSize(file))
            return fail("made from other fonts than " + (font ? font->path() : std::string("none")));
        // Testing `in.ok` ends the loop at the first failed read, so a damaged count cannot keep
        // it running. The incomplete entry it leaves is dropped by the check after the loop.
        for (std::uint32_t i = 0; i < count && in.ok; ++i) {
            Entry e{font, static_cast<char32_t>(in.Get<std::uint32_t>()), {}, nullptr, 0, 0};
            e.glyph.face = in.Get<std::int32_t>();
            e.glyph.index = in.Get<std::uint32_t>();
            e.glyph.advance = in.Get<float>();
            e.glyph.offset.x = in.Get<float>();
            e.glyph.offset.y = in.Get<float>();
            e.glyph.size.x = in.Get<float>();
            e.glyph.size.y = in.Get<float>();
            e.glyph.visible = in.Get<std::uint8_t>() != 0;
            e.w = in.Get<std::uint16_t>();
            e.h = in.Get<std::uint16_t>();
            e.pixels = in.Take(static_cast<std::size_t>(e.w) * static_cast<std::size_t>(e.h));
            entries.push_back(e);
        }
        if (!in.ok) return fail("cut short");
    }
    // The records must end exactly at the last byte; leftovers mean the layout was not the
    // expected one.
    if (in.at != bytes->size()) return fail("has data after its glyphs");
    int adopted = 0;
    for (const Entry& e : entries) {
        // Atlas space is discovered only here, so glyphs adopted before the failure stay in their
        // fonts although the result is -1.
        if (!e.font->Adopt(e.c, e.glyph, e.pixels, e.w, e.h)) return fail("the atlas is full");
        ++adopted;
    }
    return adopted;
}

}  // namespace engine
