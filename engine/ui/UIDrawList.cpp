/*
 * Gathers quads into one vertex and one index array and cuts the indices into runs by texture.
 * SetTexture must come before the quads it applies to.
 */
#include "engine/ui/UIDrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::uint32_t PackColor(const Color& c) {
    auto b = [](float v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    // Red 1, green 0.5, blue 0, alpha 1 give the bytes 255, 128, 0, 255, packed as 0xFF0080FF.
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

void UIDrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    texture_ = 0;
}

void UIDrawList::SetTexture(std::uint32_t texture) {
    if (!batches_.empty() && texture == texture_) return;
    texture_ = texture;
    // A run that has no quads yet takes the new texture instead of staying behind empty.
    if (!batches_.empty() && batches_.back().indexCount == 0) {
        batches_.back().texture = texture;
        return;
    }
    batches_.push_back(Batch{texture, static_cast<std::uint32_t>(indices_.size()), 0});
}

void UIDrawList::AddQuad(const UIVertex& v0, const UIVertex& v1, const UIVertex& v2, const UIVertex& v3) {
    if (batches_.empty()) batches_.push_back(Batch{texture_, 0, 0});
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.push_back(v0);
    vertices_.push_back(v1);
    vertices_.push_back(v2);
    vertices_.push_back(v3);
    // Both triangles start at v0, the vertex UIRenderer reads to pick a shader.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
    batches_.back().indexCount += 6;
}

}  // namespace engine
