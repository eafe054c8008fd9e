#pragma once
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {
class Sprite;
}

namespace game {

/// On every candy: which of the level's entities it belongs to, and how its kind's dispenser
/// button looks.
class Candy : public engine::Component {
public:
    /// Index of the candy's kind among the level's entities; set by the spawner on every spawn.
    int id = 0;
    /// Display name of the kind, shown on its button.
    std::string title;
    engine::Color textColor{1.0f};
    engine::Color labelColor{1.0f};
    engine::Color buttonColor{1.0f};
    /// The kind's silhouette, drawn on its button for players who ask for shapes; may be empty.
    std::shared_ptr<engine::Sprite> shapeSprite;
};

}  // namespace game
