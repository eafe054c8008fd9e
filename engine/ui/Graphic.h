#pragma once
#include <glm/glm.hpp>

#include "engine/anim/AnimTargets.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shape.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

class Canvas;

/// What a graphic needs to write its quads: where it is on screen and what it inherits.
struct UIDrawContext {
    UIDrawList* list = nullptr;
    glm::mat4 matrix{1.0f};                    // local units -> screen pixels
    float alpha = 1.0f;                        // product of the enclosing canvas groups
    glm::vec4 clip{-1e9f, -1e9f, 1e9f, 1e9f};  // screen rectangle outside which nothing shows
    float pixelScale = 1.0f;                   // screen pixels per local unit
};

/// One quad of a graphic, in the graphic's local units.
struct UIQuad {
    RectF rect;
    ShapeKind kind = ShapeKind::Texture;
    float radius = 0;  // corner radius; stroke width for check, arrow and cross; roundness for stars
    float border = 0;
    float softness = 0;
    Color top{1}, bottom{1}, borderColor{0, 0, 0, 0};
    RectF uv{0, 0, 1, 1};
    int fillMethod = 0;  // 0 none, 1 horizontal, 2 vertical, 3 radial
    int fillOrigin = 0;
    float fillAmount = 1;
    std::uint32_t texture = 0;
};

/// Base of everything drawn on a canvas.
class Graphic : public Component, public IAnimAlpha, public IAnimColor {
public:
    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    /// Whether pointer rays stop at this graphic.
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }
    /// A multiplier on top of the colour, for button transitions.
    Color tint() const { return tint_; }
    void SetTint(const Color& c) { tint_ = c; }

    RectTransform* rectTransform() const;
    /// The nearest canvas above (or on) this object.
    Canvas* canvas() const;

    /// True when the screen point hits this graphic.
    virtual bool Raycast(glm::vec2 screenPoint) const;
    /// Writes the graphic's quads.
    virtual void Populate(UIDrawContext& ctx) const = 0;

    float animAlpha() const override { return color_.a; }
    void SetAnimAlpha(float a) override { color_.a = a; }
    Color animColor() const override { return color_; }
    void SetAnimColor(const Color& c) override { color_ = c; }

    /// Writes one quad, transformed and clipped by the context; skipped when off the clip.
    static void EmitQuad(UIDrawContext& ctx, const UIQuad& q);

protected:
    /// Colour times tint, ready for vertices (the context alpha is applied by EmitQuad).
    Color FinalColor() const { return color_ * tint_; }

private:
    Color color_{1.0f};
    Color tint_{1.0f};
    bool raycastTarget_ = true;
};

}  // namespace engine
