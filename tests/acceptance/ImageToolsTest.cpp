// The level preview and the screenshot recorder through the real game binary.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Texture2D.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using test::Bin;
using test::Shell;

namespace {

// Runs the game as a child process on a scratch folder and judges it by the files it leaves:
// pictures are loaded back and their pixels counted. Commands built by Game share one data folder,
// so a second run in a test finds what the first one stored. Size and seed are the same for each
// run, which keeps the pixel regions and thresholds below meaningful.
class ImageToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        tmp = std::make_unique<test::TempDir>("confetto-images");
        dir = tmp->path();
    }
    void TearDown() override { tmp.reset(); }
    std::string Game(const std::string& args) {
        return Bin("confetto") + " --headless --size 540x960 --seed 1 --data-dir " + (dir / "data").string() +
               " " + args;
    }
    std::unique_ptr<test::TempDir> tmp;
    fs::path dir;
    engine::Engine engine{engine::EngineOptions{}};
};

// The signature fills 8 bytes, the IHDR length and type 8, width and height 8 and the bit depth 1,
// so the colour type is byte 25, the last one read. A missing or shorter file fails the read and
// gives -1.
int PngColourType(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char header[26] = {};
    in.read(header, sizeof header);
    return in ? static_cast<unsigned char>(header[25]) : -1;
}

TEST_F(ImageToolsTest, AMissingTargetPictureShowsThePreviewAndKeepsIt) {
    // An empty picture folder: the level has no baked picture.
    fs::create_directories(dir / "none");
    const std::string shot = (dir / "hud.png").string();
    auto run = Shell(
        Game("--scene 1 --frames 90 --references-dir " + (dir / "none").string() + " --screenshot " + shot));
    ASSERT_EQ(run.code, 0) << run.out;
    const fs::path kept = dir / "data" / "previews" / "Level0.png";
    // Fatal, because last_write_time below throws for a missing file.
    ASSERT_TRUE(fs::exists(kept)) << run.out;
    auto hud = engine::Texture2D::LoadFromFile(shot);
    ASSERT_TRUE(hud);
    // The target card in the top right corner shows the red candies of the first level.
    int red = 0;
    // Rows count upwards, so at 540x960 this scans rows 720 to 959 and columns 360 to 539.
    for (int y = hud->height() * 3 / 4; y < hud->height(); ++y)
        for (int x = hud->width() * 2 / 3; x < hud->width(); ++x) {
            const engine::Color c = hud->GetPixel(x, y);
            // The limits on green and blue keep white and yellow pixels out of the count.
            if (c.r > 0.6f && c.g < 0.35f && c.b < 0.4f) ++red;
        }
    EXPECT_GT(red, 200);

    // The next start reads the kept picture instead of building it again.
    const auto written = fs::last_write_time(kept);
    run = Shell(Game("--scene 1 --frames 90 --references-dir " + (dir / "none").string()));
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(fs::last_write_time(kept), written);
}

TEST_F(ImageToolsTest, F9TakesAScreenshotAndF10RecordsTransparentFrames) {
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the game starts.
    std::ofstream(dir / "keys.jsonl")
        << "{\"wait_frames\": 30}\n{\"key\": \"f9\"}\n{\"wait_frames\": 2}\n"
           "{\"key_down\": \"f10\"}\n{\"wait_frames\": 12}\n{\"key_up\": \"f10\"}\n"
           "{\"wait_frames\": 3}\n{\"quit\": true}\n";
    const auto run = Shell(Game("--scene 1 --script " + (dir / "keys.jsonl").string()));
    ASSERT_EQ(run.code, 0) << run.out;
    const fs::path recordings = dir / "data" / "recordings";
    EXPECT_TRUE(fs::exists(recordings / "screenshot1.png")) << run.out;
    const fs::path first = recordings / "Screenshots" / "0000 shot.png";
    ASSERT_TRUE(fs::exists(first)) << run.out;
    // F10 is held for 12 frames and numbering starts at 0000, so a tenth picture must exist with
    // two frames to spare.
    EXPECT_TRUE(fs::exists(recordings / "Screenshots" / "0009 shot.png"));
    EXPECT_EQ(PngColourType(first), 6);
    auto frame = engine::Texture2D::LoadFromFile(first.string());
    ASSERT_TRUE(frame);
    // The background shows through; the dispenser's candies do not.
    EXPECT_EQ(frame->GetPixel(5, 5).a, 0.0f);
    EXPECT_EQ(frame->GetPixel(frame->width() - 5, frame->height() / 2).a, 0.0f);
    int opaque = 0;
    for (int y = 0; y < frame->height(); ++y)
        for (int x = 0; x < frame->width(); ++x) opaque += frame->GetPixel(x, y).a > 0.99f;
    // A frame that is transparent everywhere would pass both alpha checks above; this one rules it
    // out.
    EXPECT_GT(opaque, 1000);
}

}  // namespace
