// The services as a developer meets them: analytics files, rewarded videos, crash reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using nlohmann::json;
using test::Bin;
using test::Shell;

namespace {

// Each test runs the game as a separate process and judges it by exit code, printed output and the
// files under Data(). Data() is a subfolder, so a test can delete it between runs while the
// scripts written beside it in dir stay.
class ServicesRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        tmp = std::make_unique<test::TempDir>("confetto-services-run");
        dir = tmp->path();
    }
    void TearDown() override { tmp.reset(); }
    fs::path Data() const { return dir / "data"; }
    std::string Game(const std::string& args) const {
        return Bin("confetto") + " --no-render --data-dir " + Data().string() + " " + args;
    }
    // A service without a file gives an empty list, so a case that expects no events also holds
    // when nothing was written. A malformed line makes json::parse throw, which fails the test.
    std::vector<json> Events(const std::string& service) const {
        std::vector<json> out;
        std::ifstream in(Data() / "analytics" / (service + ".jsonl"));
        for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
        return out;
    }
    /// The "name params" of a service's events whose name starts with `prefix`.
    std::vector<std::string> Named(const std::string& service, const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& e : Events(service)) {
            const std::string name = e["name"];
            // rfind with position 0 matches only at the start of the name. dump() writes compact
            // JSON, so an entry reads like: level_begin {"level_name":"1"}.
            if (name.rfind(prefix, 0) == 0) out.push_back(name + " " + e["params"].dump());
        }
        return out;
    }
    static std::size_t Count(const std::string& text, const std::string& what) {
        std::size_t n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
    std::unique_ptr<test::TempDir> tmp;
    fs::path dir;
};

TEST_F(ServicesRunTest, ThreeLevelsReachAllFourAnalyticsServices) {
    const auto run =
        Shell("CONFETTO_ANALYTICS_DEV_KEY=dev-key-for-tests CONFETTO_AD_APP_KEY=app-key-for-tests " +
              Game("--autoplay --levels 3 --seed 1"));
    ASSERT_EQ(run.code, 0) << run.out;
    // Both keys passed in the environment end in the same text, so this one search catches either
    // of them in the output.
    EXPECT_EQ(run.out.find("-key-for-tests"), std::string::npos) << "keys must never be logged";
    // The services report a level in two shapes. For level 2, "named" expects level_begin with
    // level_name "2" as a parameter, while "numbered" expects level_begin_2 with empty parameters.
    std::vector<std::string> named, numbered;
    for (int n = 1; n <= 3; ++n) {
        const std::string p = "{\"level_name\":\"" + std::to_string(n) + "\"}";
        named.push_back("level_begin " + p);
        named.push_back("level_finish " + p);
        numbered.push_back("level_begin_" + std::to_string(n) + " {}");
        numbered.push_back("level_finish_" + std::to_string(n) + " {}");
    }
    // Comparing whole vectors also checks the order, begin before finish for levels 1 to 3, and
    // rejects a repeated or additional level_ event.
    EXPECT_EQ(Named("social", "level_"), named);
    EXPECT_EQ(Named("engine-analytics", "level_"), named);
    EXPECT_EQ(Named("attribution", "level_"), numbered);
    EXPECT_EQ(Named("app-analytics", "level_"), numbered);
}

TEST_F(ServicesRunTest, RewardedVideoOutcomesInEachAdMode) {
    // One run per --ads mode. The events are the rv_ records that each of the four services must
    // hold afterwards, with the same text in all of them.
    struct Case {
        std::string mode;
        std::string script;
        std::vector<std::string> log;  // in this order
        std::vector<std::string> events;
    };
    // Ends all three scripts. In "fill" it follows the wait for the reward and the click that
    // closes the video, so "not rewarded" comes from a later request; in the other modes it is the
    // whole script.
    const std::string wait = "{\"wait_log\": \"Ad test: not rewarded\", \"timeout\": 30}\n{\"quit\": true}\n";
    const std::vector<Case> cases = {
        {"fill",
         "{\"wait_log\": \"Ad test: rewarded\", \"timeout\": 30}\n{\"click\": "
         "\"AdVideo/SafeArea/buttonClose\"}\n" +
             wait,
         {"OnRVAdEnded", "RVAdRewardedEvent", "Ad test: rewarded", "OnRVAdClosedEvent",
          "Ad test: not rewarded"},
         {"rv_ended {\"type\":\"GAME_DOUBLE_COINS\"}", "rv_rewarded {\"type\":\"GAME_DOUBLE_COINS\"}",
          "rv_closed {\"type\":\"GAME_DOUBLE_COINS\"}"}},
        {"nofill", wait, {"Reawrd video not available", "Ad test: not rewarded"}, {}},
        {"fail",
         wait,
         {"Error: The video could not be played, Error Code: 520, Code: 520", "Ad test: not rewarded"},
         {"rv_show_failed {\"reason\":\"The video could not be played\"}"}},
    };
    for (const auto& c : cases) {
        // Clears the analytics files of the previous mode, so the events read below belong to this
        // run alone.
        fs::remove_all(Data());
        std::ofstream(dir / "ad.jsonl") << c.script;
        const auto run =
            Shell(Game("--scene ad-video --ads " + c.mode + " --script " + (dir / "ad.jsonl").string()));
        ASSERT_EQ(run.code, 0) << c.mode << "\n" << run.out;
        // Each search starts behind the previous match, so a line that is printed too early counts
        // as missing. This is what enforces the order of c.log.
        std::size_t at = 0;
        for (const auto& line : c.log) {
            const auto found = run.out.find(line, at);
            ASSERT_NE(found, std::string::npos) << c.mode << ": " << line << " missing or out of order\n"
                                                << run.out;
            at = found + line.size();
        }
        // Counts the expected callback lines, 2 for "fill" and 1 for each other mode. The ordered
        // search above would overlook an additional callback; comparing this number with the total
        // in the output does not.
        const auto told =
            std::count_if(c.log.begin(), c.log.end(), [](auto& l) { return l.rfind("Ad test:", 0) == 0; });
        EXPECT_EQ(Count(run.out, "Ad test:"), static_cast<std::size_t>(told))
            << c.mode << ": each callback once";
        for (const std::string service : {"social", "attribution", "engine-analytics", "app-analytics"})
            EXPECT_EQ(Named(service, "rv_"), c.events) << c.mode << " " << service;
    }
    // An unknown mode must end in an error that names the option. The frame limit keeps the run
    // short should the value be accepted after all.
    const auto wrong = Shell(Game("--ads sometimes --frames 1"));
    EXPECT_NE(wrong.code, 0);
    EXPECT_NE(wrong.out.find("--ads"), std::string::npos) << wrong.out;
}

// The player finishes a level and asks for the tripled coins: what the ad network answers
// reaches the panel and the four services, in the network's order.
TEST_F(ServicesRunTest, TheLevelEndVideoInEachAdMode) {
    // Shared opening of the three scripts: start the level, press f1, wait for the completed
    // panel, and click through to buttonDouble, which asks for the video. Each case then adds its
    // own waits in rest.
    const std::string toTheButton = R"({"wait_log": "STARTING LEVEL INDEX", "timeout": 30}
{"wait_seconds": 1.5}
{"key": "f1"}
{"wait_panel": "Panel-LevelCompleted", "timeout": 10}
{"wait_seconds": 2}
{"click": "Panels/Panel-LevelCompleted/SafeArea/LidChoice/Card/Body/buttonDone"}
{"wait_seconds": 5}
{"click": "Panels/Panel-LevelCompleted/SafeArea/Result/Card/Body/buttonDouble"}
)";
    struct Case {
        std::string mode, rest;
        std::vector<std::string> log;  // in this order
        std::vector<std::string> events;
    };
    const std::string placement = "{\"type\":\"GAME_DOUBLE_COINS\"}";
    // In "fill" the close button is clicked only once the reward is in the log, so the reward must
    // come first. OnContinue has to appear between the reward and the close. The other two modes
    // show no video to close, so their scripts only wait for the message.
    const std::vector<Case> cases = {
        {"fill",
         R"({"wait_log": "RVAdRewardedEvent", "timeout": 20}
{"click": "AdVideo/SafeArea/buttonClose"}
{"wait_log": "OnRVAdClosedEvent", "timeout": 5}
)",
         {"OnRVAdEnded", "RVAdRewardedEvent", "OnContinue", "OnRVAdClosedEvent"},
         {"rv_ended " + placement, "rv_rewarded " + placement, "rv_closed " + placement}},
        {"nofill",
         R"({"wait_log": "Reawrd video not available", "timeout": 5}
)",
         {"Reawrd video not available"},
         {}},
        {"fail",
         R"({"wait_log": "Error: ", "timeout": 5}
)",
         {"Error: The video could not be played, Error Code: 520, Code: 520"},
         {"rv_show_failed {\"reason\":\"The video could not be played\"}"}},
    };
    for (const auto& c : cases) {
        fs::remove_all(Data());
        // The temporary stream is destroyed at the end of this statement, so the script is
        // complete on disk before the game starts. The final second before quit gives a late or
        // repeated callback time to reach the log.
        std::ofstream(dir / "end.jsonl")
            << toTheButton << c.rest << "{\"wait_seconds\": 1}\n{\"quit\": true}\n";
        const auto run =
            Shell(Game("--scene 1 --ads " + c.mode + " --script " + (dir / "end.jsonl").string()));
        ASSERT_EQ(run.code, 0) << c.mode << "\n" << run.out;
        std::size_t at = 0;
        for (const auto& line : c.log) {
            const auto found = run.out.find(line, at);
            ASSERT_NE(found, std::string::npos) << c.mode << ": " << line << " missing or out of order\n"
                                                << run.out;
            at = found + line.size();
        }
        // The ordered search accepts repeats, so the reward is counted separately: exactly one
        // when a video was watched, none when it was unavailable or failed.
        EXPECT_EQ(Count(run.out, "RVAdRewardedEvent"), c.mode == "fill" ? 1u : 0u) << c.mode;
        for (const std::string service : {"social", "attribution", "engine-analytics", "app-analytics"})
            EXPECT_EQ(Named(service, "rv_"), c.events) << c.mode << " " << service;
    }
}

TEST_F(ServicesRunTest, ACrashLeavesOneReportThatTheNextStartSends) {
    // The echo runs after the crash and prints the game's status. crash.code would be that of the
    // echo, so the test looks for the status in the output.
    const auto crash = Shell(Game("--crash-test") + "; echo \"exit status $?\"");
    EXPECT_NE(crash.out.find("exit status 139"), std::string::npos) << crash.out;  // 128 + SIGSEGV
    std::vector<fs::path> reports;
    // Only regular files count as reports, so a subfolder such as "sent" is not mistaken for one.
    // The iterator throws if the crashes folder was not made, which also fails the test.
    for (auto& e : fs::directory_iterator(Data() / "crashes"))
        if (e.is_regular_file()) reports.push_back(e.path());
    ASSERT_EQ(reports.size(), 1u);
    std::ifstream in(reports[0]);
    const std::string report((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(report.find("signal: SIGSEGV"), std::string::npos) << report;
    EXPECT_NE(report.find("CrashOnPurpose"), std::string::npos) << report;
    EXPECT_NE(report.find("Local ad network"), std::string::npos) << "the last log lines\n" << report;

    // The path in reports[0] was noted before this start, so the test can follow that same file
    // from crashes into crashes/sent.
    const auto next = Shell(Game("--frames 5"));
    ASSERT_EQ(next.code, 0) << next.out;
    EXPECT_EQ(Count(next.out, "Crash reporting: sent 1 report"), 1u) << next.out;
    EXPECT_FALSE(fs::exists(reports[0]));
    EXPECT_TRUE(fs::exists(Data() / "crashes" / "sent" / reports[0].filename()));
    // With the report moved to "sent", a further start has nothing to send and must not mention
    // crash reporting at all.
    const auto third = Shell(Game("--frames 5"));
    EXPECT_EQ(Count(third.out, "Crash reporting"), 0u) << third.out;
}

TEST_F(ServicesRunTest, AnUnwritableAnalyticsFolderCostsOneWarning) {
    fs::create_directories(Data());
    // A regular file in the folder's place makes the writes fail even for root, which permission
    // bits would not achieve.
    std::ofstream(Data() / "analytics") << "a file where the folder should be";
    const auto run = Shell(Game("--autoplay --levels 2 --seed 1"));
    ASSERT_EQ(run.code, 0) << run.out;
    // Two levels produce several events, but the failure may be reported only once. The second
    // count shows that the run printed no other warning either.
    EXPECT_EQ(Count(run.out, "Analytics: cannot write"), 1u) << run.out;
    EXPECT_EQ(Count(run.out, "[warning]"), 1u) << run.out;
}

}  // namespace
