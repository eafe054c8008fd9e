/*
 * Renders catalogue items to icons, takes them through files and back into the level set, and
 * checks the picture that joins slices of several icons. The fixture loads the default catalogue
 * before each test, once the base fixture has set up rendering. RenderAll writes the files and
 * LoadInto reads them, while decoding waits until a GPU texture is asked for. The slices test
 * paints tiny textures of its own, so the expected colours are known at every sample.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/Texture2D.h"
#include "game/content/ContentLibrary.h"
#include "game/content/ContentPaths.h"
#include "game/content/IconRenderer.h"
#include "game/content/IconTexture.h"
#include "game/content/ItemIcons.h"
#include "game/levels/LevelSet.h"
#include "tests/support/RenderTest.h"
#include "tests/support/TempDir.h"

namespace {

using game::ItemType;

class IconRendererTest : public test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A skip in the base SetUp returns from that function alone; without this check the rest
        // would run in a skipped test.
        if (IsSkipped()) return;
        std::string error;
        ASSERT_TRUE(game::ContentLibrary::Get().LoadCatalogue(game::ContentPaths::DefaultContentDir(), error))
            << error;
    }
};

TEST_F(IconRendererTest, ModelsFillTheIconOnATransparentBackground) {
    game::IconRenderer icons(64);
    const auto& lib = game::ContentLibrary::Get();
    for (ItemType type : {ItemType::Candy, ItemType::Lead, ItemType::Podium, ItemType::Jar}) {
        const auto pic = icons.Render(lib, type, 0);
        ASSERT_TRUE(pic) << static_cast<int>(type);
        EXPECT_EQ(pic->GetPixel(0, 0).a, 0.0f);
        EXPECT_EQ(pic->GetPixel(63, 63).a, 0.0f);
        int opaque = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) opaque += pic->GetPixel(x, y).a > 0.5f;
        // At least 341 of the 4096 pixels must be more than half opaque.
        EXPECT_GT(opaque, 64 * 64 / 12) << static_cast<int>(type);  // framed, not a speck
    }
    const auto tile = icons.Render(lib, ItemType::Background, 0);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->GetPixel(0, 0).a, 0.0f);
    EXPECT_EQ(tile->GetPixel(32, 32).a, 1.0f);
    // An index past the catalogue gives null, not an icon.
    EXPECT_EQ(icons.Render(lib, ItemType::Jar, 999), nullptr);
}

TEST_F(IconRendererTest, WrittenIconsFillTheLevelSetsIconLists) {
    const test::TempDir tmp;
    const auto dir = tmp / "icons";
    bool ok = false;
    auto& lib = game::ContentLibrary::Get();
    const int written = game::IconRenderer::RenderAll(lib, dir, 32, ok);
    EXPECT_TRUE(ok);
    game::LevelSet& set = lib.levelSet();
    // One file for each item. The slices picture is not part of the count, so its existence is
    // checked on its own.
    const int expected = static_cast<int>(set.jars.size() + set.caps.size() + set.candies.size() +
                                          set.podiums.size() + set.backgrounds.size());
    EXPECT_EQ(written, expected);
    EXPECT_TRUE(
        std::filesystem::exists(std::filesystem::path(dir) /
                                game::ItemIcons::SlicesFileName(static_cast<int>(set.backgrounds.size()))));
    // One icon is deleted to show that a missing file leaves its own entry null and lowers the
    // count by one, while the others still load.
    std::filesystem::remove(std::filesystem::path(dir) / game::ItemIcons::FileName(ItemType::Podium, 0));
    EXPECT_EQ(game::ItemIcons::LoadInto(set, dir), expected - 1);
    EXPECT_EQ(set.GetIconFor(ItemType::Podium, 0), nullptr);
    ASSERT_TRUE(set.iconBackgroundSlices);
    EXPECT_EQ(set.iconBackgroundSlices->height(), 32);
    EXPECT_EQ(set.iconBackgroundSlices->width(),
              game::ItemIcons::SlicesWidth(static_cast<int>(set.backgrounds.size()), 32));
    ASSERT_TRUE(set.GetIconFor(ItemType::Jar, 1));
    EXPECT_EQ(set.GetIconFor(ItemType::Jar, 1)->width(), 32);
    // Read, not decoded: that waits for a screen to draw it.
    const auto jar = std::dynamic_pointer_cast<game::IconTexture>(set.GetIconFor(ItemType::Jar, 1));
    ASSERT_TRUE(jar);
    EXPECT_FALSE(jar->decoded());
    // Asking for the GPU texture is what decodes the picture, so the check before it must come
    // first.
    EXPECT_NE(jar->GpuTexture(), 0u);
    EXPECT_TRUE(jar->decoded());
}

TEST_F(IconRendererTest, EachSliceOfTheSlicesPictureShowsWhatItsOwnIconShowsThere) {
    // Seven columns do not divide by three: a slice is 2.33 texels wide and its borders fall
    // inside texels, the hard case for the span.
    constexpr int kSize = 7, kCount = 3;
    std::vector<std::shared_ptr<engine::Texture2D>> icons;
    for (int i = 0; i < kCount; ++i) {
        icons.push_back(std::make_shared<engine::Texture2D>(kSize, 2));
        // Red tells the icons apart (0, 0.5, 1) and green grows by 1/7 a column, so a slice from
        // the wrong icon or shifted by a texel shows up.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < kSize; ++x)
                icons.back()->SetPixel(x, y, engine::Color(i * 0.5f, x / 7.0f, y, 1));
    }
    const auto slices = game::IconRenderer::Slices(icons);
    ASSERT_TRUE(slices);
    ASSERT_EQ(slices->width(), game::ItemIcons::SlicesWidth(kCount, kSize));
    for (int i = 0; i < kCount; ++i) {
        // Bilinear samples across the slice's span read the same texels as across the icon's own
        // part of it, the column on either side included.
        const auto [x, width] = game::ItemIcons::SliceSpan(i, kCount, kSize);
        EXPECT_NEAR(width * slices->width(), static_cast<float>(kSize) / kCount, 1e-4f);
        for (const float t : {0.0f, 0.3f, 0.5f, 1.0f}) {
            // Slice i stands for the same part of the whole icon: i = 1 with t = 0.5 gives u =
            // 0.5, the icon's middle.
            const float u = (static_cast<float>(i) + t) / kCount;
            const auto want = icons[static_cast<std::size_t>(i)]->GetPixelBilinear(u, 0.25f);
            const auto got = slices->GetPixelBilinear(x + t * width, 0.25f);
            EXPECT_NEAR(got.r, want.r, 1e-4f) << i << " " << t;
            EXPECT_NEAR(got.g, want.g, 1e-4f) << i << " " << t;
        }
    }
    icons[1] = std::make_shared<engine::Texture2D>(8, 2);
    EXPECT_EQ(game::IconRenderer::Slices(icons), nullptr);  // icons of other sizes
    // A null entry and an empty list are refused with null as well.
    icons[1] = nullptr;
    EXPECT_EQ(game::IconRenderer::Slices(icons), nullptr);
    EXPECT_EQ(game::IconRenderer::Slices({}), nullptr);
}

}  // namespace
