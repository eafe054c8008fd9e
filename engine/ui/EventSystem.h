#pragma once
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/PointerEventData.h"

namespace engine {

class GameObject;

/// Turns the mouse and touches into pointer events for the interface: down, up, click, begin
/// drag, drag and end drag, sent to the topmost raycast target (respecting canvas groups).
/// A pointer that moves past the drag threshold while pressed gives no click. Touches win over
/// the mouse when both are present. One per engine.
class EventSystem {
public:
    /// The engine's event system.
    static EventSystem& current();

    bool enabled() const { return enabled_; }
    /// Switches all interface input off (presses in progress are released, without clicks) or on.
    void SetEnabled(bool on);
    /// Pixels a pressed pointer must move before it counts as a drag.
    float pixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(float px) { dragThreshold_ = px; }

    /// Reads the input and sends the events; the interface system calls this each frame.
    void Process();
    /// The object of the topmost raycast target at a screen point, or nullptr.
    GameObject* RaycastTop(glm::vec2 screenPoint) const;
    /// True when the pointer (-1 the mouse, else a finger id) is over an interface target.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    /// Handler lookup used for every event: the nearest object from `go` up with an enabled
    /// component implementing T.
    template <class T>
    static GameObject* GetEventHandler(GameObject* go);

private:
    void Press(PointerEventData& p);
    void Move(PointerEventData& p, glm::vec2 position);
    void Release(PointerEventData& p, bool allowClick);
    void ProcessPointer(int id, glm::vec2 position, bool down, bool held, bool up);

    std::map<int, PointerEventData> pointers_;
    bool enabled_ = true;
    bool forgetPointers_ = false;
    float dragThreshold_ = 10.0f;
};

}  // namespace engine

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

template <class T>
engine::GameObject* engine::EventSystem::GetEventHandler(GameObject* go) {
    for (GameObject* g = go; g; g = g->parent()) {
        for (auto& c : g->components())
            if (dynamic_cast<T*>(c.get()) && c->isActiveAndEnabled()) return g;
    }
    return nullptr;
}
