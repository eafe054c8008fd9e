// Plays the real game binary without graphics: the bot, the script driver and the event log.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/content/ContentPaths.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using test::Bin;
using test::Shell;

namespace {

// Each test gets its own scratch folder, and the two programs it starts share one data folder
// inside it: the game saves its progress there, and the author tool reads it back after the game
// has exited.
class PlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        tmp = std::make_unique<test::TempDir>("confetto-play");
        dir = tmp->path();
    }
    // Only builds the command line; the caller hands it to Shell. The data folder must stay the
    // one Pref reads, or the checks on saved values would look into a different store.
    std::string Game(const std::string& args) {
        return Bin("confetto") + " --no-render --data-dir " + (dir / "data").string() + " " + args;
    }
    std::string Pref(const std::string& key) {
        // Trailing line breaks are stripped so that callers can compare with plain text such as
        // "4". The empty check has to come first, because back() on an empty string is undefined.
        auto r =
            Shell(Bin("confetto-author") + " prefs get " + key + " --data-dir " + (dir / "data").string());
        while (!r.out.empty() && r.out.back() == '\n') r.out.pop_back();
        return r.out;
    }
    // The stream is a temporary that closes at the end of the statement, so the whole text is
    // written before a game starts. Opening it truncates the file, which lets one test write
    // several scripts in turn.
    void Script(const std::string& text) { std::ofstream(dir / "script.jsonl") << text; }
    std::unique_ptr<test::TempDir> tmp;
    fs::path dir;
};

TEST_F(PlayTest, TheBotPlaysFourLevelsThroughTheProgression) {
    const auto run = Shell(Game("--autoplay --levels 4 --seed 1 --report " + (dir / "r.json").string() +
                                " --events-out " + (dir / "events.jsonl").string()));
    ASSERT_EQ(run.code, 0) << run.out;
    std::ifstream in(dir / "r.json");
    // With exceptions turned off, a missing or broken report parses to a discarded value, which
    // is_object() rejects, so the test fails with an assertion instead of a throw.
    const auto report = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(report.is_object());
    ASSERT_EQ(report["levels"].size(), 4u);
    // Levels are not played in the order of their indices: the second one played, absolute index
    // 1, is level 2, and the third is level 1.
    const int positions[] = {0, 2, 1, 3};
    for (int i = 0; i < 4; ++i) {
        const auto& level = report["levels"][i];
        EXPECT_EQ(level["index"], positions[i]);
        EXPECT_EQ(level["absolute_index"], i);
        EXPECT_GE(level["match"].get<double>(), 0.95);
        EXPECT_GT(level["frames"].get<int>(), 0);
    }
    for (const char* spread : {"frame_time_ms", "frame_cpu_ms"})
        for (const char* key : {"p50", "p95", "p99", "max"})
            EXPECT_TRUE(report[spread].contains(key)) << spread;
    // Absolute indices 0 to 3 have been played, so the saved value already points at the next one,
    // 4.
    EXPECT_EQ(Pref("_absoluteLevelIndex"), "4");
    EXPECT_EQ(Pref("_levelsAfterMysteryBox"), "4");

    // Every raise of the hub is a JSON line; four levels started and four completed.
    std::ifstream events(dir / "events.jsonl");
    std::string line;
    int started = 0, completed = 0, candies = 0;
    while (std::getline(events, line)) {
        const auto e = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(e.is_object() && e.contains("frame") && e.contains("time") && e.contains("payload"))
            << line;
        const std::string channel = e["channel"];
        // Each comparison adds 1 or 0, so a line raises at most one of the three counts.
        started += channel == "onLevelStarted";
        completed += channel == "onLevelCompleted";
        candies += channel == "onCandyFound";
    }
    EXPECT_EQ(started, 4);
    EXPECT_EQ(completed, 4);
    // The bound is on the sum: more than 600 candies over the run, not more than 150 in each
    // level.
    EXPECT_GT(candies, 4 * 150);
}

// Level 1 has one button: key 1 holds it. Key names are read in any case, as the README writes them.
TEST_F(PlayTest, AScriptHoldsAKeyAndWaitsForCandies) {
    Script(R"({"wait_log": "STARTING LEVEL INDEX", "timeout": 10}
{"wait_seconds": 1}
{"key_down": "1"}
{"wait_event": "onCandyFound", "timeout": 10}
{"key_up": "1"}
{"key": "F1"}
{"wait_event": "onLevelCompleted", "timeout": 5}
{"quit": true}
)");
    const auto run = Shell(Game("--scene 1 --script " + (dir / "script.jsonl").string()));
    // The exit code is enough of a check: a wait that times out ends the run with a non-zero code,
    // as the next test shows, so 0 means that the awaited events came.
    EXPECT_EQ(run.code, 0) << run.out;
}

TEST_F(PlayTest, AStepThatCannotRunStopsTheRunNamingItsLine) {
    // The bad click sits on the second line, after a step that works, so the message has to carry
    // the real line number, counted from 1.
    Script("{\"wait_frames\": 2}\n{\"click\": \"Nowhere/Button\"}\n{\"quit\": true}\n");
    const auto missing = Shell(Game("--scene 1 --script " + (dir / "script.jsonl").string()));
    EXPECT_NE(missing.code, 0);
    EXPECT_NE(missing.out.find("script.jsonl:2"), std::string::npos) << missing.out;

    // No key is pressed and the bot is off, so the level cannot be completed and the wait must run
    // out.
    Script("{\"wait_event\": \"onLevelCompleted\", \"timeout\": 0.5}\n");
    const auto late = Shell(Game("--scene 1 --script " + (dir / "script.jsonl").string()));
    EXPECT_NE(late.code, 0);
    EXPECT_NE(late.out.find("script.jsonl:1"), std::string::npos) << late.out;

    Script("{\"wait_frames\": 1}\n{\"key\": \"Hyper-Space\"}\n");
    const auto key = Shell(Game("--scene 1 --script " + (dir / "script.jsonl").string()));
    EXPECT_NE(key.code, 0);
    EXPECT_NE(key.out.find("script.jsonl:2: unknown key name 'Hyper-Space'"), std::string::npos) << key.out;

    Script("{\"jump\": 3}\n");
    const auto unknown = Shell(Game("--scene 1 --script " + (dir / "script.jsonl").string()));
    EXPECT_NE(unknown.code, 0);
    EXPECT_NE(unknown.out.find("unknown command"), std::string::npos) << unknown.out;
}

// What a run plays comes from its seed, content and inputs alone: not from whether the level's
// target picture exists (a missing one is built as a preview mid-level), nor from how the
// content folder is spelled.
TEST_F(PlayTest, ALevelPlaysTheSameWhereverItsFilesAre) {
    // A 1x1 white PNG stands for the level's baked picture.
    static const unsigned char kPng[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
        0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00,
        0x00, 0x90, 0x77, 0x53, 0xde, 0x00, 0x00, 0x00, 0x0c, 0x49, 0x44, 0x41, 0x54, 0x78,
        0x9c, 0x63, 0xf8, 0xff, 0xff, 0x3f, 0x00, 0x05, 0xfe, 0x02, 0xfe, 0x0d, 0xef, 0x46,
        0xb8, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    fs::create_directories(dir / "pictures" / "Levels");
    std::ofstream(dir / "pictures" / "Levels" / "Level25.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(kPng), sizeof kPng);
    // An empty folder rather than a missing one, so the only difference from the first case is the
    // absent picture.
    fs::create_directories(dir / "none");
    const std::string content = game::ContentPaths::DefaultContentDir();
    // Leads back to the same folder through another string: "/a/content" becomes
    // "/a/content/../content/.".
    const std::string respelled = (fs::path(content) / ".." / fs::path(content).filename() / ".").string();
    struct Case {
        const char* name;
        std::string references, content;
    };
    // The first case is the baseline, and each later one changes a single thing: the references
    // folder, then the spelling of the content folder.
    const Case cases[] = {{"picture", (dir / "pictures").string(), content},
                          {"no-picture", (dir / "none").string(), content},
                          {"respelled", (dir / "pictures").string(), respelled}};
    std::string first;
    for (const auto& c : cases) {
        // Every case has a data folder of its own, so progress saved by one run cannot change the
        // next. That is why the command is built here and not with Game, which uses one shared
        // folder.
        const fs::path out = dir / c.name;
        fs::create_directories(out);
        const auto run =
            Shell(Bin("confetto") + " --no-render --autoplay --autoplay-range 25:25 --seed 1" +
                  " --data-dir " + (out / "data").string() + " --references-dir " + c.references +
                  " --content-dir " + c.content + " --events-out " + (out / "events.jsonl").string());
        ASSERT_EQ(run.code, 0) << c.name << "\n" << run.out;
        std::ifstream in(out / "events.jsonl");
        const std::string events((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Checked before the comparison, since logs that both stop early could be equal too. It
        // also ensures that the baseline is not empty, so only the first case can set it.
        ASSERT_NE(events.find("onLevelCompleted"), std::string::npos) << c.name;
        // The logs are compared byte for byte, including the frame and time of each event, so a
        // candy found one frame later is already a difference.
        if (first.empty())
            first = events;
        else
            EXPECT_TRUE(events == first) << c.name << " played the level otherwise";
    }
}

}  // namespace
