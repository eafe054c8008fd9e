/*
 * Builds small interface trees and plays a pointer over them for tests. The object helpers stack:
 * a button is made on an image, which is made on a plain rect. The pointer helpers inject mouse
 * state and then step one frame, so clicks and drags are sequences of single-frame events.
 */
#include "tests/support/UiTest.h"

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace test {

void UiTest::SetUp() {
    EngineTest::SetUp();
    SetScreen(1080, 1920);
}

void UiTest::SetScreen(int width, int height) {
    auto& s = engine::Screen::state();
    s.width = width;
    s.height = height;
    s.safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
}

engine::RectTransform* UiTest::MakeCanvas(int sortingOrder, const std::string& name) {
    auto* rt = engine::RectTransform::Create(name);
    rt->gameObject()->AddComponent<engine::Canvas>()->SetSortingOrder(sortingOrder);
    return rt;
}

engine::RectTransform* UiTest::MakeRect(engine::Transform* parent, const std::string& name, glm::vec2 pos,
                                        glm::vec2 size) {
    auto* rt = engine::RectTransform::Create(name, parent);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

engine::Image* UiTest::MakeImage(engine::Transform* parent, const std::string& name, glm::vec2 pos,
                                 glm::vec2 size) {
    return MakeRect(parent, name, pos, size)->gameObject()->AddComponent<engine::Image>();
}

engine::Button* UiTest::MakeButton(engine::Transform* parent, const std::string& name, glm::vec2 pos,
                                   glm::vec2 size, int* clicks) {
    auto* img = MakeImage(parent, name, pos, size);
    auto* b = img->gameObject()->AddComponent<engine::Button>();
    // The listener keeps the raw pointer, so the counter must outlive every click; null adds no
    // listener.
    if (clicks) b->onClick.AddListener(clicks, [clicks]() { ++*clicks; });
    return b;
}

void UiTest::Press(glm::vec2 p) {
    // Position goes in before the button state, and both precede the step, so one frame sees the
    // press at p.
    engine::Input::InjectMousePosition(p);
    engine::Input::InjectMouseButton(0, true);
    StepFrames(1);
}

void UiTest::MoveTo(glm::vec2 p) {
    engine::Input::InjectMousePosition(p);
    StepFrames(1);
}

void UiTest::Release(glm::vec2 p) {
    engine::Input::InjectMousePosition(p);
    engine::Input::InjectMouseButton(0, false);
    StepFrames(1);
}

void UiTest::Click(glm::vec2 p) {
    Press(p);
    Release(p);
}

void UiTest::Drag(glm::vec2 from, glm::vec2 to, int steps) {
    Press(from);
    // Starting at 1 skips the pressed point, and the last move lands on the target: 0 to 60 in 6
    // steps visits 10, 20, up to 60. With zero steps, only the release moves the pointer.
    for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
    Release(to);
}

}  // namespace test
