#pragma once
#include <string>

namespace engine {

/// The largest surface the GL driver draws, asked of the driver itself on a small surface of
/// its own, so a size it cannot draw is refused before anything that big is made.
struct GraphicsLimits {
    /// Every GL ES 3.0 driver draws renderbuffers and textures this large: no need to ask.
    static constexpr int kGuaranteedSide = 2048;

    int maxWidth = 0;
    int maxHeight = 0;

    /// The driver's limits for a window or (`offscreen`) an offscreen surface: the smallest of
    /// its renderbuffer, texture and viewport limits, and of the offscreen surface's own.
    /// False with the reason in `error` when no context could be made to ask. Needs SDL's
    /// video started (offscreen: with the offscreen video driver).
    static bool Query(bool offscreen, GraphicsLimits& limits, std::string* error);
    /// "" when `width` x `height` can be drawn, else why not; asks the driver only past
    /// kGuaranteedSide. Needs SDL's video started.
    static std::string Check(bool offscreen, int width, int height);
};

}  // namespace engine
