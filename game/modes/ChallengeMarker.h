#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class MeshRenderer;
}

namespace game {

/// The badge over a sorting jar that shows the colour of the candies it wants.
class ChallengeMarker : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> back;
    /// The only part the code colours.
    engine::Ref<engine::MeshRenderer> circle;

    /// Colours `circle` and shows the marker.
    void Show(const engine::Color& color);
    const engine::Color& color() const { return _color; }

private:
    engine::Color _color{1.0f};
};

}  // namespace game
