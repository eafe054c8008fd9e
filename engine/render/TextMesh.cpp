/*
 * Lays out a UTF-8 string as a mesh with one textured quad for each visible glyph. The setters
 * that affect layout only raise dirty_; the work happens in Rebuild, the next time textSize or
 * renderMesh asks for a result. Colour and the font atlas travel through own_ as shader
 * properties, so a new colour needs no new layout. Layout runs in font units and characterSize_
 * scales the result at the end.
 */
#include "engine/render/TextMesh.h"

#include <algorithm>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/MeshFont.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
std::vector<std::uint32_t> DecodeUtf8(const std::string& s) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
            out.push_back(0xFFFD);  // a broken byte shows as the replacement glyph
            // Skips only this byte, so a stray or cut-off sequence does not swallow the characters
            // after it.
            ++i;
            continue;
        }
        // The mask strips the length bits of the lead byte. For the bytes C3 A9, len is 2, C3 & 1F
        // gives 3, and 3 << 6 joined with 29 gives E9 (all hexadecimal). One-byte characters
        // bypass the mask, which would cut off their bit 6.
        std::uint32_t cp = len == 1 ? c : (c & (0x7F >> len));
        for (int k = 1; k < len; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}
}  // namespace

TextMesh::TextMesh() : font_(MeshFont::Default()), mesh_(std::make_unique<Mesh>("Text")) {
    SetSharedMaterial(RenderSystem::Get().DefaultMaterial("Text"));
    castShadows = false;
    receiveShadows = false;
    own_.SetVector(Shader::PropertyToID("_BaseColor"), color_);
    if (font_) own_.SetTexture(Shader::PropertyToID("_MainTex"), font_->atlas());
}

// Defined here because unique_ptr needs the complete Mesh type to delete it.
TextMesh::~TextMesh() = default;

void TextMesh::SetText(std::string text) {
    // Setting the same text again keeps the present layout, so callers may do it each frame at
    // little cost.
    if (text == text_) return;
    text_ = std::move(text);
    dirty_ = true;
}

void TextMesh::SetColor(const Color& color) {
    color_ = color;
    own_.SetVector(Shader::PropertyToID("_BaseColor"), color_);
}

void TextMesh::SetCharacterSize(float size) {
    characterSize_ = size;
    dirty_ = true;
}
void TextMesh::SetAnchor(TextAnchor anchor) {
    anchor_ = anchor;
    dirty_ = true;
}
void TextMesh::SetAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    dirty_ = true;
}
void TextMesh::SetLineSpacing(float spacing) {
    lineSpacing_ = spacing;
    dirty_ = true;
}

void TextMesh::SetFont(std::shared_ptr<MeshFont> font) {
    font_ = font ? std::move(font) : MeshFont::Default();
    // The atlas has to change together with the layout, as the glyph rectangles in the mesh refer
    // to it.
    own_.SetTexture(Shader::PropertyToID("_MainTex"), font_ ? font_->atlas() : nullptr);
    dirty_ = true;
}

glm::vec2 TextMesh::textSize() {
    if (dirty_) Rebuild();
    return size_;
}

Mesh* TextMesh::renderMesh() {
    if (dirty_) Rebuild();
    // Text without visible glyphs, such as an empty string or only spaces, gives nullptr rather
    // than an empty mesh.
    return mesh_->vertexCount() > 0 ? mesh_.get() : nullptr;
}

void TextMesh::Rebuild() {
    dirty_ = false;
    mesh_->Clear();
    size_ = glm::vec2(0);
    // Leaves the cleared mesh and zero size as the finished result until a setter marks it dirty
    // again.
    if (!font_ || text_.empty()) return;
    // Split into lines of code points and measure them.
    std::vector<std::vector<std::uint32_t>> lines(1);
    for (auto cp : DecodeUtf8(text_)) {
        // Dropping '\r' makes "\r\n" a single break. A trailing '\n' still adds an empty line,
        // which counts in the height.
        if (cp == '\n')
            lines.emplace_back();
        else if (cp != '\r')
            lines.back().push_back(cp);
    }
    std::vector<float> widths;
    for (const auto& line : lines) {
        float w = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            w += font_->GetGlyph(line[i]).advance;
            // Kerning applies between neighbours only. The pen loop below must advance in the same
            // way, or the lines would not match their measured widths.
            if (i + 1 < line.size()) w += font_->Kerning(line[i], line[i + 1]);
        }
        widths.push_back(w);
    }
    const float lineAdvance = font_->lineHeight() * lineSpacing_;
    // There is at least one line, so max_element has something to point at.
    const float blockW = *std::max_element(widths.begin(), widths.end());
    const float blockH =
        font_->ascent() - font_->descent() + lineAdvance * static_cast<float>(lines.size() - 1);
    // Relies on the order of TextAnchor, three columns by three rows. MiddleRight is 5: 5 % 3 = 2
    // gives ax 1, and 5 / 3 = 1 gives ay 0.5. A block 4 wide and 2 high then starts at (-4, 1),
    // which puts the anchor point at the local origin.
    const int a = static_cast<int>(anchor_);
    const float ax = (a % 3) * 0.5f;                             // 0 left, 0.5 centre, 1 right
    const float ay = 1.0f - (a / 3) * 0.5f;                      // 1 upper, 0.5 middle, 0 lower
    const glm::vec2 origin(-ax * blockW, (1.0f - ay) * blockH);  // top-left of the block
    std::vector<MeshVertex> verts;
    std::vector<std::uint32_t> idx;
    const glm::vec3 n(0, 0, -1);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const float align = alignment_ == TextAlignment::Left     ? 0.0f
                            : alignment_ == TextAlignment::Center ? 0.5f
                                                                  : 1.0f;
        float penX = origin.x + (blockW - widths[l]) * align;
        const float baseY = origin.y - font_->ascent() - lineAdvance * static_cast<float>(l);
        const auto& line = lines[l];
        for (std::size_t i = 0; i < line.size(); ++i) {
            const auto& g = font_->GetGlyph(line[i]);
            // Glyphs without a width, such as a space, only move the pen.
            if (g.size.x > 0) {
                const glm::vec2 lo = glm::vec2(penX, baseY) + g.offset, hi = lo + g.size;
                const auto base = static_cast<std::uint32_t>(verts.size());
                const float s = characterSize_;
                verts.push_back({{lo.x * s, lo.y * s, 0}, n, {g.uv.x, g.uv.y}, glm::vec4(1)});
                verts.push_back({{hi.x * s, lo.y * s, 0}, n, {g.uv.z, g.uv.y}, glm::vec4(1)});
                verts.push_back({{hi.x * s, hi.y * s, 0}, n, {g.uv.z, g.uv.w}, glm::vec4(1)});
                verts.push_back({{lo.x * s, hi.y * s, 0}, n, {g.uv.x, g.uv.w}, glm::vec4(1)});
                // Both triangles wind so that the cross product of their edges points along -z, in
                // agreement with n.
                idx.insert(idx.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
            }
            penX += g.advance;
            if (i + 1 < line.size()) penX += font_->Kerning(line[i], line[i + 1]);
        }
    }
    mesh_->SetVertices(std::move(verts));
    mesh_->SetIndices(std::move(idx));
    size_ = glm::vec2(blockW, blockH) * characterSize_;
}

}  // namespace engine
