// Wrong command lines and scripts are refused at once with one clear line, and make nothing.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/platform/GraphicsLimits.h"
#include "tests/support/Missing.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using test::Bin;
using test::Shell;

namespace {

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        tmp = std::make_unique<test::TempDir>("confetto-cli");
        dir = tmp->path();
    }
    void TearDown() override { tmp.reset(); }
    // The case's arguments follow the fixed ones, so a case with --frames or --data-dir gives that
    // option a second time.
    test::ShellResult Game(const std::string& args) const {
        return Shell(Bin("confetto") + " --no-render --frames 2 --data-dir '" + (dir / "data").string() +
                     "' " + args);
    }
    std::unique_ptr<test::TempDir> tmp;
    fs::path dir;
};

TEST_F(CommandLineTest, BadValuesAreRefusedWithTheirRealBounds) {
    // Neither of the two folder levels exists, so if the game made any part of the path, the check
    // after the loop would find it.
    const std::string missing = (dir / "missing/sub").string();
    struct Case {
        std::string args, says;
    };
    // Several cases sit just past a bound, such as 0 where 1 is the least and 16385 where 16384 is
    // the most. Insets of 60 on two opposite sides take 120 out of a screen of 100, so nothing is
    // left.
    const Case cases[] = {
        {"--frames -1", "Value -1 not in range 0 to 2147483647"},
        {"--levels 0", "Value 0 not in range 1 to 1000000"},
        {"--size 540x960junk", "expected WxH"},
        {"--size 540", "expected WxH"},
        {"--size 16385x100", "from 1 to 16384 pixels"},
        {"--safe-area nan,0,0,0", "expected four pixel counts"},
        {"--safe-area 0,0,0", "expected four pixel counts"},
        {"--safe-area 1e30,60,0,120", "leave nothing of the 540x960 screen"},
        {"--size 100x100 --safe-area 0,60,0,60", "leave nothing of the 100x100 screen"},
        {"--report " + missing + "/r.json", "does not exist"},
        {"--log-file " + missing + "/log.txt", "does not exist"},
        {"--events-out " + missing + "/e.jsonl", "does not exist"},
        {"--screenshot " + missing + "/s.png", "does not exist"},
        {"--report " + dir.string(), "is a folder"},
        {"--data-dir ''", "--data-dir"},
    };
    for (const Case& c : cases) {
        const auto r = Game(c.args);
        EXPECT_NE(r.code, 0) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
        EXPECT_EQ(r.out.find("17976"), std::string::npos) << c.args << "\n" << r.out;
    }
    EXPECT_FALSE(fs::exists(dir / "missing")) << "no folder is made for an output";
    // Valid values in the same setup must succeed, which shows that the refusals come from the
    // arguments. Insets of 60 and 120 leave 780 of the 960 pixels.
    EXPECT_EQ(Game("--size 540x960 --safe-area 0,60,0,120").code, 0);
}

TEST_F(CommandLineTest, ASizePastTheGlDriversLimitIsRefusedWithTheLimit) {
    // SDL picks its video driver when the subsystem starts, so the hint must come first.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    engine::GraphicsLimits limits;
    std::string why;
    const bool asked =
        SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && engine::GraphicsLimits::Query(true, limits, &why);
    // The limits are already copied out, so video can close before the game opens its own.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!asked) CONFETTO_MISSING() << "no offscreen GL here: " << why;
    const int past = limits.maxWidth + 1;
    // Game() would add --no-render; this run goes headless instead, since the limit belongs to the
    // GL driver.
    const auto r = Shell(Bin("confetto") + " --headless --frames 2 --data-dir '" + (dir / "data").string() +
                         "' --size " + std::to_string(past) + "x100");
    EXPECT_NE(r.code, 0) << r.out;
    // The fixed bound answers before the driver's. A driver limit of 16384 makes the width 16385
    // and brings the general message, while 8192 gives 8193, which only the driver's limit
    // refuses.
    const std::string says =
        past > 16384 ? std::string("from 1 to 16384 pixels")
                     : "at most " + std::to_string(limits.maxWidth) + "x" + std::to_string(limits.maxHeight);
    EXPECT_NE(r.out.find(says), std::string::npos) << r.out;
}

TEST_F(CommandLineTest, ScriptsThatCannotRunAreRefusedBeforeTheRun) {
    struct Case {
        std::string script, says;
    };
    const Case cases[] = {
        {"{\"wait_seconds\": 1e30}", "wait_seconds must be from 0 to 3600"},
        {"{\"wait_seconds\": -1}", "wait_seconds must be from 0 to 3600"},
        {"{\"wait_frames\": 99999999999}", "wait_frames must be from 0 to 216000"},
        {"{\"wait_event\": \"onLevelStarted\", \"timeout\": 1e30}", "timeout must be"},
        {"{\"wait_event\": \"onLevelStarted\", \"timeout\": 0}", "timeout must be"},
    };
    for (const Case& c : cases) {
        std::ofstream(dir / "s.jsonl") << "{\"wait_frames\": 1}\n" << c.script << "\n";
        const auto r = Game("--script '" + (dir / "s.jsonl").string() + "'");
        EXPECT_NE(r.code, 0) << c.script << "\n" << r.out;
        EXPECT_NE(r.out.find("s.jsonl:2: " + c.says), std::string::npos) << c.script << "\n" << r.out;
    }
    // The folder exists, so a test for existence alone would let it through.
    const auto folder = Game("--script '" + dir.string() + "'");
    EXPECT_NE(folder.code, 0);
    EXPECT_NE(folder.out.find("is not a file"), std::string::npos) << folder.out;
}

}  // namespace
