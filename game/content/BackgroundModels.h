#pragma once
#include <memory>

#include "game/content/Catalogue.h"

namespace engine {
class GameObject;
class Sprite;
class SpriteRenderer;
class Texture2D;
}  // namespace engine

namespace game {

/// The pictures behind the scene: a soft vertical gradient with a light glow and the
/// background's pattern, painted once per engine (no GL needed).
class BackgroundModels {
public:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;
    /// Pixels per world unit of the backdrop sprite.
    static constexpr float kPixelsPerUnit = 100.0f;

    static std::shared_ptr<engine::Texture2D> Picture(const BackgroundModel& background);
    /// The picture as a sprite (kWidth x kHeight pixels, pivot in the middle).
    static std::shared_ptr<engine::Sprite> SpriteFor(const BackgroundModel& background);
    /// Adds a sprite renderer showing the picture to `root` itself.
    static engine::SpriteRenderer* Build(engine::GameObject& root, const BackgroundModel& background);
    /// Paints a picture of any size (icons use small ones).
    static std::shared_ptr<engine::Texture2D> Paint(const BackgroundModel& background, int width, int height);
};

}  // namespace game
