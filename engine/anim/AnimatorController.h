#pragma once
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/Easing.h"

namespace engine {

/// What a track animates. Position is an offset from the rest position, Scale a factor of
/// the rest scale, Rotation Euler degrees added to the rest rotation, Alpha and Color are
/// absolute (on the object's highest-priority IAnimAlpha / its IAnimColor).
// GCC 12 takes a scoped enumerator for a shadow of engine::Color; it is not one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
enum class AnimProperty { Position, Scale, Rotation, Alpha, Color };
#pragma GCC diagnostic pop

/// One tween inside a state: from `from` (or whatever the value is when the track starts) to `to`.
struct AnimTrack {
    std::string path;  // child path from the animator's object; empty for the object itself
    AnimProperty property = AnimProperty::Alpha;
    std::optional<glm::vec4> from;
    glm::vec4 to{0.0f};
    float delay = 0;
    float duration = 0.25f;
    Ease ease = Ease::OutCubic;
};

/// Calls the function `function` on the object when the state's clock passes `time`.
struct AnimEvent {
    float time = 0;
    std::string function;
};

struct AnimState {
    std::string name;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;
    /// Length in seconds; the end of the last track when left at 0.
    float length = 0;
    float Length() const;
};

struct AnimParameter {
    enum class Type { Bool, Trigger };
    std::string name;
    Type type = Type::Bool;
    bool defaultValue = false;
};

struct AnimCondition {
    enum class Mode { If, IfNot };
    std::string parameter;  // a bool or a trigger (a trigger passes with If and is used up)
    Mode mode = Mode::If;
};

struct AnimTransition {
    std::string from;  // empty: from any state (but not into the state it is in)
    std::string to;
    std::vector<AnimCondition> conditions;
    /// Only once the state has played to its end.
    bool hasExitTime = false;
};

/// A small state machine defined in code; shared by every animator using it.
struct AnimatorController {
    std::string name;
    std::vector<AnimParameter> parameters;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    /// The state it starts in (shown at its end pose when the animator is enabled).
    std::string entryState;

    const AnimState* FindState(const std::string& stateName) const;
};

}  // namespace engine
