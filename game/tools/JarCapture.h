#pragma once
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace engine {
class RenderTexture;
class Texture2D;
}  // namespace engine

namespace game {

/// A camera of its own that photographs a finished jar: it frames the renderers of the
/// given objects from the front, a little from above, and draws them into a square picture.
/// Whatever else is active and in view is drawn too, so callers hide the rest first.
class JarCapture {
public:
    JarCapture(int side, const engine::Color& background);
    ~JarCapture();
    JarCapture(const JarCapture&) = delete;
    JarCapture& operator=(const JarCapture&) = delete;

    /// The opaque picture of `subjects`; nullptr without graphics or with nothing to frame.
    std::shared_ptr<engine::Texture2D> Capture(const std::vector<engine::GameObject*>& subjects);
    /// The camera's target after a capture (for on-screen use without a read-back).
    const std::shared_ptr<engine::RenderTexture>& target() const { return target_; }
    /// Frames and draws without reading the pixels back; false with nothing to frame.
    bool Draw(const std::vector<engine::GameObject*>& subjects);

private:
    int side_;
    engine::Ref<engine::GameObject> object_;
    engine::Ref<engine::Camera> camera_;
    std::shared_ptr<engine::RenderTexture> target_;
};

}  // namespace game
