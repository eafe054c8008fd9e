#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineTest.h"

namespace test {

/// A headless engine with a 1080x1920 screen (one interface unit per pixel) and helpers to
/// build interface objects and drive the pointer.
class UiTest : public EngineTest {
protected:
    void SetUp() override;
    /// Resizes the screen (and its safe area) in pixels.
    static void SetScreen(int width, int height);

    /// A root canvas.
    engine::RectTransform* MakeCanvas(int sortingOrder = 0, const std::string& name = "Canvas");
    /// An object at `pos` from the parent's centre with `size`.
    engine::RectTransform* MakeRect(engine::Transform* parent, const std::string& name, glm::vec2 pos,
                                    glm::vec2 size);
    /// An image that takes pointer rays.
    engine::Image* MakeImage(engine::Transform* parent, const std::string& name, glm::vec2 pos,
                             glm::vec2 size);
    /// A button counting its clicks into `clicks`.
    engine::Button* MakeButton(engine::Transform* parent, const std::string& name, glm::vec2 pos,
                               glm::vec2 size, int* clicks);

    /// Mouse: press (and hold) at a screen point, then step a frame.
    void Press(glm::vec2 p);
    /// Mouse: move while held, then step a frame.
    void MoveTo(glm::vec2 p);
    /// Mouse: release, then step a frame.
    void Release(glm::vec2 p);
    /// Press and release a frame apart.
    void Click(glm::vec2 p);
    /// Press, move to `to` in `steps` frames, release.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 6);
};

}  // namespace test
