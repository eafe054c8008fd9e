#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

namespace game {

/// The in-level star row: lights the stars the live match has earned so far.
class StarsController : public engine::Component {
public:
    std::vector<engine::Ref<engine::Image>> stars;

    /// Lights GetStarsFromRatio(k) stars.
    void UpdateStars(float k);
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _subscribed = false;
};

}  // namespace game
