/*
 * Declares a press effect that reacts to pointer down and up events and moves a separately
 * assigned image, which may be left empty.
 */
#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

namespace game {

/// Moves a button's image by `offset` while the button is pressed.
class ButtonImageOfsetWhenClicked : public engine::Component,
                                    public engine::IPointerDownHandler,
                                    public engine::IPointerUpHandler {
public:
    glm::vec2 offset{0.0f, -10.0f};
    engine::Ref<engine::RectTransform> image;

    void Start() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

private:
    // Resting position, read once in Start; both handlers set the image relative to it, so later
    // layout moves are overridden.
    glm::vec2 _oldPosition{0.0f};
};

}  // namespace game
