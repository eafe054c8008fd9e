#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace game {

/// Fits the play camera to the play field on every screen shape: the front dispenser, the bottle
/// and the buttons stay whole inside the screen part below the HUD and above the safe area's
/// bottom, whether the screen's width or its height is the narrower bound. The camera keeps
/// its place and direction; only its field of view and lens shift change.
class PlayFieldFraming : public engine::Component {
public:
    engine::Ref<engine::Camera> camera;
    /// The HUD's band at the top: the field starts below its lower edge.
    engine::Ref<engine::RectTransform> hudBand;
    /// Objects whose visible renderers make up the field.
    std::vector<engine::Ref<engine::Transform>> parts;
    /// Fixed world boxes of the field (where the front dispenser stands, whatever its intro does).
    std::vector<engine::Bounds> boxes;
    /// Free room kept around the field, as a fraction of the free screen part.
    float margin = 0.03f;
    /// Optional: a backdrop `backdropDistance` away, kept covering the whole view.
    engine::Ref<engine::Transform> backdrop;
    float backdropDistance = 0;

    /// Fits now.
    void Fit();

    void LateUpdate() override;

private:
    int _fits = 0;
    int _lastWidth = 0, _lastHeight = 0;
    engine::Rect _lastSafe{0, 0, 0, 0};
};

}  // namespace game
