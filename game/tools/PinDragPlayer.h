#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "game/modes/ChallengePuzzle.h"

namespace game {

/// Plays a stored list of pin drags on the running challenge puzzle as a player's mouse
/// would: press on the pin's handle, move along the pin, let go. Times count from Play.
class PinDragPlayer : public engine::Component, public engine::FrameHooks {
public:
    /// Starts the drags now; any play in progress is dropped.
    void Play(std::vector<ChallengePuzzle::Drag> drags);
    /// Every drag has been let go.
    bool finished() const { return next_ >= drags_.size() && !dragging_; }

    ~PinDragPlayer() override;
    void Awake() override;
    void OnDestroy() override;
    /// Input goes in first thing in a frame, as the platform's would.
    void BeginFrame() override;

    /// Screen points of a pull: the handle of pin `pin` and `by` along the pin from it.
    static bool DragPoints(int pin, float by, glm::vec2& from, glm::vec2& to);

private:
    std::vector<ChallengePuzzle::Drag> drags_;
    std::size_t next_ = 0;
    float start_ = 0;
    bool dragging_ = false;
    bool release_ = false;
    glm::vec2 from_{0.0f}, to_{0.0f};
};

}  // namespace game
