#pragma once
#include "engine/core/Component.h"

namespace game {

/// On a candy: plays the collision sound the first time it hits a jar, once in its life.
class CollisionEvents : public engine::Component {
public:
    void OnCollisionEnter(const engine::Collision& collision) override;
    bool didCollide() const { return _didCollide; }

private:
    bool _didCollide = false;  // never cleared, also across pool reuse
};

}  // namespace game
