#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "tests/support/EngineTest.h"

namespace test {

/// A headless engine whose sound goes to OpenAL Soft's loopback device and is kept here.
class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::AudioSettings s = Settings();
        ASSERT_TRUE(engine::AudioSystem::Get().Open(s));
        engine::AudioSystem::Get().onRendered = [this](const std::int16_t* samples, int frames) {
            rendered.insert(rendered.end(), samples, samples + frames * 2);
        };
    }
    virtual engine::AudioSettings Settings() const {
        engine::AudioSettings s;
        s.output = engine::AudioOutput::Loopback;
        return s;
    }
    engine::AudioSystem& audio() { return engine::AudioSystem::Get(); }

    /// A mono sine of `seconds` at `hz`, full scale 0.5.
    static std::shared_ptr<engine::AudioClip> Tone(float seconds, float hz = 440.0f, int rate = 44100) {
        std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * rate));
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = static_cast<std::int16_t>(
                16384 * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
        return engine::AudioClip::Create("tone", rate, 1, std::move(s));
    }
    /// RMS in dBFS of the stereo frames [from, to) rendered so far (-200 for none).
    double RmsDb(std::size_t fromFrame = 0, std::size_t toFrame = SIZE_MAX) const {
        toFrame = std::min(toFrame, rendered.size() / 2);
        double sum = 0;
        std::size_t n = 0;
        for (std::size_t i = fromFrame * 2; i < toFrame * 2; ++i, ++n)
            sum += double(rendered[i]) * rendered[i];
        if (n == 0 || sum == 0) return -200;
        return 20 * std::log10(std::sqrt(sum / n) / 32768.0);
    }
    std::size_t Frames() const { return rendered.size() / 2; }

    std::vector<std::int16_t> rendered;
};

}  // namespace test
