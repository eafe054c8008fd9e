/*
 * Checks the settings record, kept as one JSON text in PlayerPrefs. The first call of
 * Settings::Instance loads it, or writes the defaults when nothing is stored, and later calls
 * return the same object. A test that needs its own stored text must therefore write it before
 * that first call.
 */
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "game/core/Settings.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using game::Settings;

namespace {

class SettingsTest : public test::EngineTest {};

// Compared as exact text, so key order and spacing count. The index list is an array, while the
// two skin lists are strings with commas.
constexpr const char* kDefaultRecord =
    R"({"audio":true,"music":true,"vibration":true,"rated":false,"activeIndex":[0,1,2],"enabledSkins":"0,1,2","enabledSkinTypes":"0,1,2"})";

TEST_F(SettingsTest, FirstLaunchWritesTheDefaultRecord) {
    Settings& s = Settings::Instance();
    EXPECT_TRUE(s.audio && s.music && s.vibration);
    EXPECT_EQ(s.activeIndex, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(PlayerPrefs::GetString("settings.json"), kDefaultRecord);
    EXPECT_EQ(&Settings::Instance(), &s);
}

TEST_F(SettingsTest, SaveWritesTheWholeRecordAtOnce) {
    Settings& s = Settings::Instance();
    s.music = false;
    s.Save();
    EXPECT_NE(PlayerPrefs::GetString("settings.json").find(R"("music":false)"), std::string::npos);
    EXPECT_NE(PlayerPrefs::GetString("settings.json").find(R"("audio":true)"), std::string::npos);
}

struct StoredCase {
    const char* stored;
    bool music;
    const char* enabledSkins;
    bool logsError;
};

TEST_F(SettingsTest, StoredRecordsLoadWithDefaultsForWhatIsMissingOrBroken) {
    const StoredCase cases[] = {
        {R"({"music":false,"enabledSkinTypes":"0"})", false, "0,1,2", false},
        {R"({"music":false,"enabledSkins":"4,5"})", false, "4,5", false},
        {"not json at all", true, "0,1,2", true},
        {R"({"music":"no"})", true, "0,1,2", true},
    };
    for (const auto& c : cases) {
        // The old engine is destroyed before the next is built, since assigning directly would let
        // the two overlap. The fresh engine makes Instance load again from the row's text.
        engine_.reset();
        engine_ = std::make_unique<Engine>(Options());
        PlayerPrefs::SetString("settings.json", c.stored);
        Settings& s = Settings::Instance();
        EXPECT_EQ(s.music, c.music) << c.stored;
        EXPECT_EQ(s.enabledSkins, c.enabledSkins) << c.stored;
        // An error is expected for unreadable text and for a value of the wrong type; a key that
        // is simply missing falls back to its default silently.
        EXPECT_EQ(Log::CountContaining("FromJson") > 0, c.logsError) << c.stored;
        EXPECT_EQ(PlayerPrefs::GetString("settings.json"), c.stored)
            << "loading never rewrites the stored text";
    }
}

}  // namespace
