#pragma once
#include <glm/glm.hpp>

namespace engine {

class UIDrawList;

/// Leaves out what opaque interface parts hide: a quad under an opaque one is dropped, and a
/// large quad partly under one (a dimming overlay, a panel's shadow) keeps only the bands
/// around it. A software rasteriser shades every pixel of every layer, so a full-screen
/// panel over a dimmed screen costs several screens of pixels; this keeps it near one.
/// The picture is the same: only pixels an opaque quad overwrites are skipped.
class UIOcclusion {
public:
    /// Culls `list` in place; `screen` is the target's size in pixels.
    static void Cull(UIDrawList& list, glm::vec2 screen);
    /// The screen pixels the quads of `list` cover, each layer counted.
    static double CoveredPixels(const UIDrawList& list, glm::vec2 screen);
};

}  // namespace engine
