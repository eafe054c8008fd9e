#pragma once
#include <cstdint>

namespace engine {

class Texture;

/// The batch key of a texture: its GL name when graphics are up, else a stand-in that still
/// tells textures apart (so batches count the same without GL). 0 for none.
std::uint32_t TextureHandle(Texture* texture);

}  // namespace engine
