/*
 * Hands out areas of one square bitmap through stb_rect_pack and copies pixels into them. Allocate
 * reserves space and Write fills it; both widen a single span of dirty rows, which grows until
 * ClearDirty resets it.
 */
#include "engine/ui/UIAtlas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

namespace engine {

// `context` keeps pointers into `nodes`, so the vector must not be resized after
// stbrp_init_target.
struct UIAtlas::Packer {
    stbrp_context context{};
    std::vector<stbrp_node> nodes;
};

// Matches the calloc in the constructor; `delete[]` would be wrong here.
void UIAtlas::Free::operator()(std::uint8_t* p) const {
    std::free(p);
}

UIAtlas::UIAtlas()
    : packer_(std::make_unique<Packer>()),
      pixels_(static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(kSize) * kSize, 1))) {
    if (!pixels_) throw std::bad_alloc();
    packer_->nodes.resize(kSize);
    stbrp_init_target(&packer_->context, kSize, kSize, packer_->nodes.data(),
                      static_cast<int>(packer_->nodes.size()));
    // The white corner: 4x4 texels, so filtering around the sampled one stays white.
    auto white = Allocate(4, 4);
    std::uint8_t ones[16];
    std::memset(ones, 255, sizeof ones);
    // WhiteUV() samples texel (1, 1), so this must stay the first allocation, which an empty
    // packer puts at (0, 0).
    if (white) Write(*white, ones, 4);
}

UIAtlas::~UIAtlas() = default;

std::optional<UIAtlas::Region> UIAtlas::Allocate(int width, int height) {
    stbrp_rect r{};
    // The extra column and row are the gap: 4x4 packs as 5x5, taking `reserved_` from 0 to 5.
    r.w = width + 1;
    r.h = height + 1;
    stbrp_pack_rects(&packer_->context, &r, 1);
    if (!r.was_packed) return std::nullopt;
    // Rows newly reached hold zeros the GPU has not had yet; filtering reads the gap rows too.
    if (r.y + r.h > reserved_) {
        dirtyMin_ = std::min(dirtyMin_, reserved_);
        dirtyMax_ = std::max(dirtyMax_, r.y + r.h);
        reserved_ = r.y + r.h;
    }
    return Region{r.x, r.y, width, height};
}

void UIAtlas::Write(const Region& r, const std::uint8_t* src, int pitch) {
    for (int row = 0; row < r.height; ++row)
        std::memcpy(pixels_.get() + static_cast<std::size_t>(r.y + row) * kSize + r.x, src + row * pitch,
                    static_cast<std::size_t>(r.width));
    dirtyMin_ = std::min(dirtyMin_, r.y);
    dirtyMax_ = std::max(dirtyMax_, r.y + r.height);
}

}  // namespace engine
