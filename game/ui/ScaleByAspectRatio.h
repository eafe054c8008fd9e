#pragma once
#include "engine/core/Component.h"

namespace game {

/// Scales an element with the screen's aspect ratio (width / height).
class ScaleByAspectRatio : public engine::Component {
public:
    float defaultAspect = 1536.0f;
    bool invert = false;

    void updateScale();
    void Start() override;
    void Update() override;

private:
    float _lastAspect = 0.0f;
};

}  // namespace game
