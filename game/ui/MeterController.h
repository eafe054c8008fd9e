#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

namespace game {

/// The in-level match bar: eases towards the live match raised on onCandiesChanged.
class MeterController : public engine::Component {
public:
    /// A filled image.
    engine::Ref<engine::Image> imageFill;

    /// The fill the bar moves towards (0..1).
    void UpdateFill(float k) { _target = k; }
    float target() const { return _target; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float _target = 0;
    bool _subscribed = false;
};

}  // namespace game
