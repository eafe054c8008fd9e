// The pouring sound: its start part once, then its loop while pouring goes on, and a one
// second fade after the pour ends.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "tests/support/PlayFieldTest.h"

using namespace game;

namespace {

std::shared_ptr<engine::AudioClip> Silence(float seconds, const char* name) {
    return engine::AudioClip::Create(name, 44100, 1,
                                     std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 44100)));
}

using PourSoundTest = test::PlayFieldTest;

TEST_F(PourSoundTest, PouringPlaysTheStartThenTheLoopAndFadesOutAfterwards) {
    Play(MakeLevel({0}));
    ASSERT_TRUE(ring->audioSrc);
    ring->clipStart = Silence(0.5f, "start");
    ring->clipLoop = Silence(2.0f, "loop");
    GameEvents::Instance()->onButtonDown.Invoke(0);
    ASSERT_TRUE(ring->isPushing());
    EXPECT_EQ(ring->audioSrc->clip, ring->clipStart);
    EXPECT_TRUE(ring->audioSrc->isPlaying());
    StepSeconds(0.3f);
    EXPECT_EQ(ring->audioSrc->clip, ring->clipStart);
    StepSeconds(0.3f);
    EXPECT_EQ(ring->audioSrc->clip, ring->clipLoop);
    EXPECT_TRUE(ring->audioSrc->loop);
    StepSeconds(3.0f);
    EXPECT_TRUE(ring->audioSrc->isPlaying());  // the loop goes round while the button is held
    GameEvents::Instance()->onButtonUp.Invoke(0);
    StepSeconds(0.5f);
    EXPECT_NEAR(ring->audioSrc->volume, 0.5f, 0.05f);
    StepSeconds(0.6f);
    EXPECT_FALSE(ring->audioSrc->isPlaying());
    // A new pour during a fade starts loud again.
    GameEvents::Instance()->onButtonDown.Invoke(0);
    EXPECT_FLOAT_EQ(ring->audioSrc->volume, 1.0f);
    EXPECT_EQ(ring->audioSrc->clip, ring->clipStart);
}

}  // namespace
