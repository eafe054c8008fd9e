#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Screen.h"
#include "engine/render/Texture.h"

namespace engine {

/// An RGBA picture kept in memory (8 bits a channel, row 0 at the bottom) and uploaded to
/// the GPU on use after Apply.
class Texture2D : public Texture {
public:
    /// A texture of transparent black pixels.
    Texture2D(int width, int height);
    ~Texture2D() override;

    /// A shared 1x1 white texture (the default of texture properties).
    static std::shared_ptr<Texture2D> White();
    /// Decodes PNG or JPEG bytes; nullptr when they are not a picture.
    static std::shared_ptr<Texture2D> Decode(std::string_view bytes);
    /// Reads a picture file through engine::Files; nullptr when missing or unreadable.
    static std::shared_ptr<Texture2D> LoadFromFile(const std::string& path);

    /// The pixel at (x, y), clamped to the edges; (0, 0) is bottom-left.
    Color GetPixel(int x, int y) const;
    /// Bilinear sample at normalised coordinates.
    Color GetPixelBilinear(float u, float v) const;
    /// Sets one pixel (ignored outside the texture); call Apply to upload.
    void SetPixel(int x, int y, const Color& color);
    /// All pixels, row by row from the bottom.
    std::vector<Color> GetPixels() const;
    void SetPixels(const std::vector<Color>& pixels);
    /// Raw RGBA bytes, row by row from the bottom.
    const std::vector<std::uint8_t>& rawData() const { return pixels_; }
    std::vector<std::uint8_t>& EditRawData() { return pixels_; }
    /// Marks the pixels for upload before the next draw.
    void Apply() { ++version_; }
    /// Changes the size; the pixels become transparent black.
    void Reinitialize(int width, int height);

    /// Copies `source` (pixels, origin bottom-left) of the active render target (the active
    /// RenderTexture, else the screen) to (destX, destY) of this texture. Needs GL.
    bool ReadPixels(const Rect& source, int destX, int destY);
    /// The picture as PNG file bytes (top row first, as PNG wants).
    std::vector<std::uint8_t> EncodeToPNG(bool withAlpha = true) const;
    /// Replaces size and pixels with a decoded picture; false when the bytes are not one.
    bool LoadImage(std::string_view bytes);
    /// Writes EncodeToPNG to a file; false on failure.
    bool SavePNG(const std::string& path, bool withAlpha = true) const;

    std::uint32_t GpuTexture() override;

private:
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 1;
    std::uint64_t uploadedVersion_ = 0;
    std::uint32_t tex_ = 0;
    std::uintptr_t context_ = 0;
};

}  // namespace engine
