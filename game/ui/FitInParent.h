#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

/// Shrinks a card evenly when its parent (a view inside the safe area) is too short or too
/// narrow for it, keeping a band free at the top for what stands above the card (a counter);
/// it never grows past its own size.
class FitInParent : public engine::Component {
public:
    /// Reference units the card reaches above its own rectangle (a ribbon over its edge).
    float overhangTop = 0;
    /// Reference units kept free at the parent's top and bottom.
    float reserveTop = 0;
    float reserveBottom = 0;

    void LateUpdate() override;
    /// The scale that fits an element of half size `half` (plus the overhang) centred at `at`
    /// into a parent of half size `room`.
    float FitScale(glm::vec2 at, glm::vec2 half, glm::vec2 room) const;
};

}  // namespace game
