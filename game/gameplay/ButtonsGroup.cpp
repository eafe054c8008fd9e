/*
 * Assigns candy kinds to the buttons and spreads the visible ones evenly about x = 0. Awake has to
 * run before Init, because the spacing is read from the buttons' starting positions, which
 * centring then overwrites.
 */
#include "game/gameplay/ButtonsGroup.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/gameplay/Button3D.h"

namespace game {

void ButtonsGroup::Awake() {
    if (buttons[0] && buttons[2])
        _distanceMax =
            std::abs(buttons[2]->transform()->localPosition().x - buttons[0]->transform()->localPosition().x);
}

void ButtonsGroup::Init(const std::vector<const engine::Template*>& prefabs) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i]) continue;
        if (i < prefabs.size())
            buttons[i]->InitWithPrefab(prefabs[i])->Show();
        else
            buttons[i]->Hide();
    }
    CenterButtons();
}

// With end buttons starting at -0.6 and 0.6, d is 1.2: two visible buttons take those ends and a
// single one goes to 0. Only x changes.
void ButtonsGroup::CenterButtons() {
    std::vector<Button3D*> shown;
    for (auto& b : buttons)
        if (b && b->gameObject()->activeSelf()) shown.push_back(b.get());
    const float d = _distanceMax;
    std::vector<float> xs;
    switch (shown.size()) {
        case 0:
            return;
        case 1:
            xs = {0};
            break;
        case 2:
            xs = {-d / 2, d / 2};
            break;
        default:
            xs = {-d / 2, 0, d / 2};
            break;
    }
    for (std::size_t i = 0; i < shown.size() && i < xs.size(); ++i) {
        engine::Transform* t = shown[i]->transform();
        glm::vec3 p = t->localPosition();
        p.x = xs[i];
        t->SetLocalPosition(p);
    }
}

}  // namespace game
