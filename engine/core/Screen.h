#pragma once

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
};

/// The output surface: window or offscreen size in pixels, and whether GL is there.
struct ScreenState {
    int width = 540;
    int height = 960;
    /// A GL ES context is current on this thread (false with --no-render and in plain tests).
    bool graphicsAvailable = false;
    /// Part of the screen not covered by notches, in pixels from the bottom-left corner.
    Rect safeArea{0, 0, 540, 960};
    float dpi = 160;
};

class Screen {
public:
    static int width();
    static int height();
    static Rect safeArea();
    static float dpi();
    static bool graphicsAvailable();
    static ScreenState& state();
};

}  // namespace engine
