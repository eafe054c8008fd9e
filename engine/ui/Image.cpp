/*
 * Builds one quad from the rectangle, colours and picture source, and hands it to EmitQuad. A
 * sprite with a texture comes first, a shape is used only without one, and otherwise the quad
 * stays plain; the fill settings apply to all three.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/UITextures.h"

namespace engine {

void Image::SetFillAmount(float f) {
    fillAmount_ = std::clamp(f, 0.0f, 1.0f);
}

// Without a sprite the image has no opinion, so other components can decide the size.
float Image::preferredWidth() const {
    return sprite_ ? sprite_->rect().width : -1.0f;
}
float Image::preferredHeight() const {
    return sprite_ ? sprite_->rect().height : -1.0f;
}

void Image::Populate(UIDrawContext& ctx) const {
    auto* rt = rectTransform();
    if (!rt) return;
    UIQuad q;
    q.rect = rt->rect();
    const Color c = FinalColor();
    q.top = c;
    q.bottom = gradientBottom_ ? *gradientBottom_ * tint() : c;
    if (sprite_ && sprite_->texture()) {
        const glm::vec4 uv = sprite_->uvRect();
        // The sprite gives two corners, while the quad wants an origin and a size.
        q.uv = {uv.x, uv.y, uv.z - uv.x, uv.w - uv.y};
        q.texture = TextureHandle(sprite_->texture().get());
        // Shrinks the longer side about the centre. A square sprite in a 200 by 100 rectangle is
        // drawn 100 by 100.
        if (preserveAspect_ && sprite_->rect().width > 0 && sprite_->rect().height > 0) {
            const float want = sprite_->rect().width / sprite_->rect().height,
                        have = q.rect.width / q.rect.height;
            const glm::vec2 c0 = q.rect.center();
            glm::vec2 s = q.rect.size();
            if (have > want)
                s.x = s.y * want;
            else
                s.y = s.x / want;
            q.rect = {c0.x - s.x * 0.5f, c0.y - s.y * 0.5f, s.x, s.y};
        }
    } else if (shape_) {
        const Shape& s = *shape_;
        q.kind = s.kind;
        const bool stroke =
            s.kind == ShapeKind::Check || s.kind == ShapeKind::Arrow || s.kind == ShapeKind::Cross;
        // Stroke shapes carry their line thickness in the radius field, scaled by the shorter
        // side.
        q.radius = stroke ? s.thickness * std::min(q.rect.width, q.rect.height) : s.cornerRadius;
        q.border = s.borderWidth;
        q.borderColor = s.borderColor * tint();
        q.softness = s.softness;
    }
    if (type_ == Type::Filled) {
        if (fillAmount_ <= 0.0f) return;
        q.fillMethod = static_cast<int>(fillMethod_);
        q.fillOrigin = fillOrigin_;
        q.fillAmount = fillAmount_;
    }
    EmitQuad(ctx, q);
}

}  // namespace engine
