#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace engine {
class Texture2D;
}

namespace game {

/// An item icon kept as its PNG file's bytes and decoded the first time a screen draws it:
/// start-up only reads the files and their sizes, and icons nobody looks at are never decoded.
class IconTexture final : public engine::Texture {
public:
    /// The icon of a PNG file, sized from its header; nullptr when the file is missing or is
    /// not a PNG.
    static std::shared_ptr<IconTexture> Open(const std::string& path);
    /// Same, from the file's bytes.
    static std::shared_ptr<IconTexture> FromBytes(std::string bytes, std::string name);

    /// Decodes on first use; 0 (nothing drawn, one warning) when the picture is damaged.
    std::uint32_t GpuTexture() override;
    /// Decodes now if not yet done; false when the picture is damaged.
    bool Decode();
    bool decoded() const { return pixels_ != nullptr; }

private:
    IconTexture(int width, int height, std::string bytes, std::string name);
    std::string bytes_;
    std::string name_;
    std::shared_ptr<engine::Texture2D> pixels_;
    bool failed_ = false;
};

}  // namespace game
