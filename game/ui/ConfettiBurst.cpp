/*
 * Spawns a fresh set of coloured paper pieces on enable and moves them by hand in Update with
 * gravity, drag and spin. When the age passes the lifetime the object switches itself off, so
 * enabling it again plays a new burst.
 */
#include "game/ui/ConfettiBurst.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIStyle.h"

namespace game {

void ConfettiBurst::OnEnable() {
    // Pieces of an earlier burst still exist after the object was switched off, so they go before
    // the new ones are made.
    for (auto& p : _pieces)
        if (p.rect) engine::Destroy(p.rect->gameObject());
    _pieces.clear();
    _age = 0;
    const auto& c = UIStyle::colors();
    const engine::Color palette[] = {c.pink, c.yellow, c.blue, c.green, c.purple};
    for (int i = 0; i < count; ++i) {
        const float x = engine::Random::Range(-540.0f, 540.0f);
        auto* img =
            UIStyle::ShapeImage(transform(), "Piece" + std::to_string(i), engine::Shape::RoundedRect(4),
                                palette[i % 5], {x, -900.0f}, {engine::Random::Range(18.0f, 30.0f), 14.0f});
        img->SetRaycastTarget(false);
        _pieces.push_back({img->rectTransform(),
                           {engine::Random::Range(-260.0f, 260.0f), engine::Random::Range(1500.0f, 2600.0f)},
                           engine::Random::Range(-540.0f, 540.0f)});
    }
}

void ConfettiBurst::Update() {
    const float dt = engine::Time::deltaTime();
    _age += dt;
    for (auto& p : _pieces) {
        if (!p.rect) continue;
        // Gravity against drag: at 60 frames a second the fall speed levels off near 1800 units
        // per second.
        p.velocity.y -= 2200.0f * dt;
        p.velocity *= 1.0f - 1.2f * dt;  // paper drags in the air
        p.rect->SetAnchoredPosition(p.rect->anchoredPosition() + p.velocity * dt);
        p.rect->SetLocalRotation(p.rect->localRotation() * engine::Quaternion::Euler(0, 0, p.spin * dt));
    }
    if (_age > lifetime) gameObject()->SetActive(false);
}

}  // namespace game
