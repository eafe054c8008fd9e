#pragma once
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Font;

enum class FontStyle { Regular, Bold };

/// A text drawn with distance-field glyphs: sharp at any size, with an optional outline and
/// drop shadow. Sizes are in local units (the canvas scales them).
class Text : public Graphic, public ILayoutElement {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string t);
    float fontSize() const { return settings_.fontSize; }
    void SetFontSize(float s);
    FontStyle fontStyle() const { return style_; }
    void SetFontStyle(FontStyle s);
    /// A font of one's own; nullptr uses the interface font of `fontStyle`.
    void SetFont(std::shared_ptr<Font> f);
    TextAnchor alignment() const { return settings_.alignment; }
    void SetAlignment(TextAnchor a);
    HorizontalWrapMode horizontalOverflow() const { return settings_.horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode m);
    VerticalWrapMode verticalOverflow() const { return settings_.verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode m);
    float lineSpacing() const { return settings_.lineSpacing; }
    void SetLineSpacing(float s);
    bool resizeTextForBestFit() const { return settings_.bestFit; }
    /// Best fit: the largest size in [minSize, maxSize] at which the text fits.
    void SetBestFit(bool on, int minSize = 10, int maxSize = 40);

    /// Outline around the glyphs, `width` in local units (0 for none).
    void SetOutline(const Color& color, float width);
    /// A copy of the text drawn behind it at `offset`, blurred by `softness` local units.
    void SetShadow(const Color& color, glm::vec2 offset, float softness = 0.0f);
    void ClearShadow() { shadow_ = false; }

    /// The layout for the current rectangle (cached until something changes).
    const TextLayout& layout() const;
    /// The size actually used (differs from fontSize with best fit).
    float resolvedFontSize() const { return layout().fontSize; }

    void Populate(UIDrawContext& ctx) const override;

    float preferredWidth() const override;
    float preferredHeight() const override;

private:
    Font* ResolveFont() const;
    void Dirty() { cacheValid_ = false; }

    std::string text_;
    TextSettings settings_;
    FontStyle style_ = FontStyle::Regular;
    std::shared_ptr<Font> font_;
    Color outlineColor_{0, 0, 0, 1};
    float outlineWidth_ = 0;
    bool shadow_ = false;
    Color shadowColor_{0, 0, 0, 0.35f};
    glm::vec2 shadowOffset_{0, -4};
    float shadowSoftness_ = 0;

    mutable TextLayout cache_;
    mutable bool cacheValid_ = false;
    mutable glm::vec2 cacheExtents_{-1.0f};
    mutable const Font* cacheFont_ = nullptr;
};

}  // namespace engine
