#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Collider;
}

namespace game {

class CandySenzor;
class ChallengeMarker;
class JarDefinition;

/// A jar at the bottom of a puzzle: relays the candies its sensor sees to the hub with its
/// index, and freezes each a while after it landed.
class ChallengeJar : public engine::Component {
public:
    engine::Ref<CandySenzor> senzor;
    engine::Ref<ChallengeMarker> marker;
    /// Reported with every candy; equals the jar's position in the level's jars.
    int jarIndex = 0;
    /// Index into the level set's jar templates.
    int jarModelIndex = 0;
    /// The jar model made at level start.
    engine::Ref<JarDefinition> spawnedJar;
    /// Seconds after landing a candy stops simulating.
    static constexpr float kFreezeAfter = 3.0f;

    /// Makes the sensor cover the interior of the shown jar model.
    void FitSensor();
    void OnCandy(engine::Collider* collider);
    /// Candies reported so far.
    int reported() const { return static_cast<int>(_reported.size()); }

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine WaitAndDisablePhysics(engine::Ref<engine::Collider> collider, float t);
    // A candy that bounces out and back in is still one candy.
    std::vector<engine::Ref<engine::Collider>> _reported;
    bool _subscribed = false;
};

}  // namespace game
