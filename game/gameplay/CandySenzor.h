#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace game {

using ColliderCallback = engine::Event<engine::Collider*>;

/// Trigger volume inside a jar: reports candies arriving and leaving and can freeze settled
/// ones into static scenery (their bodies are removed, so a full jar costs little).
class CandySenzor : public engine::Component {
public:
    /// Raised for each candy entering.
    ColliderCallback onCandy;
    /// Raised for each candy leaving.
    ColliderCallback onCandyLost;
    /// Freeze entered candies after `destroyAfterTime`.
    bool destroyOnEnter = false;
    /// Seconds of physics steps a candy stays inside before it is frozen.
    float destroyAfterTime = 1.0f;
    /// Candies waiting to be frozen, and the seconds each has spent inside.
    std::vector<engine::Ref<engine::Collider>> candies;
    std::vector<float> times;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void FixedUpdate() override;
};

}  // namespace game
