#pragma once
#include "engine/core/Component.h"

namespace game {

/// Kill volume: candies entering it are deactivated (a pooled candy goes back to its pool).
class CandyDestroyer : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
