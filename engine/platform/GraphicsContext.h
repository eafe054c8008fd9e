#pragma once
#include <memory>
#include <string>

namespace engine {

/// A window (real or offscreen) with a current OpenGL ES 3.0 context.
class GraphicsContext {
public:
    enum class Mode { Window, Offscreen };

    /// Makes the window and context and marks graphics available; nullptr (with one log line,
    /// and the reason in `error`) when that cannot be done.
    static std::unique_ptr<GraphicsContext> Create(Mode mode, int width, int height, const std::string& title,
                                                   std::string* error = nullptr);
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    /// Shows the frame; returns once the frame before it has been drawn.
    void SwapBuffers();
    /// Drawable size in pixels.
    int width() const;
    int height() const;
    Mode mode() const { return mode_; }
    /// The GL driver's name for the renderer ("llvmpipe (LLVM 15.0.6, 256 bits)", a GPU's name).
    const std::string& renderer() const { return renderer_; }
    /// True on a software rasteriser, where every multisample is shaded on the CPU.
    bool softwareRenderer() const;
    /// The SDL_Window, for the app shell.
    void* nativeWindow() const { return window_; }

private:
    GraphicsContext() = default;
    Mode mode_ = Mode::Offscreen;
    void* window_ = nullptr;
    void* context_ = nullptr;
    std::string renderer_;
    /// Fence after the last shown frame (a GLsync).
    void* lastFrame_ = nullptr;
    static constexpr unsigned long long kFrameWaitNs = 1'000'000'000ull;
};

}  // namespace engine
