#pragma once
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Template;
}

namespace game {

class Button3D;

/// The row of three candy buttons: gives each the level's kind for its slot and centres the
/// visible ones.
class ButtonsGroup : public engine::Component {
public:
    /// In slot order; a button's position must equal its slot.
    std::array<engine::Ref<Button3D>, 3> buttons;

    void Awake() override;
    /// Slot i gets kind i and shows; slots past the list hide.
    void Init(const std::vector<const engine::Template*>& prefabs);
    /// One button at 0; two at -D/2 and +D/2; three at -D/2, 0, +D/2.
    void CenterButtons();

private:
    float _distanceMax = 0;
};

}  // namespace game
