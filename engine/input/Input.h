#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen; positions in pixels from the bottom-left corner.
struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

/// Pointer and key state of the frame. The app shell (or a test, or a script driver) feeds it
/// with the Inject functions before a frame runs; everything reads it during the frame.
class Input {
public:
    /// Mouse position in pixels from the bottom-left corner.
    static glm::vec2 mousePosition();
    /// Button 0 left, 1 right, 2 middle: held this frame.
    static bool GetMouseButton(int button);
    /// Pressed since the last frame.
    static bool GetMouseButtonDown(int button);
    /// Released since the last frame.
    static bool GetMouseButtonUp(int button);
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    /// Keys by lower-case name ("1", "f1", "space", "escape").
    static bool GetKey(const std::string& name);
    static bool GetKeyDown(const std::string& name);
    static bool GetKeyUp(const std::string& name);
    /// Some key or mouse button is held this frame.
    static bool anyKey();

    /// Moves the mouse to a pixel position (bottom-left origin).
    static void InjectMousePosition(glm::vec2 position);
    /// Presses (down) or releases a mouse button.
    static void InjectMouseButton(int button, bool down);
    /// A finger event; a finger id that is new begins a touch whatever `phase` says.
    static void InjectTouch(int fingerId, TouchPhase phase, glm::vec2 position);
    /// Presses or releases a key by name.
    static void InjectKey(const std::string& name, bool down);
    /// Forgets everything held (the app lost focus).
    static void Reset();
    /// Rolls the frame over: "down" and "up" edges end, ended touches go. The input hook
    /// calls this at the end of each frame.
    static void EndFrame();
};

}  // namespace engine
