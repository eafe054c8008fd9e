/*
 * Gives graphics their rectangle and canvas lookups, and turns a `UIQuad` into four screen-space
 * vertices. `EmitQuad` transforms the corners, drops what cannot be seen, and packs colours and
 * shape parameters into each vertex before adding the quad to the context's draw list.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIAtlas.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

Canvas* Graphic::canvas() const {
    return gameObject()->GetComponentInParent<Canvas>();
}

bool Graphic::Raycast(glm::vec2 p) const {
    auto* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(p);
}

void Graphic::EmitQuad(UIDrawContext& ctx, const UIQuad& q) {
    if (q.rect.width <= 0 || q.rect.height <= 0) return;
    // The margin is 1.5 screen pixels converted to local units, so 0.75 at a pixel scale of 2,
    // plus the softness.
    const bool shape = q.kind != ShapeKind::Texture && q.kind != ShapeKind::Glyph;
    // Shapes get a margin so their anti-aliased (or soft) edge is not cut by the quad.
    const float margin = shape ? 1.5f / std::max(ctx.pixelScale, 1e-4f) + q.softness : 0.0f;
    const glm::vec2 c = q.rect.center();
    const glm::vec2 half = q.rect.size() * 0.5f;
    const glm::vec2 e = half + glm::vec2(margin);

    // Bottom-left, top-left, top-right, bottom-right. The UVs below use this order, and corners 1
    // and 2 take the top colour.
    const glm::vec2 corners[4] = {{-e.x, -e.y}, {-e.x, e.y}, {e.x, e.y}, {e.x, -e.y}};
    glm::vec2 screen[4];
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 4; ++i) {
        screen[i] = glm::vec2(ctx.matrix * glm::vec4(c + corners[i], 0.0f, 1.0f));
        lo = glm::min(lo, screen[i]);
        hi = glm::max(hi, screen[i]);
    }
    // Tests the bounding box of the transformed corners, so a rotated quad is dropped only when
    // its whole box is off the clip.
    if (hi.x < ctx.clip.x || hi.y < ctx.clip.y || lo.x > ctx.clip.z || lo.y > ctx.clip.w) return;

    Color top = q.top, bottom = q.bottom, border = q.borderColor;
    top.a *= ctx.alpha;
    bottom.a *= ctx.alpha;
    border.a *= ctx.alpha;
    if (top.a <= 0 && bottom.a <= 0 && border.a <= 0) return;

    // A 40 x 20 box holds a corner radius of at most 10. Only rounded rectangles use the limited
    // value, since other kinds give `radius` another meaning.
    const float radius = std::min(q.radius, std::min(half.x, half.y));
    // Carries the half size without the margin, while `local` runs out to the grown corners, so
    // the true edge lies inside the quad.
    const glm::vec4 shapeV(static_cast<float>(q.kind), half.x, half.y,
                           q.kind == ShapeKind::RoundedRect ? radius : q.radius);
    // Method and origin share one float. Methods stay below 4, so method 3 with origin 2 gives 11
    // and no other pair does.
    const glm::vec4 extra(q.border, static_cast<float>(q.fillMethod + 4 * q.fillOrigin), q.fillAmount,
                          q.softness);
    const std::uint32_t ct = PackColor(top), cb = PackColor(bottom), c2 = PackColor(border);

    glm::vec2 uv[4];
    if (q.kind == ShapeKind::Texture || q.kind == ShapeKind::Glyph) {
        uv[0] = {q.uv.x, q.uv.y};
        uv[1] = {q.uv.x, q.uv.y + q.uv.height};
        uv[2] = {q.uv.x + q.uv.width, q.uv.y + q.uv.height};
        uv[3] = {q.uv.x + q.uv.width, q.uv.y};
        if (q.kind == ShapeKind::Texture && q.texture == 0)
            uv[0] = uv[1] = uv[2] = uv[3] = UIAtlas::WhiteUV();
    } else {
        uv[0] = uv[1] = uv[2] = uv[3] = UIAtlas::WhiteUV();
    }

    UIVertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].pos = screen[i];
        v[i].uv = uv[i];
        v[i].local = corners[i];
        v[i].color = (i == 1 || i == 2) ? ct : cb;
        v[i].color2 = c2;
        v[i].shape = shapeV;
        v[i].extra = extra;
        v[i].clip = ctx.clip;
    }
    ctx.list->SetTexture(q.texture);
    ctx.list->AddQuad(v[0], v[1], v[2], v[3]);
}

}  // namespace engine
