// The shop in the real game binary: a script buys the first lid, and what it bought and chose
// is still there after the next start.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using test::Bin;
using test::Shell;

namespace {

class ShopRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        tmp = std::make_unique<test::TempDir>("confetto-shop");
        data = (fs::path(tmp->path()) / "data").string();
    }
    test::ShellResult Author(const std::string& args) {
        return Shell(Bin("confetto-author") + " " + args + " --data-dir " + data);
    }
    std::string Pref(const std::string& key) {
        auto r = Author("prefs get " + key);
        while (!r.out.empty() && r.out.back() == '\n') r.out.pop_back();
        return r.out;
    }
    test::ShellResult Game(const std::string& args) {
        return Shell(Bin("confetto") + " --no-render --data-dir " + data + " " + args);
    }
    std::unique_ptr<test::TempDir> tmp;
    std::string data;
};

TEST_F(ShopRunTest, AScriptBuysTheFirstLidAndTheNextStartKeepsItAndTheChosenPodium) {
    ASSERT_EQ(Author("prefs set _coins 1000 --type int").code, 0);
    ASSERT_EQ(Author("prefs set _diamonds 100 --type int").code, 0);
    const std::string script =
        std::string(CONFETTO_SOURCE_DIR) + "/tests/acceptance/scripts/shop-buy-lid.jsonl";
    const auto run = Game("--script " + script);
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(Pref("_coins"), "700");
    // Seven lids were locked; the spin stops on the second of them, lid 3, and appends it.
    const auto owned = nlohmann::json::parse(Pref("__UNLOCKABLES"), nullptr, false);
    ASSERT_TRUE(owned.is_object());
    EXPECT_EQ(owned["unlockedItemsTypes"], nlohmann::json::parse("[1,3,3,3,3,4,2,2,0,2]"));
    EXPECT_EQ(owned["unlockedItemsIndices"], nlohmann::json::parse("[0,0,1,2,3,0,0,1,0,3]"));
    EXPECT_EQ(Pref("__UNLOCKABLES_SELECTED_Lead"), "3");

    // The second start buys a podium with the diamonds and chooses podium 0 again.
    std::ofstream(fs::path(tmp->path()) / "podium.jsonl") << R"({"wait_seconds": 1.2}
{"click": "buttonSkins"}
{"wait_panel": "Panel-Skins"}
{"wait_frames": 30}
{"click": "Panel-Skins/Card/Body/Footer/Offer/buttonUnlockRandom"}
{"wait_event": "onItemChanged", "timeout": 10}
{"click": "Panel-Skins/Card/Body/Pages/spawnPointGridTrs/GridPodium/Slot0"}
{"wait_frames": 5}
{"quit": true}
)";
    const auto second = Game("--script " + (fs::path(tmp->path()) / "podium.jsonl").string());
    ASSERT_EQ(second.code, 0) << second.out;
    EXPECT_EQ(Pref("_diamonds"), "0");
    EXPECT_EQ(Pref("__UNLOCKABLES_SELECTED_Podium"), "0");

    const auto third = Game("--frames 120");
    ASSERT_EQ(third.code, 0) << third.out;
    EXPECT_EQ(Pref("_coins"), "700");
    EXPECT_EQ(Pref("__UNLOCKABLES_SELECTED_Lead"), "3");
    EXPECT_EQ(Pref("__UNLOCKABLES_SELECTED_Podium"), "0");
    const auto kept = nlohmann::json::parse(Pref("__UNLOCKABLES"), nullptr, false);
    // Eight podiums were locked: the spin gave podium 8.
    EXPECT_EQ(kept["unlockedItemsTypes"], nlohmann::json::parse("[1,3,3,3,3,4,2,2,0,2,1]"));
    EXPECT_EQ(kept["unlockedItemsIndices"], nlohmann::json::parse("[0,0,1,2,3,0,0,1,0,3,8]"));
}

}  // namespace
