#pragma once
#include "engine/core/Component.h"

namespace game {

/// Moves a top band to the top left corner of its parent while the parent is wider than tall
/// (a landscape window), so what it frames below can use the whole height beside it; back to
/// the top middle otherwise. Keeps the band's distance from the top.
class DockLeftWhenWide : public engine::Component {
public:
    /// Gap to the parent's left edge, in the band's own units.
    float margin = 10.0f;

    void LateUpdate() override;

private:
    bool _read = false;
    float _y = 0;
};

}  // namespace game
