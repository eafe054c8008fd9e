#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Screen.h"

namespace engine {

class Texture;

/// A rectangle of a texture shown as a picture: by scene sprite renderers and interface images.
class Sprite {
public:
    /// `rect` in texture pixels (origin bottom-left), `pivot` as a fraction of the rect,
    /// `pixelsPerUnit` maps pixels to world units, `border` (left, bottom, right, top, pixels)
    /// keeps corners unstretched in sliced drawing.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect,
                                          glm::vec2 pivot = glm::vec2(0.5f), float pixelsPerUnit = 100.0f,
                                          glm::vec4 border = glm::vec4(0.0f));
    /// The whole texture, pivot in the middle.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.0f);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    glm::vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    glm::vec4 border() const { return border_; }
    /// Size in world units.
    glm::vec2 size() const;
    /// Texture coordinates of the rect: (u0, v0, u1, v1).
    glm::vec4 uvRect() const;
    std::string name;

private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    glm::vec2 pivot_{0.5f};
    float pixelsPerUnit_ = 100.0f;
    glm::vec4 border_{0.0f};
};

}  // namespace engine
