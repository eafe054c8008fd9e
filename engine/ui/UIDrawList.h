#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/ui/RectTransform.h"

namespace engine {

/// One vertex of the interface batch. `local` is the position in the shape's own units,
/// relative to its centre; the fragment shader evaluates the distance field there.
struct UIVertex {
    glm::vec2 pos;         // screen pixels, bottom-left origin
    glm::vec2 uv;          // texture or atlas coordinates
    glm::vec2 local;       // shape units from the shape's centre
    std::uint32_t color;   // fill, RGBA8
    std::uint32_t color2;  // border / outline, RGBA8
    glm::vec4 shape;       // kind, half width, half height, corner radius
    glm::vec4 extra;       // border (glyphs: outline), fill method + 4 * origin, fill amount, softness
    glm::vec4 clip;        // screen clip rectangle: min x, min y, max x, max y
};

/// Packs a colour as RGBA8 (little-endian R first).
std::uint32_t PackColor(const Color& c);

/// The vertices of a frame's interface, split into runs that share a texture.
class UIDrawList {
public:
    struct Batch {
        std::uint32_t texture = 0;  // 0 = the interface atlas
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };

    void Clear();
    /// Starts a new run when `texture` differs from the current one.
    void SetTexture(std::uint32_t texture);
    /// Adds a quad from four vertices in order bottom-left, top-left, top-right, bottom-right.
    void AddQuad(const UIVertex& v0, const UIVertex& v1, const UIVertex& v2, const UIVertex& v3);

    const std::vector<UIVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<Batch>& batches() const { return batches_; }
    std::size_t quadCount() const { return vertices_.size() / 4; }

private:
    std::vector<UIVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Batch> batches_;
    std::uint32_t texture_ = 0;
};

}  // namespace engine
