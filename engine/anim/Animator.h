#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {

class Transform;

/// Plays a controller's states on its object: bool and trigger parameters pick the state,
/// the state's tracks tween the object and its children, its events call named functions.
/// When enabled it starts over in the entry state at that state's end pose, with the
/// parameters at their defaults.
class Animator : public Component {
public:
    enum class UpdateMode { Normal, UnscaledTime };

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }
    UpdateMode updateMode = UpdateMode::Normal;
    /// Speed factor of the clock.
    float speed = 1.0f;

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    /// Jumps into a state now (from its start).
    void Play(const std::string& state);
    const std::string& currentStateName() const { return state_; }
    /// Seconds the current state has played.
    float stateTime() const { return time_; }
    /// The current state has played all its tracks.
    bool stateFinished() const;

    /// Raised with the function name of each animation event.
    Event<std::string> onAnimationEvent;

    /// Advances by `dt` seconds at once (Update does this with the frame's time).
    void Advance(float dt);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    struct Rest {
        Ref<Transform> transform;
        glm::vec3 position{0.0f};
        glm::vec3 scale{1.0f};
        glm::quat rotation{1, 0, 0, 0};
    };
    struct TrackRun {
        bool started = false;
        bool done = false;
        glm::vec4 from{0.0f};
    };
    Rest& RestOf(const std::string& path);
    glm::vec4 Read(const AnimTrack& t);
    void Write(const AnimTrack& t, const glm::vec4& v);
    void Enter(const std::string& state, bool atEnd);
    bool TryTransition();  // takes a transition if one holds
    void Sample(float from, float to);
    void Reset();

    std::shared_ptr<const AnimatorController> controller_;
    std::map<std::string, bool> params_;
    std::map<std::string, Rest> rest_;
    std::string state_;
    const AnimState* current_ = nullptr;
    std::vector<TrackRun> runs_;
    float time_ = 0;
};

}  // namespace engine
