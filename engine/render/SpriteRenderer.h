#pragma once
#include <memory>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class Sprite;

/// Shows a sprite as a quad in the xy plane (facing -z), sized by the sprite's pixels per unit.
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer();
    ~SpriteRenderer() override;

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    Color color() const { return color_; }
    void SetColor(const Color& color);
    bool flipX() const { return flipX_; }
    bool flipY() const { return flipY_; }
    void SetFlip(bool x, bool y);
    Mesh* renderMesh() override;

private:
    std::shared_ptr<Sprite> sprite_;
    std::unique_ptr<Mesh> mesh_;
    Color color_{1.0f};
    bool flipX_ = false, flipY_ = false;
    bool dirty_ = true;
};

}  // namespace engine
