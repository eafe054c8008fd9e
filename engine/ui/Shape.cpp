/*
 * Builds shape descriptions by value: the factories start from the defaults and the With methods
 * change a copy, so calls can be chained, as in RoundedRect(8).WithSoftness(2).
 */
#include "engine/ui/Shape.h"

namespace engine {

Shape Shape::RoundedRect(float radius) {
    Shape s;
    s.kind = ShapeKind::RoundedRect;
    s.cornerRadius = radius;
    return s;
}

Shape Shape::Of(ShapeKind kind) {
    Shape s;
    s.kind = kind;
    return s;
}

Shape Shape::WithBorder(float width, const Color& color) const {
    Shape s = *this;
    s.borderWidth = width;
    s.borderColor = color;
    return s;
}

Shape Shape::WithSoftness(float soft) const {
    Shape s = *this;
    s.softness = soft;
    return s;
}

}  // namespace engine
