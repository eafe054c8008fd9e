// The baked pictures of finished jars: made by the real game binary, measured as images.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Texture2D.h"
#include "game/content/ContentLibrary.h"
#include "game/content/ContentPaths.h"
#include "game/gameplay/JarController.h"
#include "game/levels/LevelSet.h"
#include "game/modes/ChallengeLibrary.h"
#include "game/modes/ChallengePuzzle.h"
#include "game/tools/ReferencePictures.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using test::Bin;
using test::Shell;

namespace {

/// A scratch folder for one run's pictures.
struct TempDir : test::TempDir {
    TempDir() : test::TempDir("confetto-refs"), path(test::TempDir::path()) {}
    fs::path path;
};

// PNG colour type from the IHDR chunk: 2 is RGB, 6 is RGBA.
int PngColourType(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char header[26] = {};
    in.read(header, sizeof header);
    return in ? static_cast<unsigned char>(header[25]) : -1;
}

// How far a pixel is from a colour, whatever the light on it: the colour is scaled to the
// pixel's brightness first, so shading keeps its class.
float ShadeDistance(const engine::Color& c, const engine::Color& q) {
    const float qq = q.r * q.r + q.g * q.g + q.b * q.b;
    const float s = std::clamp(qq > 1e-4f ? (c.r * q.r + c.g * q.g + c.b * q.b) / qq : 1.0f, 0.35f, 1.4f);
    const float dr = c.r - s * q.r, dg = c.g - s * q.g, db = c.b - s * q.b;
    // Dark colours are told apart by brightness too.
    return dr * dr + dg * dg + db * db + 0.05f * (1.0f - s) * (1.0f - s);
}

int Nearest(const engine::Color& c, const std::vector<engine::Color>& classes) {
    int best = 0;
    float bestD = 1e9f;
    for (std::size_t k = 0; k < classes.size(); ++k) {
        const float d = ShadeDistance(c, classes[k]);
        if (d < bestD) bestD = d, best = static_cast<int>(k);
    }
    return best;
}

// Share of each candy colour among the candy pixels below the lid. Classes: the candies, then
// the background and white (glass, highlights); rows from the top down to the lid's lower
// edge are left out.
std::map<int, double> ColourShares(const engine::Texture2D& picture,
                                   const std::vector<engine::Color>& candies, const engine::Color& background,
                                   const engine::Color& lid, std::vector<int>& rowsTopDown) {
    auto classes = candies;
    const int bg = static_cast<int>(classes.size());
    classes.push_back(background);
    classes.push_back(engine::Color(1, 1, 1, 1));
    const int w = picture.width();
    // From the top: rows above the lid, then the lid's rows, both left out.
    auto lidPixels = [&](int row) {
        int n = 0;
        for (int x = 0; x < w; ++x)
            if (Nearest(picture.GetPixel(x, row), {background, engine::Color(1, 1, 1, 1), lid}) == 2) ++n;
        return n;
    };
    int y = picture.height() - 1;
    while (y > 0 && lidPixels(y) < w / 20) --y;
    // A lid may have a rim of another colour across it: it ends after a run of rows without it.
    int lidBottom = y;
    for (int gap = 0; y > 0 && gap < w / 40; --y) {
        if (lidPixels(y) >= w / 20)
            lidBottom = y, gap = 0;
        else
            ++gap;
    }
    y = lidBottom - 1;
    // A row stands for a slice of the jar, whose volume goes with the square of its width:
    // each row's candies count in proportion to its width times its colour mix.
    std::map<int, double> counts;
    double all = 0;
    for (; y >= 0; --y) {
        std::map<int, int> row;
        int n = 0;
        for (int x = 0; x < w; ++x) {
            const int k = Nearest(picture.GetPixel(x, y), classes);
            if (k >= bg) continue;
            ++row[k];
            ++n;
        }
        int top = -1, topCount = 0;
        for (const auto& [k, m] : row) {
            counts[k] += static_cast<double>(m) * n;
            all += static_cast<double>(m) * n;
            if (m > topCount) top = k, topCount = m;
        }
        // Rows with a few stray pixels are glass edges, not a layer.
        if (n > w / 10) rowsTopDown.push_back(top);
    }
    for (auto& [k, v] : counts) v /= std::max(all, 1.0);
    return counts;
}

}  // namespace

// The pour itself moves a measured share by up to 0.11 between two runs of the same level
// whose physics differ only in the order Bullet meets its pairs (level 533: 0.47 and 0.57 of
// a wanted 0.31), on top of the packing difference between shapes.
constexpr double kShareTolerance = 0.35;

TEST(ReferencePicturesTest, TenLevelsShowTheirRecipeInTheRightShares) {
    engine::Engine engine(engine::EngineOptions{});
    auto& library = game::ContentLibrary::Get();
    std::string error;
    ASSERT_TRUE(library.Load(game::ContentPaths::DefaultContentDir(), error)) << error;
    const auto& levels = library.levelSet().levels;
    TempDir out;
    std::mt19937 pick(17);
    std::uniform_int_distribution<int> anyLevel(0, static_cast<int>(levels.size()) - 1);
    for (int n = 0; n < 10; ++n) {
        const int index = anyLevel(pick);
        SCOPED_TRACE("level " + std::to_string(index));
        const game::Level& level = levels[static_cast<std::size_t>(index)];
        // What the recipe pours, by candy model: a mix dispenser pours its kinds alike.
        std::map<const engine::Template*, double> expected;
        for (const auto& entity : level.entities) {
            const auto prefabs = entity.getPrefabs(level);
            for (const auto* p : prefabs) expected[p] += entity.count / static_cast<double>(prefabs.size());
        }
        // A background far from every candy of the level, so candy pixels are told from it.
        engine::Color background(0, 1, 0, 1);
        const char* backgroundHex = "00FF00";
        for (const auto& [prefab, share] : expected) {
            const engine::Color c = game::JarController::GetColorFromCandyPrefab(prefab);
            if (c.r * c.r + (1 - c.g) * (1 - c.g) + c.b * c.b < 0.7f) {
                background = engine::Color(1, 0, 1, 1);
                backgroundHex = "FF00FF";
            }
        }
        const auto run = Shell(Bin("confetto") + " --headless --size 540x960 --seed 1 --data-dir " +
                               (out.path / ("data" + std::to_string(n))).string() + " --render-references " +
                               out.path.string() + " --render-range " + std::to_string(index) + ":" +
                               std::to_string(index) + " --render-background " + backgroundHex);
        ASSERT_EQ(run.code, 0) << run.out;
        const fs::path file = game::ReferencePictures::FileFor(out.path.string(),
                                                               game::ReferencePictures::LevelResource(index));
        ASSERT_TRUE(fs::exists(file)) << run.out;
        EXPECT_EQ(PngColourType(file), 2);
        auto picture = engine::Texture2D::LoadFromFile(file.string());
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width(), 540);
        EXPECT_EQ(picture->height(), 540);

        std::vector<engine::Color> colours;
        std::vector<double> shares;
        std::map<const engine::Template*, int> classOf;
        for (const auto& [prefab, share] : expected) {
            classOf[prefab] = static_cast<int>(colours.size());
            colours.push_back(game::JarController::GetColorFromCandyPrefab(prefab));
            shares.push_back(share);
        }
        const auto& set = library.levelSet();
        const engine::Color lid = level.color >= 0 && level.color < static_cast<int>(set.colors.size())
                                      ? set.colors[static_cast<std::size_t>(level.color)]
                                      : engine::Color(1, 1, 1, 1);
        std::vector<int> rows;
        const auto measured = ColourShares(*picture, colours, background, lid, rows);
        // Candy shapes pack to different densities, so a share of candies is not quite a
        // share of the picture: the shares agree loosely, the layers' order exactly.
        for (std::size_t k = 0; k < colours.size(); ++k) {
            const auto it = measured.find(static_cast<int>(k));
            const double got = it == measured.end() ? 0.0 : it->second;
            EXPECT_NEAR(got, shares[k], kShareTolerance) << "colour " << k;
        }
        ASSERT_GT(rows.size(), 20u);
        auto entityClasses = [&](int entityIndex) {
            std::vector<int> ks;
            for (const auto* p : level.entities[static_cast<std::size_t>(entityIndex)].getPrefabs(level))
                ks.push_back(classOf[p]);
            return ks;
        };
        auto dominant = [&](std::size_t from, std::size_t to) {
            std::map<int, int> votes;
            for (std::size_t i = from; i < to; ++i) ++votes[rows[i]];
            return std::max_element(votes.begin(), votes.end(),
                                    [](auto& a, auto& b) { return a.second < b.second; })
                ->first;
        };
        const std::size_t band = std::max<std::size_t>(3, rows.size() / 12);
        const int firstEntity = level.ratios.empty() ? 0 : level.ratios.front().entityIndex;
        const int lastEntity = level.ratios.empty() ? static_cast<int>(level.entities.size()) - 1
                                                    : level.ratios.back().entityIndex;
        const auto bottom = entityClasses(firstEntity), top = entityClasses(lastEntity);
        EXPECT_NE(std::find(bottom.begin(), bottom.end(), dominant(rows.size() - band, rows.size())),
                  bottom.end())
            << "the first layer is not at the bottom";
        // A lid of a candy's own colour cannot be told from that candy at the top.
        bool lidLikeACandy = false;
        for (const auto& c : colours) lidLikeACandy = lidLikeACandy || ShadeDistance(c, lid) < 0.02f;
        if (!lidLikeACandy) {
            EXPECT_NE(std::find(top.begin(), top.end(), dominant(0, band)), top.end())
                << "the last layer is not on top";
        }
    }
}

TEST(ReferencePicturesTest, EveryOneJarPuzzleGetsAPictureAndSortingPuzzlesNone) {
    engine::Engine engine(engine::EngineOptions{});
    std::string error;
    auto& library = game::ContentLibrary::Get();
    ASSERT_TRUE(library.Load(game::ContentPaths::DefaultContentDir(), error)) << error;
    ASSERT_TRUE(game::ChallengeLibrary::Get().Load(
        game::ContentPaths::ChallengesDir(game::ContentPaths::DefaultContentDir()), library.catalogue(),
        library.levelSet(), error))
        << error;
    TempDir out;
    const auto run = Shell(Bin("confetto") + " --headless --size 540x960 --seed 1 --data-dir " +
                           (out.path / "data").string() + " --render-references " + out.path.string() +
                           " --render-challenges");
    ASSERT_EQ(run.code, 0) << run.out;
    const auto& puzzles = game::ChallengeLibrary::Get().puzzles();
    ASSERT_FALSE(puzzles.empty());
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
        const fs::path file = game::ReferencePictures::FileFor(
            out.path.string(), game::ReferencePictures::ChallengeResource(static_cast<int>(i)));
        EXPECT_EQ(fs::exists(file), puzzles[i].jars.size() == 1) << puzzles[i].title;
    }
}
