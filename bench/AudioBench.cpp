/*
 * Measures how long a frame takes when a burst of hit sounds is requested at once. It synthesizes
 * four short clips, hands them to one sound effects component and opens the audio in loopback.
 * Each timed round then requests the whole burst and steps the engine once. The highest number of
 * voices seen is reported beside the cap.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/services/Sfx.h"
#include "game/services/SoundLibrary.h"

namespace {

// A sine with an exponential decay, 0.28 * 44100 = 12348 samples long. The peak of 20000 fits 16
// bits, and after 30 ms the level is down to about 37%, or 7358. By the end it is below 2, so the
// clip does not stop with a click.
std::shared_ptr<engine::AudioClip> Hit(float hz) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(0.28 * 44100));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / 44100;
        s[i] =
            static_cast<std::int16_t>(20000 * std::exp(-t / 0.03) * std::sin(2 * std::numbers::pi * hz * t));
    }
    return engine::AudioClip::Create("hit", 44100, 1, std::move(s));
}

// One frame in which 600 candies hit the jar: the sound effects' search of the pool, the
// voice cap and one loopback render of the frame's sound.
void CollisionBurst(benchmark::State& state) {
    engine::Engine engine;
    engine::AudioSettings settings;
    settings.output = engine::AudioOutput::Loopback;
    engine::AudioSystem::Get().Open(settings);
    auto* go = engine::GameObject::Create("Sfx");
    // Kept inactive until the group and the sounds are set, then switched on.
    go->SetActive(false);
    auto* sfx = go->AddComponent<game::Sfx>();
    sfx->audioMixerGroup = game::SoundLibrary::SfxGroup();
    game::Sfx::SfxSound hit;
    hit.sfxID = game::SfxID::CandyCollided;
    hit.clips = {Hit(2600), Hit(3100), Hit(3700), Hit(2300)};
    hit.pitchStart = 0.9f;
    hit.pitchEnd = 1.1f;
    sfx->sfxSounds = {hit};
    go->SetActive(true);
    const int count = static_cast<int>(state.range(0));
    int peak = 0;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) benchmark::DoNotOptimize(game::Sfx::Play(game::SfxID::CandyCollided));
        // Read after the burst and before the step, while the voices it started still count.
        peak = std::max(peak, engine::AudioSystem::Get().voicesInUse());
        engine.Step();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["voices"] = peak;
    state.counters["voice_cap"] = engine::AudioSystem::Get().maxVoices();
}
BENCHMARK(CollisionBurst)->Name("Audio/CollisionBurst")->Arg(600)->Unit(benchmark::kMicrosecond);

}  // namespace
