/*
 * Draws the part of a texture chosen by `uvRect_` as one quad, and nothing without a rectangle, a
 * texture or its handle.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/Texture.h"
#include "engine/ui/UITextures.h"

namespace engine {

void RawImage::Populate(UIDrawContext& ctx) const {
    auto* rt = rectTransform();
    if (!rt || !texture_) return;
    UIQuad q;
    q.rect = rt->rect();
    q.top = q.bottom = FinalColor();
    q.uv = uvRect_;
    q.texture = TextureHandle(texture_.get());
    if (q.texture == 0) return;
    EmitQuad(ctx, q);
}

}  // namespace engine
