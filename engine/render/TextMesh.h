#pragma once
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshFont;

enum class TextAnchor : int {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class TextAlignment : int { Left, Center, Right };

/// Text drawn in 3D with distance-field glyphs, in the xy plane reading along +x and
/// facing -z (turn the object to face another way).
class TextMesh : public Renderer {
public:
    TextMesh();
    ~TextMesh() override;

    const std::string& text() const { return text_; }
    /// UTF-8 text; '\n' starts a new line.
    void SetText(std::string text);
    Color color() const { return color_; }
    void SetColor(const Color& color);
    /// Height of one line in world units.
    float characterSize() const { return characterSize_; }
    void SetCharacterSize(float size);
    TextAnchor anchor() const { return anchor_; }
    void SetAnchor(TextAnchor anchor);
    TextAlignment alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment);
    /// Line advance as a multiple of the font's line height.
    void SetLineSpacing(float spacing);
    const std::shared_ptr<MeshFont>& font() const { return font_; }
    /// Uses another font (nullptr returns to the default one).
    void SetFont(std::shared_ptr<MeshFont> font);
    /// Width and height of the laid-out text in world units.
    glm::vec2 textSize();
    Mesh* renderMesh() override;

private:
    void Rebuild();
    std::string text_;
    Color color_{1.0f};
    float characterSize_ = 1.0f;
    float lineSpacing_ = 1.0f;
    TextAnchor anchor_ = TextAnchor::MiddleCenter;
    TextAlignment alignment_ = TextAlignment::Center;
    std::shared_ptr<MeshFont> font_;
    std::unique_ptr<Mesh> mesh_;
    glm::vec2 size_{0.0f};
    bool dirty_ = true;
};

}  // namespace engine
