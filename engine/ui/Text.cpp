/*
 * Holds the settings of a text, caches its glyph layout and turns that layout into quads. Setters
 * that affect glyph positions mark the cache stale, and the layout is rebuilt only when it is next
 * asked for. Outline and shadow are applied while drawing, so changing them leaves the cache
 * alone. The preferred sizes are measured apart from the cache, on every call.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/ui/Font.h"
#include "engine/ui/UISystem.h"

namespace engine {

void Text::SetText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    Dirty();
}
void Text::SetFontSize(float s) {
    settings_.fontSize = s;
    Dirty();
}
void Text::SetFontStyle(FontStyle s) {
    style_ = s;
    Dirty();
}
void Text::SetFont(std::shared_ptr<Font> f) {
    font_ = std::move(f);
    Dirty();
}
void Text::SetAlignment(TextAnchor a) {
    settings_.alignment = a;
    Dirty();
}
void Text::SetHorizontalOverflow(HorizontalWrapMode m) {
    settings_.horizontalOverflow = m;
    Dirty();
}
void Text::SetVerticalOverflow(VerticalWrapMode m) {
    settings_.verticalOverflow = m;
    Dirty();
}
void Text::SetLineSpacing(float s) {
    settings_.lineSpacing = s;
    Dirty();
}
void Text::SetBestFit(bool on, int minSize, int maxSize) {
    settings_.bestFit = on;
    settings_.minSize = minSize;
    settings_.maxSize = maxSize;
    Dirty();
}
void Text::SetOutline(const Color& color, float width) {
    outlineColor_ = color;
    outlineWidth_ = std::max(0.0f, width);
}
void Text::SetShadow(const Color& color, glm::vec2 offset, float softness) {
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    shadowSoftness_ = softness;
}

Font* Text::ResolveFont() const {
    if (font_) return font_.get();
    return UISystem::Get().font(style_ == FontStyle::Bold);
}

const TextLayout& Text::layout() const {
    Font* f = ResolveFont();
    auto* rt = rectTransform();
    const glm::vec2 ext = rt ? rt->rect().size() : glm::vec2(0.0f);
    // The rectangle and the resolved font can change without a setter of this class being called,
    // so both are compared with the values the cache was built for.
    if (!cacheValid_ || ext != cacheExtents_ || f != cacheFont_) {
        TextSettings s = settings_;
        s.extents = ext;
        cache_ = f ? TextLayout::Build(*f, text_, s) : TextLayout{};
        cacheValid_ = true;
        cacheExtents_ = ext;
        cacheFont_ = f;
    }
    return cache_;
}

float Text::preferredWidth() const {
    Font* f = ResolveFont();
    return f ? TextLayout::PreferredWidth(*f, text_, settings_.fontSize) : 0.0f;
}

float Text::preferredHeight() const {
    Font* f = ResolveFont();
    auto* rt = rectTransform();
    // A width of 0 tells PreferredHeight not to wrap, leaving only the line breaks in the text
    // itself.
    const float w = settings_.horizontalOverflow == HorizontalWrapMode::Wrap && rt ? rt->rect().width : 0.0f;
    return f ? TextLayout::PreferredHeight(*f, text_, settings_.fontSize, w, settings_.lineSpacing) : 0.0f;
}

void Text::Populate(UIDrawContext& ctx) const {
    auto* rt = rectTransform();
    Font* f = ResolveFont();
    if (!rt || !f || text_.empty()) return;
    const TextLayout& l = layout();
    const RectF r = rt->rect();
    const Color c = FinalColor();
    // Distance-field units: texel value 0.5 is the edge, 1/(2 spread) per base pixel.
    const float perLocal = 1.0f / (2.0f * Font::kSpread * l.scale);
    // The cap keeps the outline band within the 0.5 that lies between the edge value and the end
    // of the field. With a spread of 8 and a scale of 0.5, an outline of 2 units becomes 2 / 8 =
    // 0.25.
    const float outline = std::min(outlineWidth_ * perLocal, 0.45f);

    auto emit = [&](glm::vec2 offset, const Color& fill, const Color& edge, float border, float soft) {
        for (const auto& g : l.glyphs) {
            // A skipped glyph leaves a gap, because the pen positions come from the finished
            // layout and don't close up.
            if (!f->Render(g.c)) continue;
            const Font::Glyph& gl = f->GetGlyph(g.c);
            if (!gl.visible) continue;
            UIQuad q;
            q.kind = ShapeKind::Glyph;
            // The pen is already in local units, relative to the rectangle's corner; the glyph's
            // offset and size are in base pixels and need the scale.
            q.rect = {r.x + g.pen.x + gl.offset.x * l.scale + offset.x,
                      r.y + g.pen.y + gl.offset.y * l.scale + offset.y, gl.size.x * l.scale,
                      gl.size.y * l.scale};
            q.uv = gl.uv;
            q.top = q.bottom = fill;
            q.borderColor = edge;
            q.border = border;
            q.softness = soft;
            EmitQuad(ctx, q);
        }
    };
    // Emitted before the text so that it lies behind. Fill and edge share one colour, which makes
    // the shadow a silhouette of the outlined glyph, and its alpha follows the text's so they fade
    // together.
    if (shadow_) {
        Color sc = shadowColor_;
        sc.a *= c.a;
        emit(shadowOffset_, sc, sc, outline, std::min(shadowSoftness_ * perLocal, 0.45f));
    }
    Color oc = outlineColor_ * tint();
    oc.a *= c.a;
    emit({0, 0}, c, oc, outline, 0.0f);
}

}  // namespace engine
