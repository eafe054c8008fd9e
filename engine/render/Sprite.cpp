/*
 * Pairs a texture with a pixel rectangle and derives from them the world size and texture
 * coordinates a quad needs.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, glm::vec2 pivot,
                                       float pixelsPerUnit, glm::vec4 border) {
    auto s = std::make_shared<Sprite>();
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    // Zero, negative and NaN all fall back to 100, so size() never divides by zero.
    s->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    s->border_ = border;
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    Rect r{0, 0, 1, 1};
    if (texture) r = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return Create(std::move(texture), r, glm::vec2(0.5f), pixelsPerUnit);
}

glm::vec2 Sprite::size() const {
    return glm::vec2(rect_.width, rect_.height) / pixelsPerUnit_;
}

glm::vec4 Sprite::uvRect() const {
    if (!texture_) return {0, 0, 1, 1};
    // A texture reporting size 0 counts as one pixel, which keeps the divisions finite.
    const float w = static_cast<float>(std::max(texture_->width(), 1)),
                h = static_cast<float>(std::max(texture_->height(), 1));
    // A rect at x 32, 64 wide, in a 128-pixel texture spans u 0.25 to 0.75.
    return {rect_.x / w, rect_.y / h, (rect_.x + rect_.width) / w, (rect_.y + rect_.height) / h};
}

}  // namespace engine
