#pragma once
#include <memory>

#include "game/content/Catalogue.h"

namespace engine {
class GameObject;
class Transform;
class MeshRenderer;
class Sprite;
class SpriteRenderer;
class TextMesh;
}  // namespace engine

namespace game {

/// The 3D push button in front of the play field: a fixed base, a glossy cap that sinks
/// along its local down axis, and a label plate with the candy's name facing +z (the camera).
class ButtonModels {
public:
    /// What Build made, for the button's fields.
    struct Parts {
        engine::GameObject* base = nullptr;
        engine::MeshRenderer* top = nullptr;
        engine::SpriteRenderer* label = nullptr;
        engine::TextMesh* name = nullptr;
        /// The candy's shape at the plate's left end, hidden until the player asks for it.
        engine::SpriteRenderer* shape = nullptr;
        /// Just above the cap: where a pointing arrow's tip goes.
        engine::Transform* arrowPos = nullptr;
    };
    /// Cap radius in world units (the base is a little wider).
    static constexpr float kRadius = 0.42f;

    /// Makes children "Base", "Top", "Label", "Label/Name", "Label/Shape" and "ArrowPos" under
    /// `root`.
    static Parts Build(engine::GameObject& root);
    /// A white rounded plate, tinted by the sprite renderer's colour.
    static std::shared_ptr<engine::Sprite> PlateSprite();
    /// A white silhouette of the candy shape, tinted by the sprite renderer's colour, sized for
    /// the plate's left end.
    static std::shared_ptr<engine::Sprite> ShapeSprite(CandyShape shape);
    /// Width of the plate's left end that the shape takes, world units.
    static constexpr float kShapeRoom = 0.26f;
};

}  // namespace game
