// The bot through five level ends of the real binary (F1 fills each bottle): what the report
// says it was paid is what the store holds, with and without rewarded videos.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using test::Bin;
using test::Shell;

namespace {

// Plays five level ends in one run and compares three accounts of the pay: the game's report, the
// store as a second program reads it, and the analytics log. The test parameter is the ad mode; it
// goes to the game unchanged and also picks the expected multiplier and video counts. Coins and
// diamonds are summed level by level from the report before the stored totals are compared with
// them, so a payment missing on either side shows up.
class LevelEndRunTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        tmp = std::make_unique<test::TempDir>("confetto-levelend-" + GetParam());
        dir = tmp->path();
        std::ofstream script(dir / "fill.jsonl");
        // One block of steps per level: each waits for the next level's start line before pressing
        // F1, so a single script serves the whole run. The stream is local and closes when SetUp
        // returns, before the game reads the file.
        for (int i = 0; i < kLevels; ++i)
            script << "{\"wait_log\": \"STARTING LEVEL INDEX\", \"timeout\": 120}\n{\"wait_frames\": 5}\n"
                   << "{\"key\": \"f1\"}\n";
    }
    void TearDown() override { tmp.reset(); }
    // Trailing newlines are cut so that values compare with plain text such as "1". The exit code
    // is not looked at here.
    std::string Pref(const std::string& key) {
        auto r =
            Shell(Bin("confetto-author") + " prefs get " + key + " --data-dir " + (dir / "data").string());
        while (!r.out.empty() && r.out.back() == '\n') r.out.pop_back();
        return r.out;
    }
    // A bound belongs to the higher class: 0.89 gives 2 stars, 0.9 gives 3.
    static int Stars(double ratio) { return ratio < 0.5 ? 0 : ratio < 0.75 ? 1 : ratio < 0.9 ? 2 : 3; }

    static constexpr int kLevels = 5;
    std::unique_ptr<test::TempDir> tmp;
    fs::path dir;
};

TEST_P(LevelEndRunTest, TheWalletHoldsWhatTheReportSaysWasPaid) {
    const bool videos = GetParam() == "fill";
    const auto run =
        Shell(Bin("confetto") + " --no-render --autoplay --levels " + std::to_string(kLevels) +
              " --seed 1 --ads " + GetParam() + " --data-dir " + (dir / "data").string() + " --script " +
              (dir / "fill.jsonl").string() + " --report " + (dir / "r.json").string());
    ASSERT_EQ(run.code, 0) << run.out;
    std::ifstream in(dir / "r.json");
    // With exceptions off, a missing or broken report becomes a discarded value, which the next
    // check rejects.
    const auto report = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(report.is_object());
    ASSERT_EQ(report["levels"].size(), static_cast<std::size_t>(kLevels));
    int coins = 0, diamonds = 0;
    for (const auto& level : report["levels"]) {
        const int k = level["absolute_index"];
        EXPECT_EQ(level["stars"], Stars(level["true_score"].get<double>())) << k;
        EXPECT_DOUBLE_EQ(level["true_score"].get<double>(), 1.0) << "the bot closes with the level's own lid";
        // A perfect level pays 10 + its index, tripled by the video; the podium box adds diamonds.
        EXPECT_EQ(level["coins"], (videos ? 3 : 1) * (10 + k)) << k;
        // Only the fifth level, index 4, may pay diamonds, and there any amount above zero will
        // do.
        EXPECT_EQ(level["diamonds"].get<int>() > 0, k == 4) << k;
        coins += level["coins"].get<int>();
        diamonds += level["diamonds"].get<int>();
    }
    // The five levels pay 10 + 11 + 12 + 13 + 14 = 60 coins, or 180 with videos. The store starts
    // empty, so the sum is the whole balance.
    EXPECT_EQ(Pref("_coins"), std::to_string(coins));
    EXPECT_EQ(Pref("_diamonds"), std::to_string(diamonds));
    EXPECT_EQ(report["wallet"]["coins"], coins);
    EXPECT_EQ(report["wallet"]["diamonds"], diamonds);
    EXPECT_EQ(Pref("_mysteryBoxLevel"), "1");
    EXPECT_EQ(Pref("_absoluteLevelIndex"), std::to_string(kLevels));
    const auto records = nlohmann::json::parse(Pref("__LEVELS_RECORDS"), nullptr, false);
    ASSERT_TRUE(records.is_object());
    EXPECT_EQ(records["records"].size(), static_cast<std::size_t>(kLevels));

    // Each tripled payment was a watched video of its placement.
    int doubled = 0, watched = 0;
    // A log that does not exist yields no lines, which leaves both counts at 0, as expected
    // without videos.
    std::ifstream events(dir / "data" / "analytics" / "app-analytics.jsonl");
    for (std::string line; std::getline(events, line);) {
        if (line.find("rv_rewarded") == std::string::npos) continue;
        ++watched;
        doubled += line.find("GAME_DOUBLE_COINS") != std::string::npos;
    }
    EXPECT_EQ(doubled, videos ? kLevels : 0);
    EXPECT_EQ(watched, videos ? kLevels + 1 : 0) << "one more video buys the box's extra keys";
}

// Each value runs as a test of its own with a fresh scratch folder, so no balance carries over.
INSTANTIATE_TEST_SUITE_P(Ads, LevelEndRunTest, ::testing::Values("nofill", "fill"));

}  // namespace
