#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
}

namespace game {

class CandySenzor;

/// One jar of the bonus scene: relays the coin pieces its sensor sees, with its index.
class BonusLevelJar : public engine::Component {
public:
    /// The jar index it reports; equals its position in the controller's jars.
    int index = 0;
    engine::Ref<CandySenzor> sensor;
    /// The jar's capacity in candies.
    int candiesTotal = 190;

    void OnCandyFound(engine::Collider* collider);

    void Awake() override;
    void OnDestroy() override;

private:
    bool _subscribed = false;
};

}  // namespace game
