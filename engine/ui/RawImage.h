#pragma once
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

/// Shows a whole texture (a picture or a camera's render texture) in the rectangle.
class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    /// nullptr shows nothing.
    void SetTexture(std::shared_ptr<Texture> t) { texture_ = std::move(t); }
    /// Part of the texture shown, in texture coordinates (origin bottom-left).
    RectF uvRect() const { return uvRect_; }
    void SetUVRect(const RectF& r) { uvRect_ = r; }

    void Populate(UIDrawContext& ctx) const override;

private:
    std::shared_ptr<Texture> texture_;
    RectF uvRect_{0, 0, 1, 1};
};

}  // namespace engine
