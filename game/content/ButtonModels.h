#pragma once
#include <memory>

namespace engine {
class GameObject;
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
    };
    /// Cap radius in world units (the base is a little wider).
    static constexpr float kRadius = 0.42f;

    /// Makes children "Base", "Top", "Label" and "Label/Name" under `root`.
    static Parts Build(engine::GameObject& root);
    /// A white rounded plate, tinted by the sprite renderer's colour.
    static std::shared_ptr<engine::Sprite> PlateSprite();
};

}  // namespace game
