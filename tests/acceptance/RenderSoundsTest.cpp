// confetto-author render-sounds makes every clip the sound table names, normalised and
// without clicks, and a music loop that repeats seamlessly.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/SoundFile.h"
#include "game/services/SoundLibrary.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Samples are interleaved 16-bit values: channel ch of frame i sits at s[i * channels + ch].
// frames() returns 0 for a default Clip instead of dividing by zero.
struct Clip {
    int frequency = 0, channels = 0;
    std::vector<std::int16_t> s;
    std::size_t frames() const { return channels ? s.size() / channels : 0; }
};

// A file that cannot be opened gives empty bytes, which go to OpenBytes like any others. The
// caller takes false to mean that the clip was not made.
bool Read(const fs::path& file, Clip& clip) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::SoundFileReader r;
    if (!r.OpenBytes(bytes, nullptr)) return false;
    clip.frequency = r.frequency();
    clip.channels = r.channels();
    clip.s.resize(static_cast<std::size_t>(r.frames() * r.channels()));
    r.Read(clip.s.data(), r.frames());
    return true;
}

// The step from the last frame to the first is like the steps inside the loop.
void ExpectSeamless(const Clip& c, const std::string& name) {
    // Stepping by the channel count keeps the comparison within the first channel; neighbouring
    // samples of a stereo clip belong to different channels.
    const std::size_t ch = static_cast<std::size_t>(c.channels);
    double typical = 0;
    for (std::size_t i = 1; i < c.frames(); ++i) typical += std::abs(c.s[i * ch] - c.s[(i - 1) * ch]);
    typical /= double(c.frames());
    // The wrap-around jump is measured against the loop's own mean step: a mean of 100 allows
    // anything below 664. The constant 64 keeps a very quiet loop from failing over a tiny jump.
    // The clip must not be empty.
    EXPECT_LT(std::abs(c.s[0] - c.s[c.s.size() - ch]), 6 * typical + 64) << name;
}

TEST(RenderSoundsTest, EveryClipOfTheTableIsMadeCleanAndTheMusicLoops) {
    const test::TempDir tmp("confetto-sounds");
    const fs::path out = tmp / "sounds";
    const auto run = test::Shell(test::Bin("confetto-author") + " render-sounds --out " + out.string());
    // Decides below whether a missing clip is a failure or is skipped, and whether the music is
    // checked.
    const bool tonal = run.code == 0;
    ASSERT_TRUE(run.code == 0 || run.code == 3) << run.out;  // 3: no SoundFont, noise clips only

    const std::string contentDir = std::string(CONFETTO_SOURCE_DIR) + "/content";
    std::ifstream in(game::SoundLibrary::TableFile(contentDir));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<game::SoundLibrary::Entry> table;
    std::string error;
    ASSERT_TRUE(game::SoundLibrary::ParseTable(text, "sfx.json", table, error)) << error;
    ASSERT_EQ(table.size(), 19u);
    std::vector<std::string> names = {"pour-start", "pour-loop"};  // the dispensers' own pouring sound
    for (const auto& entry : table) names.insert(names.end(), entry.clips.begin(), entry.clips.end());
    int checked = 0;
    for (const std::string& name : names) {
        Clip c;
        if (!Read(out / (name + ".wav"), c)) {
            EXPECT_FALSE(tonal) << name << " is missing";
            continue;
        }
        ++checked;
        EXPECT_EQ(c.frequency, 44100) << name;
        int peak = 0;
        for (auto v : c.s) peak = std::max(peak, std::abs(int(v)));
        // A peak of -1 dB is about 29205 of 32768. A silent clip has peak 0, whose logarithm is
        // minus infinity, so it fails here too.
        EXPECT_NEAR(20 * std::log10(peak / 32768.0), -1.0, 0.1) << name;  // normalised, never clipped
        // A loop is judged by its seam alone, since it need not begin or end at silence.
        if (name == "pour-loop") {
            ExpectSeamless(c, name);
            continue;
        }
        // Silent at both ends: no click when a clip starts or stops.
        for (std::size_t ch = 0; ch < static_cast<std::size_t>(c.channels); ++ch) {
            EXPECT_LT(std::abs(int(c.s[ch])), 64) << name;
            // Counts back from the last sample, so the channels of the final frame are visited in
            // reverse order.
            EXPECT_LT(std::abs(int(c.s[c.s.size() - 1 - ch])), 64) << name;
        }
    }
    // Without this floor, a run that ended with code 3 and wrote nothing would pass, because its
    // missing clips are skipped.
    EXPECT_GE(checked, 13);

    Clip music;
    if (tonal) {
        ASSERT_TRUE(Read(out / "Theme.wav", music));
        // 60 * 44100 is 2,646,000 frames, one minute at 44100 Hz.
        EXPECT_GE(music.frames(), 60u * 44100u);
        ExpectSeamless(music, "Theme");
    }
}

}  // namespace
