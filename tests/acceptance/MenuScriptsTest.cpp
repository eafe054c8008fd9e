// The menu's scripts in tests/acceptance/scripts, played by the real binary from a fresh store:
// the first tutorial, music off in the settings, and back then restart in a level.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using test::Bin;
using test::Shell;

namespace {

// Plays prepared input scripts through the game, then checks the traces they leave: the event log,
// the analytics files and the stored settings. Scripts come from the source tree, while what the
// game stores goes under the scratch folder. Runs within one test share that data folder, which is
// how a setting made by one run reaches the next.
class MenuScriptsTest : public ::testing::Test {
protected:
    void SetUp() override {
        tmp = std::make_unique<test::TempDir>("confetto-menu-scripts");
        dir = tmp->path();
    }
    // Extra arguments follow the script's path, so a caller can add options such as "--scene 1"
    // without repeating the rest.
    test::ShellResult Play(const std::string& script, const std::string& args = "") {
        const fs::path path = fs::path(CONFETTO_SOURCE_DIR) / "tests/acceptance/scripts" / script;
        return Shell(Bin("confetto") + " --no-render --data-dir " + (dir / "data").string() + " --script " +
                     path.string() + " " + args);
    }
    std::string Pref(const std::string& key) {
        auto r =
            Shell(Bin("confetto-author") + " prefs get " + key + " --data-dir " + (dir / "data").string());
        while (!r.out.empty() && r.out.back() == '\n') r.out.pop_back();
        return r.out;
    }
    /// The names of the analytics events of every sink, one per line.
    std::string AnalyticsNames() {
        std::string names;
        // The order of the files is unspecified, so callers search for a name and do not rely on
        // its position. A missing folder throws and fails the test.
        for (const auto& file : fs::directory_iterator(dir / "data" / "analytics")) {
            std::ifstream in(file.path());
            std::string line;
            while (std::getline(in, line)) {
                const auto e = nlohmann::json::parse(line, nullptr, false);
                // Lines that are not objects or carry no name are skipped. The newline closes each
                // name, so a search for "tutorial_ended\n" does not match a longer name that
                // merely begins that way.
                if (e.is_object() && e.contains("name")) names += e["name"].get<std::string>() + "\n";
            }
        }
        return names;
    }
    std::unique_ptr<test::TempDir> tmp;
    fs::path dir;
};

TEST_F(MenuScriptsTest, PlayFromTheMenuShowsTutorial1AndATouchEndsIt) {
    const auto run = Play("menu-tutorial.jsonl", "--events-out " + (dir / "events.jsonl").string());
    ASSERT_EQ(run.code, 0) << run.out;
    std::ifstream in(dir / "events.jsonl");
    std::string line, tutorial;
    while (std::getline(in, line)) {
        const auto e = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(e.is_object()) << line;
        const std::string channel = e["channel"];
        // rfind from position 0 can match only at the start, which makes this a prefix test.
        if (channel.rfind("onTutorial", 0) == 0) tutorial += channel + " " + e["payload"].dump() + "\n";
    }
    // Comparing the whole text also checks order and number: a second start, a missing end or
    // another tutorial's number would fail.
    EXPECT_EQ(tutorial, "onTutorialStarted 1\nonTutorialEnded 1\n");
    const std::string names = AnalyticsNames();
    EXPECT_NE(names.find("tutorial_started\n"), std::string::npos) << names;
    EXPECT_NE(names.find("tutorial_ended\n"), std::string::npos) << names;
}

TEST_F(MenuScriptsTest, MusicTurnedOffStaysOffAtTheNextStart) {
    const auto run = Play("settings-music-off.jsonl");
    ASSERT_EQ(run.code, 0) << run.out;
    const std::string stored = Pref("settings.json");
    // The search is textual and relies on the settings being stored without a space after the
    // colon.
    EXPECT_NE(stored.find("\"music\":false"), std::string::npos) << stored;
    // Music has its own switch: turning it off must leave audio as a whole on.
    EXPECT_NE(stored.find("\"audio\":true"), std::string::npos) << stored;
    // The next start reads it back and keeps it as it is.
    std::ofstream(dir / "quit.jsonl") << "{\"wait_frames\": 5}\n{\"quit\": true}\n";
    // Play looks only in the source tree, so the command is put together here for a script in the
    // scratch folder.
    const auto again = Shell(Bin("confetto") + " --no-render --data-dir " + (dir / "data").string() +
                             " --script " + (dir / "quit.jsonl").string());
    ASSERT_EQ(again.code, 0) << again.out;
    // The full text is compared, so even a rewrite that only reordered the keys would fail.
    EXPECT_EQ(Pref("settings.json"), stored);
}

TEST_F(MenuScriptsTest, BackInALevelThenRestartRestartsIt) {
    // The scene argument starts the run in a level, where the script's back and restart steps
    // apply.
    const auto run = Play("pause-restart.jsonl", "--scene 1");
    ASSERT_EQ(run.code, 0) << run.out;
    const std::string names = AnalyticsNames();
    EXPECT_NE(names.find("level_restarted\n"), std::string::npos) << names;
}

}  // namespace
