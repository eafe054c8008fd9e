/*
 * Answers the static time queries from one TimeState held by the current Engine, so nothing is
 * stored here. The setters clamp or reject negative values before they reach that state.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
TimeState& S() {
    return Engine::Current().Get<TimeState>();
}
}  // namespace

// Inside a fixed step this gives the fixed step length, so code that multiplies by it fits both
// kinds of update.
float Time::deltaTime() {
    auto& s = S();
    return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledDeltaTime() {
    return S().unscaledDeltaTime;
}
float Time::time() {
    return static_cast<float>(S().time);
}
float Time::unscaledTime() {
    return static_cast<float>(S().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(S().realtime);
}
float Time::timeScale() {
    return S().timeScale;
}
void Time::SetTimeScale(float scale) {
    S().timeScale = scale < 0 ? 0 : scale;
}
float Time::fixedDeltaTime() {
    return S().fixedDeltaTime;
}
// Zero or negative steps are ignored and the previous length stays.
void Time::SetFixedDeltaTime(float seconds) {
    if (seconds > 0) S().fixedDeltaTime = seconds;
}
float Time::fixedTime() {
    return static_cast<float>(S().fixedTime);
}
int Time::frameCount() {
    return S().frameCount;
}
int Time::captureFramerate() {
    return S().captureFramerate;
}
void Time::SetCaptureFramerate(int fps) {
    S().captureFramerate = fps < 0 ? 0 : fps;
}
bool Time::inFixedTimeStep() {
    return S().inFixedStep;
}

}  // namespace engine
