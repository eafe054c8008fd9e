/*
 * Declares a press effect that reacts to pointer down and up events and rescales a separately
 * assigned image, which may be left empty.
 */
#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

namespace game {

/// Shrinks a button's image by `scaleFactor` while the button is pressed.
class ButtonScaleWhenClicked : public engine::Component,
                               public engine::IPointerDownHandler,
                               public engine::IPointerUpHandler {
public:
    float scaleFactor = 0.99f;
    engine::Ref<engine::RectTransform> image;

    void Start() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

private:
    // Resting scale, read once in Start; multiplying it by scaleFactor keeps the image's
    // proportions, whatever they are.
    glm::vec3 _oldScale{1.0f};
};

}  // namespace game
