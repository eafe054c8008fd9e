// The authored sound table: what a broken one says, and how a good one reads.
#include <gmock/gmock.h>

#include "game/services/SoundLibrary.h"

using game::SfxID;
using game::SoundLibrary;

namespace {

// Each row hands ParseTable one faulty document and checks that the call returns false, that the
// message opens with the file name passed in, and that it holds the fragment in says. Wording
// around the fragment may change, but a path such as sounds[0].clips may not.
TEST(SoundLibraryTest, ABrokenTableNamesTheFieldThatIsWrong) {
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"not json", "expected an object"},
        {R"({"sounds": 3})", "expected an object"},
        {R"({"sounds": [1]})", "sounds[0] must be an object"},
        {R"({"sounds": [{"sfxID": "Boom", "clips": []}]})", "sounds[0].sfxID"},
        {R"({"sounds": [{"sfxID": 3, "clips": []}]})", "sounds[0].sfxID"},
        {R"({"sounds": [{"sfxID": "Error"}]})", "sounds[0].clips"},
        {R"({"sounds": [{"sfxID": "Error", "clips": ["../../etc/passwd"]}]})", "plain clip name"},
        {R"({"sounds": [{"sfxID": "Error", "clips": ["a"], "volume": "loud"}]})",
         "sounds[0].volume must be a number"},
        {R"({"sounds": [{"sfxID": "Error", "clips": ["a"], "pitchStart": 1.2, "pitchEnd": 1.1}]})",
         "pitchStart"},
        {R"({"sounds": [{"sfxID": "Error", "clips": ["a"], "vibrate": 1}]})",
         "vibrate must be true or false"},
    };
    for (const Case& c : cases) {
        // The table starts with one entry instead of none, so a parse that cleared it or appended
        // to it before failing would show in the size check.
        std::vector<SoundLibrary::Entry> table{SoundLibrary::Entry{}};
        std::string error;
        EXPECT_FALSE(SoundLibrary::ParseTable(c.text, "sfx.json", table, error)) << c.text;
        EXPECT_THAT(error, ::testing::StartsWith("sfx.json: ")) << c.text;
        EXPECT_THAT(error, ::testing::HasSubstr(c.says)) << c.text;
        EXPECT_EQ(table.size(), 1u) << "a broken table leaves the old one";
    }
}

TEST(SoundLibraryTest, ARowKeepsItsDefaultsForWhatItLeavesOut) {
    std::vector<SoundLibrary::Entry> table;
    std::string error;
    ASSERT_TRUE(SoundLibrary::ParseTable(
        R"({"sounds": [{"sfxID": "CandyCollided", "clips": ["a", "b"], "pitchStart": 0.9, "pitchEnd": 1.1},
                       {"sfxID": "LidClosed", "clips": [], "vibrate": true}]})",
        "sfx.json", table, error))
        << error;
    // ASSERT leaves the test here on a wrong size, since the lines below index rows 0 and 1
    // directly. The second row's empty clips list is accepted, whereas a missing list is an error
    // above.
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].sfxID, SfxID::CandyCollided);
    EXPECT_EQ(table[0].clips, (std::vector<std::string>{"a", "b"}));
    // Row 0 gives neither volume nor vibrate, so 1.0 and false are the defaults.
    EXPECT_FLOAT_EQ(table[0].volume, 1.0f);
    EXPECT_FLOAT_EQ(table[0].pitchStart, 0.9f);
    EXPECT_FALSE(table[0].vibrate);
    EXPECT_TRUE(table[1].vibrate);
}

}  // namespace
