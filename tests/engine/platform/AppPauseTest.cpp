// The app shell pauses the sound when the app goes to the background and resumes it on return.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/platform/App.h"
#include "tests/support/AudioTest.h"
#include "tests/support/Missing.h"

namespace {

using AppPauseTest = test::AudioTest;

TEST_F(AppPauseTest, TheBackgroundPausesTheDeviceAndTheForegroundResumesIt) {
    engine::AppConfig config;
    config.headless = true;
    config.width = 64;
    config.height = 64;
    // Lets each Run below return after one frame, so the test can look at the sound between
    // frames.
    config.frames = 1;
    engine::App app(config);
    std::string error;
    if (!app.Init(&error)) CONFETTO_MISSING() << "no offscreen GL here: " << error;
    auto* source = engine::GameObject::Create("src")->AddComponent<engine::AudioSource>();
    // The clip has to outlast the frames run here, since the last check wants it still playing.
    source->clip = Tone(2.0f);
    source->Play();
    SDL_Event e{};
    e.type = SDL_APP_DIDENTERBACKGROUND;
    // Queued before Run, so the app meets the event within its single frame.
    SDL_PushEvent(&e);
    app.Run(engine());
    EXPECT_TRUE(audio().paused());
    const float t = source->time();
    // No new event this time: the pause has to hold from one Run to the next.
    app.Run(engine());
    EXPECT_FLOAT_EQ(source->time(), t);  // nothing plays while away
    e.type = SDL_APP_DIDENTERFOREGROUND;
    SDL_PushEvent(&e);
    app.Run(engine());
    EXPECT_FALSE(audio().paused());
    // Playback goes on from where it stopped, so the time must pass the value saved during the
    // pause.
    EXPECT_GT(source->time(), t);
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace
