#pragma once
#include <memory>
#include <optional>

#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/Shape.h"

namespace engine {

class Sprite;

/// A picture filling the rectangle: a sprite (a texture rectangle), a procedural shape, or
/// without either a plain rectangle. Filled images show only `fillAmount` of themselves.
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal = 1, Vertical = 2, Radial360 = 3 };

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    /// Shows a texture picture (a shape, if set, still decides the outline).
    void SetSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
    const std::optional<Shape>& shape() const { return shape_; }
    void SetShape(const Shape& s) { shape_ = s; }
    void ClearShape() { shape_.reset(); }
    Type type() const { return type_; }
    void SetType(Type t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    /// 0..1 of the image shown when filled.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f);
    /// Horizontal: 0 from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the
    /// top. Radial: clockwise from the top.
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int o) { fillOrigin_ = o; }
    /// Keeps a sprite's aspect ratio inside the rectangle.
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }
    /// A vertical gradient: the bottom edge gets this colour instead of `color` (times tint).
    void SetGradientBottom(std::optional<Color> bottom) { gradientBottom_ = bottom; }
    std::optional<Color> gradientBottom() const { return gradientBottom_; }

    void Populate(UIDrawContext& ctx) const override;

    float preferredWidth() const override;
    float preferredHeight() const override;

private:
    std::shared_ptr<Sprite> sprite_;
    std::optional<Shape> shape_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1.0f;
    int fillOrigin_ = 0;
    bool preserveAspect_ = false;
    std::optional<Color> gradientBottom_;
};

}  // namespace engine
