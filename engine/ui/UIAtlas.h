#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include <glm/glm.hpp>

namespace engine {

/// The interface's one texture: a single-channel bitmap holding the distance-field glyphs
/// and a white corner for plain shapes. Kept on the CPU; the renderer uploads the changes.
class UIAtlas {
public:
    static constexpr int kSize = 2048;

    struct Region {
        int x = 0, y = 0, width = 0, height = 0;
    };

    UIAtlas();
    ~UIAtlas();
    UIAtlas(const UIAtlas&) = delete;
    UIAtlas& operator=(const UIAtlas&) = delete;

    /// Reserves a w x h area (with a one-texel gap around it); nullopt when the atlas is full.
    std::optional<Region> Allocate(int width, int height);
    /// Copies a w x h single-channel bitmap (rows of `pitch` bytes) into a region.
    void Write(const Region& r, const std::uint8_t* pixels, int pitch);

    const std::uint8_t* pixels() const { return pixels_.get(); }
    /// Rows [dirtyMin, dirtyMax) changed since the last upload; empty when min >= max. Rows
    /// past every reserved area are never dirty: nothing samples them, so they are never sent.
    int dirtyMin() const { return dirtyMin_; }
    int dirtyMax() const { return dirtyMax_; }
    void ClearDirty() {
        dirtyMin_ = kSize;
        dirtyMax_ = 0;
    }

    /// Rows from the top that hold or border an area: nothing samples the rows past them.
    int reservedRows() const { return reserved_; }

    /// Texture coordinates of a white texel.
    static glm::vec2 WhiteUV() { return {1.5f / kSize, 1.5f / kSize}; }

private:
    struct Packer;
    std::unique_ptr<Packer> packer_;
    struct Free {
        void operator()(std::uint8_t* p) const;
    };
    std::unique_ptr<std::uint8_t[], Free> pixels_;  // zeroed when made, pages untouched till written
    int reserved_ = 0;                              // rows below this hold or border an area
    int dirtyMin_ = kSize, dirtyMax_ = 0;
};

}  // namespace engine
