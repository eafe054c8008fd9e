#pragma once
#include <array>
#include <cstdint>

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
        int screen = -1, tex = -1;
        bool failed = false;
    };
    /// The variant's program, built on first use; the fill variant stands in for one that
    /// does not build; nullptr when neither does.
    const Program* Variant(int v);
    static constexpr int kVariants = kFillVariant + 1;
    std::array<Program, kVariants> programs_{};
    std::uint32_t vao_ = 0, vbo_ = 0, ibo_ = 0, atlasTex_ = 0;
};

}  // namespace engine
