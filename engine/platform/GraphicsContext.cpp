#include "engine/platform/GraphicsContext.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/GraphicsLimits.h"
#include "engine/platform/KeepLibrariesLoaded.h"

namespace engine {

namespace {
void Fail(std::string* error, const std::string& why) {
    Log::Error("Graphics unavailable: {0}", why);
    if (error) *error = why;
}
}  // namespace

std::unique_ptr<GraphicsContext> GraphicsContext::Create(Mode mode, int width, int height,
                                                         const std::string& title, std::string* error) {
    // The offscreen driver gives real GL ES through EGL without any display.
    if (mode == Mode::Offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Fail(error, std::string("cannot start video: ") + SDL_GetError());
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    // A surface past the driver's limit is refused before it is made (it can be gigabytes).
    if (const std::string tooLarge = GraphicsLimits::Check(mode == Mode::Offscreen, width, height);
        !tooLarge.empty()) {
        Fail(error, tooLarge);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_OPENGL;
    flags |= mode == Mode::Window ? (SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI)
                                  : SDL_WINDOW_HIDDEN;
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) {
        Fail(error, std::string("cannot open a window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (!gl) {
        Fail(error, std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, gl);
    KeepLibrariesLoadedForLeakChecks();
    // Fixed-step runs go as fast as they can; windows follow the display.
    SDL_GL_SetSwapInterval(mode == Mode::Window ? 1 : 0);
    std::unique_ptr<GraphicsContext> ctx(new GraphicsContext());
    ctx->mode_ = mode;
    ctx->window_ = window;
    ctx->context_ = gl;
    if (const auto* name = glGetString(GL_RENDERER)) ctx->renderer_ = reinterpret_cast<const char*>(name);
    if (Engine::Exists()) {
        auto& s = Screen::state();
        s.width = ctx->width();
        s.height = ctx->height();
        s.safeArea = {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
        s.graphicsAvailable = true;
    }
    return ctx;
}

GraphicsContext::~GraphicsContext() {
    if (Engine::Exists()) Screen::state().graphicsAvailable = false;
    if (lastFrame_) glDeleteSync(static_cast<GLsync>(lastFrame_));
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GraphicsContext::softwareRenderer() const {
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "Software"})
        if (renderer_.find(name) != std::string::npos) return true;
    return false;
}

void GraphicsContext::SwapBuffers() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
    // Each frame waits for the one before it to finish, as a swap chain of two would: an
    // offscreen surface never blocks, so the driver would queue frames until its buffers fill
    // and then make one frame pay for all of them.
    if (lastFrame_) {
        auto sync = static_cast<GLsync>(lastFrame_);
        glClientWaitSync(sync, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNs);
        glDeleteSync(sync);
    }
    lastFrame_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

int GraphicsContext::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return w;
}

int GraphicsContext::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return h;
}

}  // namespace engine
