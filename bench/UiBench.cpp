#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/platform/GraphicsContext.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using engine::RectTransform;
using engine::Shape;
using engine::ShapeKind;

// A 200-element panel: 40 rows, each a card with an icon, a star, a label and a badge, laid
// out by a vertical group.
void BuildPanel() {
    auto* canvas = RectTransform::Create("Canvas");
    canvas->gameObject()->AddComponent<engine::Canvas>();
    auto* list = RectTransform::Create("List", canvas);
    list->StretchToParent();
    auto* group = list->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    group->spacing = 4;
    group->padding = {20, 20, 20, 20};
    // Each row adds five graphics: the card on the row itself, three shapes and a label, so 40
    // rows make 200.
    for (int i = 0; i < 40; ++i) {
        auto* row = RectTransform::Create("Row", list);
        auto* card = row->gameObject()->AddComponent<engine::Image>();
        card->SetShape(Shape::RoundedRect(18).WithBorder(4, {1, 0.8f, 0.9f, 1}));
        auto add = [&](ShapeKind kind, glm::vec2 pos, glm::vec2 size) {
            auto* rt = RectTransform::Create("Part", row);
            // Both anchors sit at the middle of the row's left edge, so the size delta is the
            // part's actual size and the position counts from that edge.
            rt->SetAnchors({0, 0.5f}, {0, 0.5f});
            rt->SetSizeDelta(size);
            rt->SetAnchoredPosition(pos);
            auto* img = rt->gameObject()->AddComponent<engine::Image>();
            img->SetShape(Shape::Of(kind));
            return rt;
        };
        add(ShapeKind::Coin, {50, 0}, {36, 36});
        add(ShapeKind::Star, {100, 0}, {36, 36});
        add(ShapeKind::Circle, {900, 0}, {60, 36});
        auto* label = RectTransform::Create("Label", row);
        // Stretched over the row, then inset by 140 on the left and 200 on the right: a row 1000
        // wide leaves a label of 660.
        label->SetAnchors({0, 0}, {1, 1});
        label->SetOffsetMin({140, 0});
        label->SetOffsetMax({-200, 0});
        auto* t = label->gameObject()->AddComponent<engine::Text>();
        t->SetText("Item number " + std::to_string(i));
        t->SetFontSize(28);
        t->SetAlignment(engine::TextAnchor::MiddleLeft);
    }
}

void UiFrame(benchmark::State& state) {
    auto owner = std::make_unique<engine::Engine>();
    engine::Engine& engine = *owner;
    auto& screen = engine::Screen::state();
    screen.width = 540;
    screen.height = 960;
    // Draws for real on an offscreen context when there is one; else layout and batching only.
    auto gl = engine::GraphicsContext::Create(engine::GraphicsContext::Mode::Offscreen, 540, 960, "bench");
    BuildPanel();
    auto& ui = engine::UISystem::Get();
    // The game loads its glyphs at boot; without that file the interface would keep rendering
    // the printable ones a few a frame, and the frames timed here would pay for it.
    ui.WarmGlyphs(1e9);
    engine.Step();
    for (auto _ : state) {
        if (gl) {
            engine.Step();
        } else {
            ui.BuildDrawList();
        }
    }
    ui.BuildDrawList();
    state.counters["draw_calls"] = ui.stats().drawCalls;
    state.counters["graphics"] = ui.stats().graphics;
    state.counters["gl"] = gl ? 1 : 0;
    owner.reset();  // the interface lets go of its GL objects while the context still exists
}
BENCHMARK(UiFrame)->Name("UI/Frame/200")->Unit(benchmark::kMicrosecond);

}  // namespace
