/*
 * Turns injected mouse, touch and key events into state that can be polled during a frame. Held
 * state lasts until a release arrives, while the down and up edges last until the frame rolls
 * over. The Inject functions write into one InputState kept by the Engine, the getters read it,
 * and its end-of-frame hook calls Roll to clear the edges.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <set>

#include "engine/core/Engine.h"

namespace engine {

namespace {

struct InputState : FrameHooks {
    glm::vec2 mouse{0.0f};
    std::array<bool, 3> held{}, down{}, up{};
    std::vector<Touch> touches;
    std::set<std::string> keys, keysDown, keysUp;

    InputState() { Engine::Current().AddHooks(this); }
    ~InputState() override { Engine::Current().RemoveHooks(this); }
    // Last of the end hooks, so everything in the frame saw the edges.
    int Order() const override { return 1000000; }
    void EndFrame() override { Roll(); }

    void Roll() {
        down.fill(false);
        up.fill(false);
        keysDown.clear();
        keysUp.clear();
        // Ended touches stay listed until now so that the frame can read their last phase.
        std::erase_if(touches, [](const Touch& t) {
            return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        });
        // A finger that sends no event next frame then reads as resting, with no movement.
        for (auto& t : touches) {
            t.phase = TouchPhase::Stationary;
            t.deltaPosition = glm::vec2(0.0f);
        }
    }
};

InputState& S() {
    return Engine::Current().Get<InputState>();
}
bool ValidButton(int b) {
    return b >= 0 && b < 3;
}

}  // namespace

glm::vec2 Input::mousePosition() {
    return S().mouse;
}
bool Input::GetMouseButton(int b) {
    return ValidButton(b) && S().held[b];
}
bool Input::GetMouseButtonDown(int b) {
    return ValidButton(b) && S().down[b];
}
bool Input::GetMouseButtonUp(int b) {
    return ValidButton(b) && S().up[b];
}
int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}
Touch Input::GetTouch(int index) {
    auto& t = S().touches;
    return (index >= 0 && index < static_cast<int>(t.size())) ? t[index] : Touch{};
}
const std::vector<Touch>& Input::touches() {
    return S().touches;
}
bool Input::GetKey(const std::string& name) {
    return S().keys.count(name) > 0;
}
bool Input::GetKeyDown(const std::string& name) {
    return S().keysDown.count(name) > 0;
}
bool Input::GetKeyUp(const std::string& name) {
    return S().keysUp.count(name) > 0;
}
bool Input::anyKey() {
    const auto& s = S();
    return !s.keys.empty() || std::any_of(s.held.begin(), s.held.end(), [](bool b) { return b; });
}

void Input::InjectMousePosition(glm::vec2 position) {
    S().mouse = position;
}

// Repeating the current state makes no new edge. A press and release within one frame leaves both
// edges set and the button not held, so a quick click is still seen.
void Input::InjectMouseButton(int button, bool isDown) {
    if (!ValidButton(button)) return;
    auto& s = S();
    if (s.held[button] == isDown) return;
    s.held[button] = isDown;
    (isDown ? s.down : s.up)[button] = true;
}

void Input::InjectTouch(int fingerId, TouchPhase phase, glm::vec2 position) {
    auto& list = S().touches;
    auto it = std::find_if(list.begin(), list.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
    if (it == list.end()) {
        // A finger we never saw begin still starts a touch; a lone end of one is dropped.
        if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) return;
        list.push_back(Touch{fingerId, position, glm::vec2(0.0f), TouchPhase::Began});
        return;
    }
    // Movement adds up over the frame: events at x 10, 14 and 19 after a start at 10 give a delta
    // of 9.
    it->deltaPosition += position - it->position;
    it->position = position;
    // A touch that began this frame keeps Began until the frame has seen it, unless it ends.
    if (it->phase == TouchPhase::Began && phase != TouchPhase::Ended && phase != TouchPhase::Canceled) return;
    // A repeated begin for a finger already down counts as movement.
    if (phase == TouchPhase::Began) phase = TouchPhase::Moved;
    it->phase = phase;
}

void Input::InjectKey(const std::string& name, bool isDown) {
    auto& s = S();
    bool held = s.keys.count(name) > 0;
    if (held == isDown) return;
    if (isDown) {
        s.keys.insert(name);
        s.keysDown.insert(name);
    } else {
        s.keys.erase(name);
        s.keysUp.insert(name);
    }
}

// Releases go through the Inject functions so that readers still get up edges. Touches are marked
// Canceled and leave at the next roll; the mouse position is kept.
void Input::Reset() {
    auto& s = S();
    for (int b = 0; b < 3; ++b)
        if (s.held[b]) InjectMouseButton(b, false);
    for (auto& t : s.touches) t.phase = TouchPhase::Canceled;
    // Loops over a copy because InjectKey erases from the live set.
    for (auto k : std::set<std::string>(s.keys)) InjectKey(k, false);
}

void Input::EndFrame() {
    S().Roll();
}

}  // namespace engine
