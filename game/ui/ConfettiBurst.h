#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

namespace game {

/// Paper confetti over the interface: bursts up from the bottom edge when enabled, tumbles
/// and falls, and goes once it has left the screen.
class ConfettiBurst : public engine::Component {
public:
    int count = 90;
    float lifetime = 3.0f;

    void OnEnable() override;
    void Update() override;

private:
    struct Piece {
        engine::Ref<engine::RectTransform> rect;
        glm::vec2 velocity;
        float spin;
    };
    std::vector<Piece> _pieces;
    float _age = 0;
};

}  // namespace game
