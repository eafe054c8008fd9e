#pragma once
#include <cstdint>

namespace engine {

class UIDrawList;
class UIAtlas;

/// Draws a UI draw list with OpenGL ES 3.0: one program, one vertex buffer, one draw call per
/// batch. Only used while a GL context is current.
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
    std::uint32_t program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, atlasTex_ = 0;
    int screenLoc_ = -1, texLoc_ = -1;
};

}  // namespace engine
