/*
 * Saves rendered glyphs to a file and checks that a font in another engine takes them over
 * unchanged, or refuses a bad file and goes on rendering by itself. The fixture's SetUp makes the
 * file with an engine that is gone before the test body starts, so only the file and the copies in
 * made_ and atlas_ carry over. The default font is tested apart, with its own file. Tests are
 * skipped where the fonts are not installed.
 */
#include "engine/render/MeshFont.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "tests/support/TempDir.h"

namespace {

using engine::MeshFont;

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class MeshFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Declared before the font, so it is destroyed after it.
        engine::Engine maker;
        auto font = MeshFont::Load(kFont);
        if (!font) GTEST_SKIP() << kFont << " is not installed";
        font->RenderPrintable();
        made_ = font->GetGlyph('W');
        atlas_ = font->atlas()->rawData();
        std::string error;
        ASSERT_TRUE(font->Save(path_, &error)) << error;
    }

    test::TempDir dir_;
    // Built from dir_, which must therefore stay declared above it.
    std::string path_ = dir_ / "mesh-glyphs.bin";
    MeshFont::Glyph made_;
    std::vector<std::uint8_t> atlas_;
};

TEST_F(MeshFontTest, AFontLoadsTheGlyphsRenderedAheadOfTimeWithTheirPictures) {
    engine::Engine game;
    auto font = MeshFont::Load(kFont);
    std::string error;
    ASSERT_TRUE(font->Load(path_, &error)) << error;
    const MeshFont::Glyph& g = font->GetGlyph('W');
    EXPECT_EQ(g.uv, made_.uv);
    EXPECT_EQ(g.size, made_.size);
    EXPECT_EQ(g.offset, made_.offset);
    EXPECT_EQ(g.advance, made_.advance);
    // Compared before another glyph is asked for, since rendering one changes the atlas.
    EXPECT_TRUE(font->atlas()->rawData() == atlas_);
    // A glyph the file lacks is rendered beside the loaded ones, not over them.
    const MeshFont::Glyph& e = font->GetGlyph(0xe9);
    // x, y and z, w are opposite corners of a glyph's rectangle. Two rectangles are apart if one
    // begins where the other ends, or later, along either axis, so one true term is enough.
    EXPECT_TRUE(e.uv.x >= made_.uv.z || e.uv.z <= made_.uv.x || e.uv.y >= made_.uv.w || e.uv.w <= made_.uv.y);
    EXPECT_GE(e.uv.y, font->GetGlyph('~').uv.y) << "after the last loaded row";
}

TEST_F(MeshFontTest, ADamagedForeignOrMissingFileIsRefusedAndGlyphsAreRenderedAsBefore) {
    const std::string cut = dir_ / "cut.bin", other = dir_ / "other.bin";
    std::filesystem::copy_file(path_, cut);
    // One byte short is the smallest cut, so a loader that checks just the beginning of the file
    // would miss it.
    std::filesystem::resize_file(cut, std::filesystem::file_size(path_) - 1);
    {
        engine::Engine maker;
        auto bold = MeshFont::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
        if (!bold) GTEST_SKIP() << "no second font";
        bold->GetGlyph('A');
        ASSERT_TRUE(bold->Save(other, nullptr));
    }
    for (const std::string& bad : {cut, other, dir_ / "missing.bin"}) {
        engine::Engine game;
        auto font = MeshFont::Load(kFont);
        std::string error;
        EXPECT_FALSE(font->Load(bad, &error)) << bad;
        // The message has to name the refused file.
        EXPECT_NE(error.find(bad), std::string::npos) << error;
        const MeshFont::Glyph& g = font->GetGlyph('W');
        EXPECT_GT(g.advance, 0.0f);
        EXPECT_GT(g.size.x, 0.0f);
    }
}

TEST(MeshFontDefaultTest, TheDefaultFontAdoptsItsGlyphFileWhenFirstMade) {
    const test::TempDir dir;
    const std::string path = dir / "mesh-glyphs.bin";
    glm::vec4 uv{0.0f};
    {
        engine::Engine maker;
        auto font = MeshFont::Default();
        if (!font) GTEST_SKIP() << "no default font installed";
        font->RenderPrintable();
        uv = font->GetGlyph('W').uv;
        std::string error;
        ASSERT_TRUE(font->Save(path, &error)) << error;
    }
    for (const bool before : {true, false}) {  // set before the font is made, or after
        engine::Engine game;
        // Makes the font first, so the path arrives when the font already exists; in the other
        // round the font is made by the call below.
        if (!before) MeshFont::Default();
        MeshFont::SetDefaultGlyphs(path);
        EXPECT_EQ(MeshFont::Default()->GetGlyph('W').uv, uv) << before;
        EXPECT_FALSE(engine::Log::Contains("3D text glyphs")) << before;
    }
    engine::Engine game;
    MeshFont::SetDefaultGlyphs(dir / "missing.bin");
    EXPECT_FALSE(engine::Log::Contains("3D text glyphs"));  // nothing read before the font is needed
    // A missing glyph file costs a log line, not the font.
    ASSERT_TRUE(MeshFont::Default());
    EXPECT_TRUE(engine::Log::Contains("3D text glyphs: " + (dir / "missing.bin") + " is missing"));
}

}  // namespace
