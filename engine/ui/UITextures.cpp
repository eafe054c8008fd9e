/*
 * Gives a texture the number that batches are told apart by, from GL or, without graphics, from
 * its address.
 */
#include "engine/ui/UITextures.h"

#include <cstdint>

#include "engine/core/Screen.h"
#include "engine/render/Texture.h"

namespace engine {

std::uint32_t TextureHandle(Texture* texture) {
    if (!texture) return 0;
    if (Screen::graphicsAvailable()) return texture->GpuTexture();
    const auto bits = reinterpret_cast<std::uintptr_t>(texture);
    // The top bit keeps the key from ever being 0, which means no texture.
    return static_cast<std::uint32_t>((bits >> 4) | 0x80000000u);
}

}  // namespace engine
