/*
 * Supplies the test fixture's mouse drag, built from injected input with frames stepped between
 * the changes.
 */
#include "tests/support/EngineTest.h"

#include <glm/glm.hpp>

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace test {

void EngineTest::Swipe(const engine::RectTransform& rect, float dx, int settleFrames) {
    const auto c = rect.GetWorldCorners();
    const glm::vec2 from = (glm::vec2(c[0]) + glm::vec2(c[2])) * 0.5f;
    engine::Input::InjectMousePosition(from);
    engine::Input::InjectMouseButton(0, true);
    StepFrames(1);
    for (int i = 1; i <= 10; ++i) {
        // Each offset is taken from the start, so the last step lands on dx itself: 200 gives 20,
        // 40 and so on up to 200.
        engine::Input::InjectMousePosition(from + glm::vec2(dx * static_cast<float>(i) / 10.0f, 0));
        StepFrames(1);
    }
    engine::Input::InjectMouseButton(0, false);
    StepFrames(settleFrames);
}

}  // namespace test
