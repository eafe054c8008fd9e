// Runs the real binaries the way a player or a developer would.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using test::Bin;
using test::Shell;

// Each test has its own temporary folder, and dir is a path inside it that does not exist yet.
// Tests that need files there before the game starts create the folder themselves.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        tmp = std::make_unique<test::TempDir>("confetto-startup");
        dir = fs::path(tmp->path()) / "data";  // made by the game itself
    }
    std::unique_ptr<test::TempDir> tmp;
    fs::path dir;
};

TEST_F(StartupTest, HeadlessRunWritesTheDefaultSettingsRecord) {
    const auto game = Shell(Bin("confetto") + " --headless --frames 120 --data-dir " + dir.string());
    ASSERT_EQ(game.code, 0) << game.out;
    // A second program reads the record after the game has exited, so the value must have reached
    // the store on disk. The comparison is exact, including key order and the trailing newline.
    const auto get = Shell(Bin("confetto-author") + " prefs get settings.json --data-dir " + dir.string());
    ASSERT_EQ(get.code, 0) << get.out;
    EXPECT_EQ(get.out,
              "{\"audio\":true,\"music\":true,\"vibration\":true,\"rated\":false,\"activeIndex\":[0,1,2],"
              "\"enabledSkins\":\"0,1,2\",\"enabledSkinTypes\":\"0,1,2\"}\n");
}

TEST_F(StartupTest, GarbageStoreIsMovedAsideAndTheGameStarts) {
    fs::create_directories(dir);
    // A SQLite file begins with a fixed header text, so 4096 times 'x' cannot be opened as a
    // database.
    std::ofstream(dir / "prefs.sqlite") << std::string(4096, 'x');
    const auto game = Shell(Bin("confetto") + " --no-render --frames 10 --data-dir " + dir.string());
    ASSERT_EQ(game.code, 0) << game.out;
    int aside = 0;
    // The comparison adds 1 for each file name that contains "damaged", and exactly one is
    // expected. The prefs query below then shows that a new, readable store has taken the old
    // one's place.
    for (auto& e : fs::directory_iterator(dir))
        aside += e.path().filename().string().find("damaged") != std::string::npos;
    EXPECT_EQ(aside, 1);
    EXPECT_EQ(Shell(Bin("confetto-author") + " prefs get settings.json --data-dir " + dir.string()).code, 0);
}

TEST_F(StartupTest, WrongCommandLinesAndMissingDisplayFailClearly) {
    const auto size = Shell(Bin("confetto") + " --no-render --size big --data-dir " + dir.string());
    EXPECT_NE(size.code, 0);
    EXPECT_NE(size.out.find("WxH"), std::string::npos) << size.out;
    const auto scene =
        Shell(Bin("confetto") + " --no-render --frames 1 --scene nowhere --data-dir " + dir.string());
    EXPECT_NE(scene.code, 0);
    EXPECT_NE(scene.out.find("nowhere"), std::string::npos) << scene.out;
    // Both variables are removed, so no display is found even when the tests run on a desktop.
    // This command leaves out --no-render, because the game must try to open a window for the
    // message to appear.
    const auto display = Shell("env -u DISPLAY -u WAYLAND_DISPLAY " + Bin("confetto") +
                               " --frames 1 --data-dir " + dir.string());
    EXPECT_NE(display.code, 0);
    EXPECT_NE(display.out.find("--headless"), std::string::npos) << display.out;
}

TEST_F(StartupTest, DamagedContentStopsTheGameWithTheSameMessageAsTheValidator) {
    fs::create_directories(dir / "content");
    // The content is damaged in a copy, so the source tree stays intact for the other tests.
    fs::copy(fs::path(CONFETTO_SOURCE_DIR) / "content", dir / "content", fs::copy_options::recursive);
    std::string levels;
    {
        // The inner block closes this stream before the same file is written again below.
        std::ifstream in(dir / "content" / "levels.json");
        levels.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The first level's jar points past the catalogue's nine jars.
    const auto at = levels.find("\"jar\":");
    ASSERT_NE(at, std::string::npos);
    // The text "jar": is 6 characters long, so the search begins at the number. With "jar":4 at
    // offset 100, end is 107 and the 7 characters from 100 become "jar":99.
    const auto end = levels.find_first_not_of("0123456789", at + 6);
    levels.replace(at, end - at, "\"jar\":99");
    std::ofstream(dir / "content" / "levels.json") << levels;
    const std::string content = " --content-dir " + (dir / "content").string();
    // Game and validator read the same damaged folder, so both must fail and name levels.json.
    const auto game = Shell(Bin("confetto") + " --no-render --frames 5 --data-dir " + dir.string() + content);
    const auto check = Shell(Bin("confetto-author") + " validate-content" + content);
    EXPECT_NE(game.code, 0);
    EXPECT_NE(check.code, 0);
    EXPECT_NE(game.out.find("levels.json"), std::string::npos) << game.out;
    EXPECT_NE(game.out.find("'jar'"), std::string::npos) << game.out;
    EXPECT_NE(check.out.find("levels.json"), std::string::npos) << check.out;
}

}  // namespace
