/*
 * Opens a hidden 16x16 window with a GL ES context of its own, reads the driver's size limits
 * through it and tears both down again. Check compares a wanted size with those limits, and
 * answers without any context when both sides are within kGuaranteedSide. Query makes its context
 * current on the calling thread, so a context that was current before the call has to be made
 * current again afterwards.
 */
#include "engine/platform/GraphicsLimits.h"

#include <EGL/egl.h>
#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/platform/KeepLibrariesLoaded.h"

namespace engine {

bool GraphicsLimits::Query(bool offscreen, GraphicsLimits& limits, std::string* error) {
    // SDL reads these attributes when it makes the window and the context, so they are set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window = SDL_CreateWindow("limits", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 16, 16,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!gl) {
        // The error text is copied before the window goes, as a later SDL call could replace it.
        if (error) *error = std::string("cannot ask the GL driver for its limits: ") + SDL_GetError();
        if (window) SDL_DestroyWindow(window);
        return false;
    }
    SDL_GL_MakeCurrent(window, gl);
    KeepLibrariesLoadedForLeakChecks();  // the driver is loaded now, also when asked alone
    GLint renderbuffer = 0, texture = 0, viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    // A surface has to pass all three limits: renderbuffer 16384, texture 8192 and viewport 16384
    // give 8192.
    limits.maxWidth = std::min({renderbuffer, texture, viewport[0]});
    limits.maxHeight = std::min({renderbuffer, texture, viewport[1]});
    // The offscreen surface is a pbuffer, whose own limit is often smaller.
    EGLDisplay display = eglGetCurrentDisplay();
    EGLint configId = 0, configs = 0, pbufferWidth = 0, pbufferHeight = 0;
    EGLConfig config = nullptr;
    // The limit belongs to one EGL config, so the context's own config is found again by its id.
    // If a step fails or a size is not positive, the GL limits above stand.
    if (offscreen && display != EGL_NO_DISPLAY &&
        eglQueryContext(display, eglGetCurrentContext(), EGL_CONFIG_ID, &configId)) {
        const EGLint byId[] = {EGL_CONFIG_ID, configId, EGL_NONE};
        if (eglChooseConfig(display, byId, &config, 1, &configs) && configs == 1 &&
            eglGetConfigAttrib(display, config, EGL_MAX_PBUFFER_WIDTH, &pbufferWidth) &&
            eglGetConfigAttrib(display, config, EGL_MAX_PBUFFER_HEIGHT, &pbufferHeight) && pbufferWidth > 0 &&
            pbufferHeight > 0) {
            limits.maxWidth = std::min(limits.maxWidth, static_cast<int>(pbufferWidth));
            limits.maxHeight = std::min(limits.maxHeight, static_cast<int>(pbufferHeight));
        }
    }
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    return true;
}

std::string GraphicsLimits::Check(bool offscreen, int width, int height) {
    if (width <= kGuaranteedSide && height <= kGuaranteedSide) return "";
    GraphicsLimits limits;
    std::string why;
    if (!Query(offscreen, limits, &why)) return why;
    // Each side is held to its own limit: 9000x100 is refused where the driver draws 8192x8192.
    if (width <= limits.maxWidth && height <= limits.maxHeight) return "";
    return std::to_string(width) + "x" + std::to_string(height) + " is larger than this GL driver draws" +
           (offscreen ? " offscreen" : "") + " (at most " + std::to_string(limits.maxWidth) + "x" +
           std::to_string(limits.maxHeight) + ")";
}

}  // namespace engine
