#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace game {

/// Keeps an interface rect over the middle of the play field across the screen: the play
/// camera's lens shift says where the field stands (beside the HUD in a landscape window,
/// in the middle on a phone). Keeps the rect's height.
class OverPlayField : public engine::Component {
public:
    /// The play camera; the main camera when unset.
    engine::Ref<engine::Camera> camera;

    void LateUpdate() override;
};

}  // namespace game
