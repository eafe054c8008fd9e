// The settings switches reach the mixer and the vibration flag.
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "game/core/Settings.h"
#include "game/core/SettingsLoader.h"
#include "game/services/Sfx.h"
#include "game/services/SoundLibrary.h"
#include "tests/support/GameTest.h"

using namespace game;

namespace {

class SettingsLoaderTest : public test::GameTest {
protected:
    float Db(const char* parameter) {
        // Starts at 1, a level no case expects, so a failed read cannot pass for a real one.
        float dB = 1;
        EXPECT_TRUE(SoundLibrary::Mixer().GetFloat(parameter, dB));
        return dB;
    }
};

TEST_F(SettingsLoaderTest, AppliesTheStoredSwitchesWhenTheSceneStarts) {
    struct Case {
        const char* stored;
        float sfxDb, musicDb;
        bool vibration;
    } cases[] = {
        {nullptr, 0, 0, true},  // first launch
        {R"({"audio":false,"music":false,"vibration":false})", -100, -100, false},
        {R"({"music":false})", 0, -100, true},
        {R"({"audio":false})", -100, 0, true},
    };
    for (const Case& c : cases) {
        // The fixture is rebuilt by hand so that no row sees the services or settings of the row
        // before. The framework's own TearDown then matches the last SetUp.
        TearDown();
        SetUp();
        // The text must be stored before the component starts, because that is when the switches
        // are read. A key left out counts as on: {"music":false} gives 0 dB for effects, -100 for
        // music and vibration on.
        if (c.stored) engine::PlayerPrefs::SetString(Settings::FILE_NAME, c.stored);
        engine::GameObject::Create("SettingsLoader")->AddComponent<SettingsLoader>();
        StepFrames(1);
        // The first row has a null text, which must not be streamed as a string.
        EXPECT_FLOAT_EQ(Db("SfxAttenuation"), c.sfxDb) << (c.stored ? c.stored : "none");
        EXPECT_FLOAT_EQ(Db("MusicAttenuation"), c.musicDb) << (c.stored ? c.stored : "none");
        ASSERT_TRUE(Sfx::HasInstance());
        EXPECT_EQ(Sfx::Instance()->vibrationEnabled, c.vibration);
    }
}

TEST_F(SettingsLoaderTest, TurningMusicOffSavesAndTouchesOnlyTheMusic) {
    SettingsLoader::Apply();
    // What the settings panel does on the music toggle.
    Settings::Instance().music = false;
    Settings::Instance().Save();
    // Save puts the change in the store and Apply carries it to the mixer; the checks below look
    // at both places.
    SettingsLoader::Apply();
    EXPECT_NE(engine::PlayerPrefs::GetString(Settings::FILE_NAME).find(R"("music":false)"),
              std::string::npos);
    EXPECT_FLOAT_EQ(Db("MusicAttenuation"), -100);
    EXPECT_FLOAT_EQ(Db("SfxAttenuation"), 0);
}

}  // namespace
