/*
 * Works out how long a state lasts, taking an explicit length over the latest end of its tracks
 * and events, and finds states by name, first match first.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

namespace engine {

float AnimState::Length() const {
    if (length > 0) return length;
    float end = 0;
    for (const auto& t : tracks) end = std::max(end, t.delay + t.duration);
    for (const auto& e : events) end = std::max(end, e.time);
    return end;
}

const AnimState* AnimatorController::FindState(const std::string& stateName) const {
    for (const auto& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

}  // namespace engine
