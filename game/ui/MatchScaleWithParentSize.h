#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"

namespace game {

/// Scales an element with its parent's width: scale = parent width / refParentSize.
class MatchScaleWithParentSize : public engine::Component {
public:
    float refParentSize = 100.0f;
    /// The parent to follow; the object's parent when left empty.
    engine::Ref<engine::RectTransform> parentRectTrs;
    engine::Ref<engine::RectTransform> thisRectTrs;

    void UpdateSize();
    void Awake() override;
    void Start() override;

private:
    engine::Routine StartCo();
    bool _initialized = false;
};

}  // namespace game
