/*
 * Restyles a star's shape, border and colours for its two looks. The bottom gradient doubles as
 * the state: Apply sets it for a lit star and clears it otherwise, and IsLit tests only whether it
 * is there.
 */
#include "game/ui/StarSprite.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/ui/UIStyle.h"

namespace game {

namespace {
engine::Image* Face(const engine::Image* star) {
    if (!star) return nullptr;
    if (engine::Transform* face = star->transform()->Find("Face"))
        if (auto* img = face->gameObject()->GetComponent<engine::Image>()) return img;
    // Without a usable "Face" child the star itself is the face; the cast lets Apply and IsLit
    // share this lookup.
    return const_cast<engine::Image*>(star);
}
}  // namespace

void StarSprite::Apply(engine::Image* star, bool lit) {
    engine::Image* face = Face(star);
    if (!face) return;
    const auto& p = UIStyle::colors();
    engine::Shape s = engine::Shape::Of(engine::ShapeKind::Star);
    // Corner and border follow the width: a face 50 wide gets a corner radius of 3.
    const float size = face->rectTransform() ? face->rectTransform()->rect().width : 100.0f;
    s.cornerRadius = size * 0.06f;
    if (lit) {
        face->SetShape(s.WithBorder(size * 0.06f, p.goldEdge));
        face->SetColor({1.0f, 0.93f, 0.42f, 1});
        face->SetGradientBottom(engine::Color(1.0f, 0.72f, 0.12f, 1));
    } else {
        face->SetShape(s.WithBorder(size * 0.05f, UIStyle::Darker(p.starEmpty, 0.12f)));
        face->SetColor(p.starEmpty);
        face->SetGradientBottom(std::nullopt);
    }
}

bool StarSprite::IsLit(const engine::Image* star) {
    const engine::Image* face = Face(star);
    return face && face->gradientBottom().has_value();
}

}  // namespace game
