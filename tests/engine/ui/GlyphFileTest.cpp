/*
 * Saves the glyphs of one engine to a file, loads them in another and compares metrics and atlas
 * pixels between the two. SetUp makes the file and keeps the 'W' glyph and its picture by value,
 * because the engine that made them is gone when SetUp returns. Each test then starts engines of
 * its own, so a glyph found there came from the file or was rendered anew.
 */
#include "engine/ui/GlyphFile.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Font.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UISystem.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Font;
using engine::UIAtlas;
using engine::UISystem;

// The picture of a glyph as it lies in the atlas, row by row.
std::string PictureOf(const Font::Glyph& g, const UIAtlas& atlas) {
    // Rounded, not truncated: a product such as 11.9999 must give 12 texels.
    const int w = static_cast<int>(std::lround(g.uv.width * UIAtlas::kSize));
    const int h = static_cast<int>(std::lround(-g.uv.height * UIAtlas::kSize));
    const int x = static_cast<int>(std::lround(g.uv.x * UIAtlas::kSize));
    // The uv height is negative, so the sum is the smaller row. With y at 100 and height -20 in
    // texels, rows 80 to 99 are read.
    const int y = static_cast<int>(std::lround((g.uv.y + g.uv.height) * UIAtlas::kSize));
    std::string out;
    for (int row = 0; row < h; ++row)
        out.append(reinterpret_cast<const char*>(atlas.pixels()) + (y + row) * UIAtlas::kSize + x, w);
    return out;
}

class GlyphFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine maker;
        std::string error;
        ASSERT_TRUE(UISystem::Get().SaveGlyphs(path_, &error)) << error;
        Font* bold = UISystem::Get().font(true);
        made_ = bold->GetGlyph(U'W');
        picture_ = PictureOf(made_, UISystem::Get().atlas());
    }

    test::TempDir dir_;
    std::string path_ = dir_ / "glyphs.bin";
    Font::Glyph made_;
    std::string picture_;
};

TEST_F(GlyphFileTest, AGameLoadsTheGlyphsMadeAtBuildTimeWithTheirPictures) {
    engine::Engine game;
    std::string error;
    ASSERT_TRUE(UISystem::Get().LoadGlyphs(path_, &error)) << error;
    Font* bold = UISystem::Get().font(true);
    const Font::Glyph& g = bold->GetGlyph(U'W');
    EXPECT_TRUE(g.rendered);
    EXPECT_EQ(g.advance, made_.advance);
    EXPECT_EQ(g.offset, made_.offset);
    EXPECT_EQ(g.size, made_.size);
    EXPECT_EQ(PictureOf(g, UISystem::Get().atlas()), picture_);
    EXPECT_TRUE(UISystem::Get().WarmGlyphs(0.0)) << "nothing is left to render";
    // A space counts as rendered though it has nothing to draw.
    EXPECT_TRUE(bold->GetGlyph(U' ').rendered && !bold->GetGlyph(U' ').visible);
}

TEST_F(GlyphFileTest, ADamagedOrMissingFileIsRefusedAndTheGlyphsAreRenderedAsBefore) {
    const auto size = std::filesystem::file_size(path_);
    const std::string cut = dir_ / "cut.bin";
    std::filesystem::copy_file(path_, cut);
    // The first half stays intact, so the beginning of the file alone must not be enough to accept
    // it.
    std::filesystem::resize_file(cut, size / 2);
    for (const std::string& bad : {cut, dir_ / "missing.bin"}) {
        engine::Engine game;
        std::string error;
        EXPECT_FALSE(UISystem::Get().LoadGlyphs(bad, &error)) << bad;
        EXPECT_NE(error.find(bad), std::string::npos) << error;
        Font* bold = UISystem::Get().font(true);
        EXPECT_FALSE(bold->GetGlyph(U'W').rendered) << "a bad file gives no glyph";
        EXPECT_TRUE(bold->Render(U'W'));
        // Compares the glyph's own rectangle, so its place in the atlas may differ.
        EXPECT_EQ(PictureOf(bold->GetGlyph(U'W'), UISystem::Get().atlas()), picture_);
    }
}

}  // namespace
