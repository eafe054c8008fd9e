// What a level sounds like: the real binary records its mix with --audio-out, and the
// settings switches mute effects and music through the mixer.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/SoundFile.h"
#include "tests/support/Missing.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using test::Bin;
using test::Shell;

namespace {

constexpr int kFrames = 1400;  // the first level ends near frame 1300 with seed 1

struct Recording {
    int frequency = 0, channels = 0;
    std::vector<std::int16_t> samples;
    // Both stay at -1 when the event is not in the log, and the assertions on these times then
    // fail.
    double levelStarted = -1, levelCompleted = -1;
    // Samples of all channels are interleaved, so dividing by the channel count gives frames. A
    // recording without a frequency counts as 0 seconds long.
    double Seconds() const { return frequency ? double(samples.size()) / channels / frequency : 0; }
    /// RMS in dBFS between two times.
    double RmsDb(double from, double to) const {
        // The time is cut to a whole frame before it is multiplied by the channels, so a window
        // starts on the first channel: 0.5 s at 48000 Hz stereo is sample 48000.
        const auto a = static_cast<std::size_t>(std::max(0.0, from) * frequency) * channels;
        const auto b = std::min(samples.size(), static_cast<std::size_t>(to * frequency) * channels);
        double sum = 0;
        for (std::size_t i = a; i < b; ++i) sum += double(samples[i]) * samples[i];
        // An empty or fully silent window gives -200, as the logarithm of zero has no finite
        // value. Full scale is 32768, so an RMS of 328 reads about -40 dB.
        return b > a && sum > 0 ? 20 * std::log10(std::sqrt(sum / double(b - a)) / 32768) : -200;
    }
};

class AudioOutTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(fs::path(Bin("confetto")).parent_path() / ".." / "generated" / "sounds" /
                        "Theme.wav"))
            CONFETTO_MISSING() << "this build has no rendered sounds (no FluidSynth or SoundFont)";
        tmp = std::make_unique<test::TempDir>("confetto-audio");
        dir = tmp->path();
    }
    void TearDown() override { tmp.reset(); }
    /// Plays level 1 with the bot; `settings` is stored first when given.
    Recording Play(const std::string& name, const std::string& settings = "") {
        // Each recording has a data folder of its own, so settings stored for one run don't carry
        // over to the next.
        const fs::path data = dir / name;
        if (!settings.empty()) {
            // The settings are written by a separate process that must finish before the game
            // starts on the same folder. The single quotes keep the JSON's double quotes intact in
            // the shell.
            auto r = Shell(Bin("confetto-author") + " prefs set settings.json '" + settings +
                           "' --type string --data-dir " + data.string());
            EXPECT_EQ(r.code, 0) << r.out;
        }
        const fs::path wav = dir / (name + ".wav"), events = dir / (name + ".jsonl");
        // The seed and frame count are the same for each recording, which is what makes their
        // times and levels comparable.
        auto run = Shell(Bin("confetto") + " --no-render --autoplay --levels 1 --seed 1 --frames " +
                         std::to_string(kFrames) + " --data-dir " + data.string() + " --audio-out " +
                         wav.string() + " --events-out " + events.string());
        EXPECT_EQ(run.code, 0) << run.out;
        Recording rec;
        engine::SoundFileReader reader;
        std::ifstream in(wav, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(reader.OpenBytes(bytes, nullptr)) << wav;
        rec.frequency = reader.frequency();
        rec.channels = reader.channels();
        // The buffer counts samples while Read is given frames, so it needs frames times channels
        // elements before the read.
        rec.samples.resize(static_cast<std::size_t>(reader.frames() * reader.channels()));
        reader.Read(rec.samples.data(), reader.frames());
        std::ifstream lines(events);
        for (std::string line; std::getline(lines, line);) {
            // With exceptions turned off, a malformed line comes back as discarded and is skipped
            // instead of ending the test.
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_discarded()) continue;
            if (j["channel"] == "onLevelStarted") rec.levelStarted = j["time"].get<double>();
            if (j["channel"] == "onLevelCompleted") rec.levelCompleted = j["time"].get<double>();
        }
        return rec;
    }
    std::unique_ptr<test::TempDir> tmp;
    fs::path dir;
};

TEST_F(AudioOutTest, ALevelSoundsAndTheSwitchesMuteIt) {
    const Recording all = Play("all");
    ASSERT_TRUE(all.frequency == 44100 || all.frequency == 48000);
    EXPECT_EQ(all.channels, 2);
    // 1400 frames at 60 per second make 23.33 s, and the length may differ by one frame at most.
    EXPECT_NEAR(all.Seconds(), kFrames / 60.0, 1.0 / 60);  // the recording follows game time
    ASSERT_GT(all.levelStarted, 0.5);
    ASSERT_GT(all.levelCompleted, all.levelStarted + 5);
    // The times of this first run also place the windows in the muted runs below, which play the
    // same seeded level.
    const double t0 = all.levelStarted, t1 = all.levelCompleted;
    EXPECT_GT(all.RmsDb(0.5, t0), -45) << "music before the first pour";
    EXPECT_GT(all.RmsDb(t0 + 1, t1), -35) << "pouring and collisions over the music";

    const Recording effects = Play("effects", R"({"audio":true,"music":false})");
    EXPECT_LT(effects.RmsDb(0.1, t0), -60) << "no music";
    EXPECT_GT(effects.RmsDb(t0 + 1, t1), -35) << "the effects remain";
    // RmsDb cuts the window at the end of the recording: a level ending at frame 1300, about 21.7
    // s, leaves some 1.6 s of the 2.5 s asked for.
    EXPECT_GT(effects.RmsDb(t1, t1 + 2.5), -35) << "the level completed jingle";
    // The window is the same in both runs, so the missing music must show as a lower level.
    EXPECT_LT(effects.RmsDb(t0 + 1, t1), all.RmsDb(t0 + 1, t1));

    const Recording none = Play("none", R"({"audio":false,"music":false})");
    // The length is compared because an empty recording would also measure as silent.
    EXPECT_NEAR(none.Seconds(), all.Seconds(), 1e-6);
    EXPECT_LT(none.RmsDb(0, none.Seconds()), -60);
}

TEST_F(AudioOutTest, ARecordingThatCannotBeWrittenStopsTheRun) {
    // No folder can be made under /proc, so opening the output must fail whoever runs the test.
    auto run = Shell(Bin("confetto") + " --no-render --frames 5 --data-dir " + (dir / "d").string() +
                     " --audio-out /proc/no/such/dir/a.wav");
    EXPECT_NE(run.code, 0);
    // The message is checked too, so that a run failing for another reason doesn't pass.
    EXPECT_NE(run.out.find("cannot write"), std::string::npos) << run.out;
}

}  // namespace
