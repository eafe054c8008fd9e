#pragma once
#include <cstdint>

namespace engine {

/// Frame timing of the live engine. Game time is scaled by `timeScale`; unscaled time is
/// real time, or exactly 1/60 s a frame in fixed-step mode.
class Time {
public:
    /// Scaled seconds of this frame (the fixed step inside FixedUpdate).
    static float deltaTime();
    static float unscaledDeltaTime();
    /// Scaled seconds since start.
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float fixedTime();
    static int frameCount();
    /// When above 0, each frame advances exactly 1/captureFramerate s (frame recording).
    static int captureFramerate();
    static void SetCaptureFramerate(int fps);
    static bool inFixedTimeStep();

    /// Most fixed steps run in one frame; a slow frame drops the rest.
    static constexpr int kMaxFixedStepsPerFrame = 8;
    /// Longest real frame the clock accepts, in seconds.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
};

/// The state behind Time, held in the Engine.
struct TimeState {
    double time = 0, unscaledTime = 0, fixedTime = 0, realtime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    double fixedAccumulator = 0;
    int frameCount = 0;
    int captureFramerate = 0;
    bool fixedStepMode = true;
    bool inFixedStep = false;
    std::uint64_t lastCounterNs = 0;
};

}  // namespace engine
