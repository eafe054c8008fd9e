#pragma once
#include "engine/core/Color.h"
#include "engine/ui/Shape.h"
#include "game/ui/UIStyle.h"

namespace game {

class ModeResultPanel;

/// The result view of a mode scene's won panel: "You earned" with the amount in its currency,
/// the video offer with the bigger amount, Continue and Menu, wired into `panel`.
class ModeResultView {
public:
    static void Build(ModeResultPanel& panel, const UIStyle::PanelParts& parts, engine::ShapeKind currency,
                      const engine::Color& currencyEdge);
};

}  // namespace game
