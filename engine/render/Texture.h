#pragma once
#include <cstdint>

namespace engine {

enum class FilterMode : std::uint8_t { Point, Bilinear, Trilinear };
enum class TextureWrapMode : std::uint8_t { Clamp, Repeat };

/// Base of the textures a material can sample: size and sampling settings.
class Texture {
public:
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;

    /// For the renderer: the GL texture name, made or refreshed as needed (0 without GL).
    virtual std::uint32_t GpuTexture() = 0;

protected:
    Texture(int width, int height) : width_(width), height_(height) {}
    int width_;
    int height_;
};

}  // namespace engine
