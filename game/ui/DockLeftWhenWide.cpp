#include "game/ui/DockLeftWhenWide.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace game {

void DockLeftWhenWide::LateUpdate() {
    auto* rt = dynamic_cast<engine::RectTransform*>(transform());
    auto* parent = rt ? dynamic_cast<engine::RectTransform*>(rt->parent()) : nullptr;
    if (!parent) return;
    if (!_read) {
        _y = rt->anchoredPosition().y;
        _read = true;
    }
    const auto room = parent->rect();
    const bool wide = room.width > room.height;
    const float anchorX = wide ? 0.0f : 0.5f;
    // The band's pivot is its middle: from the left edge it stands half its (scaled) width in.
    const float x = wide ? rt->rect().width * 0.5f * rt->localScale().x + margin : 0.0f;
    const float top = rt->anchorMax().y;
    rt->SetAnchors({anchorX, top}, {anchorX, top});
    rt->SetAnchoredPosition({x, _y});
}

}  // namespace game
