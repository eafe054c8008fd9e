// Sound effects, music and vibration on the real mixer (OpenAL Soft's loopback device).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Vibration.h"
#include "game/core/Settings.h"
#include "game/services/Bgm.h"
#include "game/services/Sfx.h"
#include "game/services/SoundLibrary.h"
#include "tests/support/AudioTest.h"

using namespace game;
using engine::AudioClip;
using engine::AudioSource;

namespace {

class SfxTest : public test::AudioTest {
protected:
    /// An Sfx made from `sounds`, the way its template makes it.
    Sfx* MakeSfx(std::vector<Sfx::SfxSound> sounds) {
        auto* go = engine::GameObject::Create("Sfx");
        // The object stays inactive while its fields are filled, so the component first wakes with
        // its mixer group and sounds in place.
        go->SetActive(false);
        auto* sfx = go->AddComponent<Sfx>();
        sfx->audioMixerGroup = SoundLibrary::SfxGroup();
        sfx->sfxSounds = std::move(sounds);
        go->SetActive(true);
        return sfx;
    }
    // Pitch range, volume and vibration keep their defaults; tests that need others change the
    // returned copy before handing it to MakeSfx.
    static Sfx::SfxSound Sound(SfxID id, std::vector<std::shared_ptr<AudioClip>> clips) {
        Sfx::SfxSound s;
        s.sfxID = id;
        s.clips = std::move(clips);
        return s;
    }
};

TEST_F(SfxTest, TheSameClipRestartsOnlyAfterTheThreshold) {
    auto clip = Tone(1.0f);
    Sfx* sfx = MakeSfx({Sound(SfxID::Button, {clip})});
    EXPECT_EQ(sfx->audioSources().size(), 95u);
    // Play is static and reaches the component made above, so MakeSfx has to run first.
    AudioSource* first = Sfx::Play(SfxID::Button);
    ASSERT_NE(first, nullptr);
    StepSeconds(0.1f);
    EXPECT_EQ(Sfx::Play(SfxID::Button), nullptr);  // twice within 0.25 s plays once
    StepSeconds(0.2f);
    // 0.1 s and 0.2 s have passed, so the clip is about 0.3 s in and beyond the 0.25 s threshold.
    ASSERT_GT(first->time(), 0.25f);
    EXPECT_EQ(Sfx::Play(SfxID::Button), first);  // restarted on the same source
    EXPECT_LT(first->time(), 0.01f);
    // One voice in use shows that the old playback was replaced and not doubled.
    EXPECT_EQ(audio().voicesInUse(), 1);
    EXPECT_EQ(Sfx::PlayedCount(SfxID::Button), 3);  // every request is counted, played or not
}

TEST_F(SfxTest, TwoClipsOfOneSoundMayOverlap) {
    auto a = Tone(1.0f, 440), b = Tone(1.0f, 660);
    Sfx* sfx = MakeSfx({Sound(SfxID::Coins, {a, b})});
    // All 30 requests fall in one frame, so each clip can start once and every later request meets
    // the guard. That leaves two sources busy, one per clip.
    for (int i = 0; i < 30; ++i) Sfx::Play(SfxID::Coins);
    std::vector<std::shared_ptr<AudioClip>> playing;
    for (auto& s : sfx->audioSources())
        if (s->isPlaying()) playing.push_back(s->clip);
    ASSERT_EQ(playing.size(), 2u);
    EXPECT_NE(playing[0], playing[1]);
}

TEST_F(SfxTest, NothingPlaysForUnknownSoundsSoundsWithoutClipsOrAFullPool) {
    engine::AudioSettings roomy;  // more voices than the pool has sources, so all 95 can be busy
    roomy.output = engine::AudioOutput::Loopback;
    roomy.maxVoices = 128;
    ASSERT_TRUE(audio().Open(roomy));
    // Error is registered without clips and Verbal is not registered at all, two different reasons
    // for Play to return null.
    Sfx* sfx = MakeSfx({Sound(SfxID::Error, {}), Sound(SfxID::Spark, {Tone(1.0f)})});
    EXPECT_EQ(Sfx::Play(SfxID::Verbal), nullptr);
    EXPECT_EQ(Sfx::Play(SfxID::Error), nullptr);
    EXPECT_FALSE(sfx->HasSfxSound(SfxID::Verbal));
    EXPECT_TRUE(sfx->HasSfxSound(SfxID::Error));
    EXPECT_EQ(sfx->FindSfxSound(SfxID::Spark)->ToString(), "Spark");
    // Every pooled source busy with another clip: the request is dropped.
    for (auto& s : sfx->audioSources()) {
        // Each source gets a clip of its own, so the refusal below comes from the full pool and
        // not from the same-clip guard.
        s->clip = Tone(1.0f, 300);
        s->Play();
    }
    EXPECT_EQ(Sfx::Play(SfxID::Spark), nullptr);
}

TEST_F(SfxTest, PitchIsDrawnWithinTheRangeOfTheSound) {
    auto s = Sound(SfxID::Verbal, {Tone(0.05f)});
    s.pitchStart = 0.9f;
    s.pitchEnd = 1.1f;
    s.volume = 0.7f;
    MakeSfx({s});
    // Both start outside the range on the far side, so the first draw replaces them.
    float lo = 2, hi = 0;
    for (int i = 0; i < 200; ++i) {
        AudioSource* src = Sfx::Play(SfxID::Verbal);
        ASSERT_NE(src, nullptr) << i;
        EXPECT_FLOAT_EQ(src->volume, 0.7f);
        lo = std::min(lo, src->pitch);
        hi = std::max(hi, src->pitch);
        // Without the stop, the next request for this single clip would be refused by the guard.
        src->Stop();
    }
    EXPECT_GE(lo, 0.9f);
    EXPECT_LE(hi, 1.1f);
    // The margin of 0.01 is a twentieth of the range. If draws are even, 200 of them all miss it
    // with a chance of 0.95^200, about 0.00004.
    EXPECT_LT(lo, 0.91f);
    EXPECT_GT(hi, 1.09f);
}

TEST_F(SfxTest, VibrationFollowsBothSwitches) {
    auto s = Sound(SfxID::LidClosed, {Tone(0.05f)});
    s.vibrate = true;
    Sfx* sfx = MakeSfx({s});
    // Vibration needs both the component's own flag and the player's setting; either one alone
    // gives none.
    struct Case {
        bool copy, setting;
        int vibrations;
    } cases[] = {{false, true, 0}, {true, false, 0}, {true, true, 1}};
    for (const Case& c : cases) {
        sfx->vibrationEnabled = c.copy;
        Settings::Instance().vibration = c.setting;
        const int before = engine::Vibration::count();
        EXPECT_NE(Sfx::Play(SfxID::LidClosed), nullptr);  // the sound plays either way
        EXPECT_EQ(engine::Vibration::count() - before, c.vibrations) << c.copy << c.setting;
        // Lets the 0.05 s tone end, so the next case is not refused as a repeat.
        StepSeconds(0.1f);
    }
    EXPECT_EQ(engine::Vibration::lastMilliseconds(), 125);
    Settings::Instance().vibration = false;
    const int before = engine::Vibration::count();
    sfx->Vibrate();  // a direct call is gated too
    EXPECT_EQ(engine::Vibration::count(), before);
}

// 600 candies hitting the jar within one second.
TEST_F(SfxTest, ACollisionBurstStaysUnderTheVoiceCapAndTheSameClipGuard) {
    std::vector<std::shared_ptr<AudioClip>> hits;
    // At 0.28 s each tone slightly outlasts the 0.25 s threshold, so a clip can be asked for again
    // while it is still sounding.
    for (int i = 0; i < 4; ++i) hits.push_back(Tone(0.28f, 2000.0f + 500.0f * i));
    auto s = Sound(SfxID::CandyCollided, hits);
    s.pitchStart = 0.9f;
    s.pitchEnd = 1.1f;
    Sfx* sfx = MakeSfx({s});
    // Start times are kept per clip, keyed by address; hits keeps the clips alive so the addresses
    // stay distinct.
    std::map<const AudioClip*, std::vector<double>> starts;
    audio().onVoiceStarted = [&](const AudioClip& clip, double t) { starts[&clip].push_back(t); };
    int peak = 0;
    for (int frame = 0; frame < 60; ++frame) {
        for (int i = 0; i < 10; ++i) {
            Sfx::Play(SfxID::CandyCollided);
            // Sampled after each request, because a peak inside a frame could be over by the time
            // the frame is stepped.
            peak = std::max(peak, audio().voicesInUse());
        }
        StepFrames(1);
    }
    EXPECT_LE(peak, audio().maxVoices());
    EXPECT_EQ(audio().voicesStolen(), 0);
    ASSERT_EQ(starts.size(), 4u);
    // A clip restarts once it has played 0.25 s of itself: at pitch 1.1 that is 0.227 s.
    const double minGap = sfx->timeSameClipThreshold / s.pitchEnd;
    for (auto& [clip, times] : starts) {
        // Gaps run from 0.25 / 1.1 = 0.227 s to 0.25 / 0.9 = 0.278 s, so one second holds at most
        // five starts, at 0, 0.227, 0.455, 0.682 and 0.909. The lower bound of three leaves room
        // for frame steps and for the choice of clip.
        EXPECT_GE(times.size(), 3u);
        EXPECT_LE(times.size(), 5u);
        for (std::size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], minGap - 1e-6);
    }
    // Counting voices alone would also pass in silence, so the mixed output must be audible.
    EXPECT_GT(RmsDb(), -40);
}

// Reuses the audio set-up of the sound effect tests and adds a music player with one looping
// source.
class BgmTest : public SfxTest {
protected:
    void SetUp() override {
        SfxTest::SetUp();
        auto* go = engine::GameObject::Create("Bgm");
        go->SetActive(false);
        bgm = go->AddComponent<Bgm>();
        // With a fade of one second and full volume at 1, the volume during a fade-in equals the
        // seconds elapsed, which the tests rely on.
        bgm->fadeTime = 1.0f;
        bgm->audioMixerGroup = SoundLibrary::MusicGroup();
        // The source sits on a child of the inactive object, so it too becomes active only when
        // the whole set is wired up.
        source = engine::GameObject::Create("Music", go->transform())->AddComponent<AudioSource>();
        source->loop = true;
        source->volume = 0;
        bgm->audioSource = source;
        go->SetActive(true);
        clip = Tone(3.0f);
    }
    Bgm* bgm = nullptr;
    AudioSource* source = nullptr;
    std::shared_ptr<AudioClip> clip;
};

TEST_F(BgmTest, PlayFadesInAndTheSameClipNeitherRestartsNorFades) {
    Bgm::Play(clip);
    StepSeconds(0.5f);
    EXPECT_NEAR(source->volume, 0.5f, 0.05f);
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(source->volume, 1.0f);
    // A value no finished fade would leave: a new fade would move it towards 1, and a restart
    // would set the time back. The expected position, about 1.6 s, is still inside the 3 s clip,
    // so looping cannot blur it.
    source->volume = 0.4f;
    const float t = source->time();
    Bgm::Play(clip);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(source->volume, 0.4f);
    EXPECT_NEAR(source->time(), t + 0.5f, 0.02f);
}

TEST_F(BgmTest, StopThenResumeDuringTheFadeOutEndsStopped) {
    Bgm::Play(clip);
    StepSeconds(1.1f);
    Bgm::Stop();
    StepSeconds(0.3f);
    Bgm::Resume();  // still playing this clip: nothing
    // With the 0.3 s before it this makes 1.3 s since Stop, longer than the fade. The early Resume
    // must not have cancelled it.
    StepSeconds(1.0f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume, 0.0f);
    // Now that the source has really stopped, the same call starts the music again.
    Bgm::Resume();
    StepSeconds(0.1f);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(BgmTest, FadesHoldWhileTimeIsPaused) {
    Bgm::Play(clip);
    StepSeconds(0.3f);
    const float v = source->volume;
    engine::Time::SetTimeScale(0);
    // Sixty frames would be a full second of fading if fades ran on real time.
    StepFrames(60);
    EXPECT_FLOAT_EQ(source->volume, v);
    EXPECT_TRUE(source->isPlaying());  // the music itself goes on
    engine::Time::SetTimeScale(1);
    // Together with the 0.3 s before the pause this passes the fade time, so the fade went on from
    // where it was held.
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(source->volume, 1.0f);
}

TEST_F(BgmTest, RestartPlaysTheClipFromItsStart) {
    Bgm::Play(clip);
    StepSeconds(1.5f);
    Bgm::Restart();
    EXPECT_TRUE(source->isPlaying());
    // Only 1.5 s of the 3 s clip had played, so a position near zero comes from the restart and
    // not from the loop.
    EXPECT_LT(source->time(), 0.01f);
}

}  // namespace
