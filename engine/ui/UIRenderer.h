#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class UIDrawList;
class UIAtlas;

/// Draws a UI draw list with OpenGL ES 3.0: one vertex buffer, and per batch one draw call for
/// each run of shapes that share a shader variant (pictures and text, one per shape kind,
/// partial fills). Only used while a GL context is current.
class UIRenderer {
public:
    UIRenderer();
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    /// Draws into the bound framebuffer of `width` x `height` pixels; returns the draw calls made.
    int Draw(const UIDrawList& list, UIAtlas& atlas, int width, int height);

    /// A stretch of a batch's indices drawn with one shader variant.
    struct Run {
        std::size_t first = 0, count = 0;
        int variant = 0;
    };
    /// Pixels a run must cover to get a variant of its own.
    static constexpr float kOwnVariantArea = 128.0f * 128.0f;
    /// The runs of batch `batch` in drawing order. A variant of its own only pays where it
    /// shades many pixels: smaller runs draw with the fill variant, which does every kind, so
    /// small mixed pieces take one call rather than one per change of kind.
    static std::vector<Run> Runs(const UIDrawList& list, std::size_t batch);

private:
    bool Init();
    bool ready_ = false;
    bool failed_ = false;

public:
    /// Shader variants: 0 draws pictures and glyphs, 2 to 10 one shape kind each (kinds past 10
    /// as 10), kFillVariant every kind with the partial fills.
    static constexpr int kFillVariant = 11;

private:
    struct Program {
        std::uint32_t id = 0;
        int screen = -1, tex = -1, uvScale = -1;
        bool failed = false;
    };
    /// The variant's program, built on first use; the fill variant stands in for one that
    /// does not build; nullptr when neither does.
    const Program* Variant(int v);
    static constexpr int kVariants = kFillVariant + 1;
    std::array<Program, kVariants> programs_{};
    /// Sends the atlas's changes, growing its texture first when its areas outgrew it.
    void UploadAtlas(UIAtlas& atlas);
    std::uint32_t vao_ = 0, vbo_ = 0, ibo_ = 0, atlasTex_ = 0;
    int atlasRows_ = 0;  // rows of the atlas texture: as many as the areas need, in powers of two
};

}  // namespace engine
