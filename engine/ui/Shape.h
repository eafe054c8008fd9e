#pragma once
#include "engine/core/Color.h"

namespace engine {

/// Procedural shapes the interface shader draws as distance fields: crisp at every size, and
/// batched with text in one draw call.
enum class ShapeKind : int {
    Texture = 0,  // a picture (or a plain rectangle), not a shape
    Glyph = 1,    // text only
    RoundedRect = 2,
    Circle = 3,
    Star = 4,
    Heart = 5,
    Coin = 6,
    Diamond = 7,
    Check = 8,
    Arrow = 9,  // a chevron pointing right
    Cross = 10,
    /// A plain colour, no texture: the interface makes these itself for plain rectangles and
    /// the insides of large shapes, which a software rasteriser shades several times quicker.
    Solid = 11,
};

/// How an image draws a procedural shape.
struct Shape {
    ShapeKind kind = ShapeKind::RoundedRect;
    /// Corner radius of rounded rectangles, roundness of stars, in local units.
    float cornerRadius = 0.0f;
    /// Width of the border ring drawn in `borderColor`, in local units.
    float borderWidth = 0.0f;
    Color borderColor{0, 0, 0, 0};
    /// Blur of the edge in local units (soft shadows and glows).
    float softness = 0.0f;
    /// Stroke width of check marks, arrows and crosses as a fraction of the shorter side.
    float thickness = 0.16f;

    /// A rounded rectangle with corner radius `radius`.
    static Shape RoundedRect(float radius);
    static Shape Of(ShapeKind kind);
    /// This shape with a border ring.
    Shape WithBorder(float width, const Color& color) const;
    /// This shape with a soft edge.
    Shape WithSoftness(float soft) const;
};

}  // namespace engine
