// The mixer on OpenAL Soft's loopback device: what is heard, the voice cap, the clocks, the
// attenuation and the background pause.
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/support/AudioTest.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

class AudioSystemTest : public test::AudioTest {
protected:
    // Puts the source on a new object and leaves it stopped, so the caller can set pitch, loop or
    // priority before Play.
    AudioSource* Source(std::shared_ptr<AudioClip> clip, AudioMixerGroup* group = nullptr) {
        auto* s = GameObject::Create("src")->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->outputAudioMixerGroup = group;
        return s;
    }
};

TEST(AudioMixerTest, DecibelsToGain) {
    // Gain is 10^(dB/20): -20 gives 0.1 and 6.0206 gives 2. At -80 and below the result is cut to
    // 0, while -79.9 still follows the curve, 10^-3.995 or about 1.0116e-4.
    struct Case {
        float dB, gain;
    } cases[] = {{0, 1},   {-6.0206f, 0.5f}, {-20, 0.1f}, {-40, 0.01f}, {-79.9f, 1.0116e-4f},
                 {-80, 0}, {-100, 0},        {6.0206f, 2}};
    // The tolerance is a thousandth of the gain plus 1e-7. The fixed part gives the zero rows some
    // room, yet rejects the 1e-4 that the curve alone would give at -80.
    for (const Case& c : cases) EXPECT_NEAR(AudioMixer::DbToGain(c.dB), c.gain, c.gain * 1e-3 + 1e-7) << c.dB;

    AudioMixer mixer("m");
    AudioMixerGroup* sfx = mixer.AddGroup("Sfx", "SfxAttenuation");
    AudioMixerGroup* music = mixer.AddGroup("Music", "MusicAttenuation");
    music->volume = 0.5f;
    EXPECT_TRUE(mixer.SetFloat("SfxAttenuation", -100));
    EXPECT_FLOAT_EQ(sfx->gain(), 0);
    EXPECT_FLOAT_EQ(music->gain(), 0.5f);  // the other group is untouched
    EXPECT_FALSE(mixer.SetFloat("NoSuchParameter", 0));
    float dB = 1;
    EXPECT_FALSE(mixer.GetFloat("NoSuchParameter", dB));
    ASSERT_TRUE(mixer.GetFloat("SfxAttenuation", dB));
    // The stored value comes back as set, not cut to the -80 where the gain reaches 0.
    EXPECT_FLOAT_EQ(dB, -100);
}

TEST_F(AudioSystemTest, ASourceIsHeardUntilItsClipEnds) {
    auto* s = Source(Tone(0.5f));
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    StepSeconds(0.25f);
    EXPECT_NEAR(s->time(), 0.25f, 0.02f);
    EXPECT_GT(RmsDb(), -16);  // a 0.5 sine is -9 dBFS, -13.5 once panned to both sides
    StepSeconds(0.5f);
    EXPECT_FALSE(s->isPlaying());
    // Measuring from this frame on leaves out the tone heard before, so what remains must be
    // silence.
    const std::size_t end = Frames();
    StepSeconds(0.2f);
    EXPECT_LT(RmsDb(end), -90);
    // The loopback renders exactly the frames' time.
    EXPECT_NEAR(static_cast<double>(audio().framesRendered()) / 44100, Time::unscaledTime(),
                1.0 / 44100 + 1e-6);
}

TEST_F(AudioSystemTest, PitchLoopAndStopMoveTheClock) {
    auto* fast = Source(Tone(0.5f));
    fast->pitch = 2;
    fast->Play();
    auto* looped = Source(Tone(0.2f));
    looped->loop = true;
    looped->Play();
    StepSeconds(0.3f);
    EXPECT_FALSE(fast->isPlaying());  // 0.5 s at double speed lasts 0.25 s
    EXPECT_TRUE(looped->isPlaying());
    // 0.3 s through a 0.2 s clip is one full round and 0.1 s of the next.
    EXPECT_NEAR(looped->time(), 0.1f, 0.02f);
    looped->Stop();
    EXPECT_FALSE(looped->isPlaying());
    // Both ways of ending give the voice back: `fast` ran out and `looped` was stopped.
    EXPECT_EQ(audio().voicesInUse(), 0);
}

TEST_F(AudioSystemTest, AMutedGroupKeepsPlayingSilently) {
    AudioMixer& mixer = audio().Mixer("Main");
    AudioMixerGroup* group = mixer.AddGroup("Sfx", "SfxAttenuation");
    auto* s = Source(Tone(2.0f), group);
    s->loop = true;
    s->Play();
    StepSeconds(0.5f);
    // Measures the second half of the run so far. It is the reference for the halved gain below,
    // which makes that check independent of panning.
    const double on = RmsDb(Frames() / 2);
    mixer.SetFloat("SfxAttenuation", -100);
    std::size_t from = Frames();
    StepSeconds(0.5f);
    EXPECT_GT(on, -16);
    EXPECT_LT(RmsDb(from + 2048), -60);  // after OpenAL's short gain ramp
    EXPECT_TRUE(s->isPlaying());
    // -6.0206 dB halves the gain, so the level should settle 6.02 dB under `on`.
    mixer.SetFloat("SfxAttenuation", -6.0206f);
    from = Frames();
    StepSeconds(0.5f);
    EXPECT_NEAR(RmsDb(from + 2048), on - 6.02, 0.5);
}

TEST_F(AudioSystemTest, TheVoiceCapStealsTheOldestSoundOfNoHigherPriority) {
    const int cap = audio().maxVoices();
    ASSERT_EQ(cap, 32);
    auto* music = Source(Tone(5));
    // Music starts first and is therefore the oldest; if age alone decided, it would be the first
    // to lose its voice. Priority 0 ranks it above the others.
    music->priority = 0;
    music->Play();
    std::vector<AudioSource*> sources;
    // Music and 31 sources fill the 32 voices. Sources 31 to 41 then each take one from the oldest
    // of the rest, which are sources 0 to 10: 11 steals.
    for (int i = 0; i < cap + 10; ++i) {
        sources.push_back(Source(Tone(5)));
        sources.back()->Play();
        EXPECT_LE(audio().voicesInUse(), cap);
        // A frame between starts gives the sources different ages.
        StepFrames(1);
    }
    EXPECT_EQ(audio().voicesInUse(), cap);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(audio().voicesStolen(), 11);
    for (int i = 0; i < 11; ++i) EXPECT_FALSE(sources[static_cast<std::size_t>(i)]->isPlaying()) << i;
    for (int i = 11; i < cap + 10; ++i) EXPECT_TRUE(sources[static_cast<std::size_t>(i)]->isPlaying()) << i;
}

TEST_F(AudioSystemTest, TheBackgroundPausesSoundAndClocks) {
    auto* s = Source(Tone(1.0f));
    s->Play();
    StepSeconds(0.2f);
    const float t = s->time();
    const auto frames = audio().framesRendered();
    audio().SetPaused(true);
    // Engine time goes on for a second, but the source clock and the frame count must stand still.
    // After resuming, the time is near t + 0.2 and not t + 1.2.
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(s->time(), t);
    EXPECT_EQ(audio().framesRendered(), frames);
    EXPECT_TRUE(s->isPlaying());
    audio().SetPaused(false);
    StepSeconds(0.2f);
    EXPECT_NEAR(s->time(), t + 0.2f, 0.02f);
    EXPECT_GT(RmsDb(static_cast<std::size_t>(frames)), -16);
}

TEST_F(AudioSystemTest, StreamedMusicLoopsWithoutAGap) {
    const test::TempDir dir("confetto-audio");
    const std::string file = dir / "loop.wav";
    auto tone = Tone(0.3f, 441.0f);  // a whole number of periods: the loop point is smooth
    ASSERT_TRUE(WriteWav(file, 44100, 1, tone->data().data(), tone->samples(), nullptr));
    std::string error;
    auto clip = AudioClip::Load(file, AudioClip::LoadType::Streaming, &error);
    ASSERT_TRUE(clip) << error;
    // A streamed clip holds no samples in memory, yet its length is known.
    EXPECT_TRUE(clip->data().empty());
    EXPECT_NEAR(clip->length(), 0.3f, 1e-4);
    auto* s = Source(clip);
    s->loop = true;
    s->Play();
    StepSeconds(1.5f);  // five times round, through several refills of the queue
    EXPECT_TRUE(s->isPlaying());
    // 2205 frames are 50 ms. Measuring window by window lets a short gap stand out, where an
    // average over 1.5 s would hide it; the loop condition leaves out an unfinished last window.
    for (std::size_t f = 0; f + 2205 <= Frames(); f += 2205) EXPECT_GT(RmsDb(f, f + 2205), -16) << f;
}

TEST_F(AudioSystemTest, ClipsLoadFromWavAndBrokenFilesSayWhy) {
    const test::TempDir tmp("confetto-clips");
    const std::filesystem::path dir = tmp.path();
    auto tone = Tone(0.1f);
    ASSERT_TRUE(WriteWav((dir / "a.wav").string(), 44100, 1, tone->data().data(), tone->samples(), nullptr));
    auto clip = AudioClip::Load((dir / "a.wav").string(), AudioClip::LoadType::DecompressOnLoad);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "a");
    // The samples must match exactly, so writing and loading may not round them.
    EXPECT_EQ(clip->data(), tone->data());
    std::ofstream(dir / "broken.wav") << "RIFF not really";
    for (const char* name : {"broken.wav", "missing.wav"}) {
        std::string error;
        EXPECT_FALSE(AudioClip::Load((dir / name).string(), AudioClip::LoadType::DecompressOnLoad, &error));
        EXPECT_THAT(error, ::testing::HasSubstr(name));
    }
    std::filesystem::remove_all(dir);
}

// No sound card: the run goes on silently with one line in the log, and sources keep time.
class NoDeviceTest : public test::AudioTest {
    engine::AudioSettings Settings() const override {
        engine::AudioSettings s;
        s.output = engine::AudioOutput::Device;
        s.deviceName = "confetto-test: no such device";
        return s;
    }
};

TEST_F(NoDeviceTest, RunsSilentWithOneInfoLine) {
    EXPECT_FALSE(audio().hasDevice());
    int lines = 0;
    // rfind with position 0 tests for a prefix, so a line with "Audio:" further in is not counted.
    for (const auto& l : Log::LastEntries(50))
        if (l.text.rfind("Audio:", 0) == 0) {
            ++lines;
            EXPECT_EQ(l.level, LogLevel::Info);
        }
    EXPECT_EQ(lines, 1);
    auto* s = GameObject::Create("src")->AddComponent<AudioSource>();
    s->clip = Tone(0.3f);
    s->Play();
    StepSeconds(0.1f);
    EXPECT_TRUE(s->isPlaying());
    // 0.4 s in total exceeds the 0.3 s clip, so the source ends on the clock though nothing is
    // rendered.
    StepSeconds(0.3f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(rendered.empty());
    // A recording needs a device: asking for one without it is an error, not a silent file.
    engine::AudioSettings rec;
    rec.output = engine::AudioOutput::Device;
    rec.deviceName = "confetto-test: no such device";
    rec.recordPath = "/nonexistent/never.wav";
    std::string error;
    EXPECT_FALSE(audio().Open(rec, &error));
    EXPECT_THAT(error, ::testing::HasSubstr("cannot record"));
}

}  // namespace
