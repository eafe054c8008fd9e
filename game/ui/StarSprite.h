#pragma once

namespace engine {
class Image;
}

namespace game {

/// The lit and unlit look of a star made by UIStyle::Star (our stars are shapes, not pictures).
class StarSprite {
public:
    /// Gives the star's face (the image itself or its "Face" child) the lit or the unlit look.
    static void Apply(engine::Image* star, bool lit);
    /// True when the star shows the lit look.
    static bool IsLit(const engine::Image* star);
};

}  // namespace game
