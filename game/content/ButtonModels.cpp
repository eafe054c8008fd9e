/*
 * Builds a push button from parts: a base, a domed top, a leaning label plate with a name and a
 * shape icon, and an anchor for an arrow. Meshes and pictures are computed in code and requested
 * from the model library by key, so buttons can share them. The icons and the plate are drawn from
 * signed distances turned into soft-edged alpha. Build leaves the top's colours, the name's text
 * and the icon's sprite to the caller, who reaches them through the returned Parts.
 */
#include "game/content/ButtonModels.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"
#include "game/content/ModelLibrary.h"

namespace game {

namespace {

using engine::MeshBuilder;

// Sides of a button: 40 keep its rim within half a pixel of round at its largest on screen.
constexpr int kAround = 40;

std::shared_ptr<engine::Mesh> BaseMesh() {
    return ModelLibrary::Get().Mesh("Button/Base", [] {
        // A quarter wider than the top, so a rim shows around it. The lift of 0.11 below is half
        // the height of 0.22.
        auto ring = MeshBuilder::RoundedCylinder(ButtonModels::kRadius * 1.25f, 0.22f, 0.07f, kAround, 4);
        auto m = MeshBuilder::Combine(
            {{ring.get(), glm::translate(glm::mat4(1), {0, 0.11f, 0}), glm::vec4(1), 0}});
        return m;
    });
}

// A dome on a short drum: the top shows _BaseColor, the sides _SecondaryColor.
std::shared_ptr<engine::Mesh> CapMesh() {
    return ModelLibrary::Get().Mesh("Button/Top", [] {
        const float r = ButtonModels::kRadius;
        // The profile is a list of (radius, height) points to be spun around the axis. It runs
        // from the bottom centre outwards, up the side and over the dome.
        std::vector<glm::vec2> p = {{0, 0}, {r * 0.96f, 0}};
        // A quarter circle of radius 0.04 that rounds the lower edge, from (r - 0.04, 0) to (r,
        // 0.04).
        for (int i = 0; i <= 4; ++i) {
            const float a = -1.5707963f + 1.5707963f * static_cast<float>(i) / 4.0f;
            p.push_back(glm::vec2(r - 0.04f, 0.04f) + glm::vec2(std::cos(a), std::sin(a)) * 0.04f);
        }
        p.push_back({r, 0.14f});
        // Starts at 1 because step 0 would repeat the point (r, 0.14) just added. The dome rises
        // 0.12 above the drum, to a height of 0.26.
        for (int i = 1; i <= 10; ++i) {
            const float a = 1.5707963f * static_cast<float>(i) / 10.0f;
            p.push_back({r * std::cos(a), 0.14f + 0.12f * std::sin(a)});
        }
        // The cosine of the rounded angle is not exactly zero; setting it closes the dome on the
        // axis.
        p.back().x = 0;
        auto m = MeshBuilder::Lathe(p, kAround, 40.0f);
        // Vertex alpha picks the colour: 1 on the dome or where the surface faces up, 0 on the
        // sides and underside. The limit of 0.15 lies just above the drum's edge at 0.14.
        for (auto& v : m->EditVertices()) v.color.a = v.position.y > 0.15f || v.normal.y > 0.6f ? 1.0f : 0.0f;
        return m;
    });
}

// Signed distances, negative inside, in a square from -1 to 1 (y up).
float RoundedBox(glm::vec2 p, glm::vec2 half, float r) {
    // The box is shrunk by r and the distance then reduced by r, so the corners are rounded while
    // the outer size stays at half.
    const glm::vec2 q = glm::abs(p) - half + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float Capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
    const glm::vec2 pa = p - a, ba = b - a;
    // The nearest point on the segment, held between its ends. The ends must differ, or this
    // divides by zero.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// A five-pointed star with its outer points at radius r and inner corners at r * rf.
float Star5(glm::vec2 p, float r, float rf) {
    const glm::vec2 k1(0.809016994f, -0.587785252f), k2(-k1.x, k1.y);
    p.x = std::abs(p.x);
    // Reflects points on the far side of the mirror line; for the others the dot product is
    // clamped to zero and they stay put.
    p -= 2.0f * std::max(glm::dot(k1, p), 0.0f) * k1;
    p -= 2.0f * std::max(glm::dot(k2, p), 0.0f) * k2;
    p.x = std::abs(p.x);
    p.y -= r;
    const glm::vec2 ba = rf * glm::vec2(-k1.y, k1.x) - glm::vec2(0, 1);
    const float h = std::clamp(glm::dot(p, ba) / glm::dot(ba, ba), 0.0f, r);
    return glm::length(p - ba * h) * (p.y * ba.x - p.x * ba.y < 0 ? -1.0f : 1.0f);
}

// A heart with its tip at the origin, about 1.2 wide and 1.1 tall.
float Heart(glm::vec2 p) {
    p.x = std::abs(p.x);
    const auto dot2 = [](glm::vec2 v) { return glm::dot(v, v); };
    // Splits the outline in two: the round lobe above x + y = 1, and below it the notch or the
    // straight side.
    if (p.y + p.x > 1.0f) return std::sqrt(dot2(p - glm::vec2(0.25f, 0.75f))) - std::sqrt(2.0f) / 4.0f;
    return std::sqrt(std::min(dot2(p - glm::vec2(0, 1)), dot2(p - 0.5f * std::max(p.x + p.y, 0.0f)))) *
           (p.x - p.y < 0 ? -1.0f : 1.0f);
}

float ShapeDistance(CandyShape shape, glm::vec2 p) {
    switch (shape) {
        case CandyShape::Round:
            return glm::length(p) - 0.78f;
        case CandyShape::Lentil: {
            // A flat disc seen from its side: a wide ellipse.
            const glm::vec2 ab(0.92f, 0.5f);
            // An approximate distance: right on the outline, but too small towards the left and
            // right ends, so the soft edge is a little wider there.
            return (glm::length(p / ab) - 1.0f) * ab.y;
        }
        case CandyShape::Cube:
            return RoundedBox(p, {0.7f, 0.7f}, 0.16f);
        case CandyShape::Star:
            // Moves the star down by 0.06, since its top point reaches further from the centre
            // than its two lower ones.
            return Star5(p + glm::vec2(0, 0.06f), 0.95f, 0.45f);
        case CandyShape::Heart:
            // Shrinking the point enlarges the heart, and dividing the result returns the distance
            // to the square's units. The tip lands at y = -0.86 and the top near 0.92.
            return Heart((p + glm::vec2(0, 0.86f)) * 0.62f) / 0.62f;
        case CandyShape::Bean: {
            // A kidney: a tilted pill with a bite out of its upper side.
            const float pill = Capsule(p, {-0.52f, -0.14f}, {0.52f, 0.14f}, 0.42f);
            const float bite = glm::length(p - glm::vec2(-0.12f, 0.86f)) - 0.42f;
            // Subtracts the bite: a point is inside when it is within the pill and outside the
            // circle.
            return std::max(pill, -bite);
        }
    }
    // A value not listed above counts as outside everywhere, which gives an empty picture.
    return 1.0f;
}

}  // namespace

std::shared_ptr<engine::Sprite> ButtonModels::ShapeSprite(CandyShape shape) {
    static constexpr int kSize = 128;
    // The shape's number is part of the key, so the shapes do not overwrite one another in the
    // library.
    auto tex = ModelLibrary::Get().Picture("Button/Shape" + std::to_string(static_cast<int>(shape)), [shape] {
        auto t = std::make_shared<engine::Texture2D>(kSize, kSize);
        const float pixel = 2.0f / kSize;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Samples pixel centres, with row 0 at the bottom: x = 0 maps to about -0.992.
                const glm::vec2 p((x + 0.5f) * pixel - 1.0f, (y + 0.5f) * pixel - 1.0f);
                const float d = ShapeDistance(shape, p) / pixel;  // in pixels
                // White, with the shape in alpha alone, so a tint can give the colour. Alpha falls
                // from 1 to 0 between 0.75 pixels inside and 0.75 outside.
                t->SetPixel(x, y, engine::Color(1, 1, 1, std::clamp(0.5f - d / 1.5f, 0.0f, 1.0f)));
            }
        t->Apply();
        return t;
    });
    // This density makes the sprite 0.8 * kShapeRoom units wide, leaving a margin within its room.
    return engine::Sprite::Create(tex, kSize / (kShapeRoom * 0.8f));
}

std::shared_ptr<engine::Sprite> ButtonModels::PlateSprite() {
    auto tex = ModelLibrary::Get().Picture("Button/Plate", [] {
        const int w = 256, h = 96;
        const float radius = 40.0f;
        auto t = std::make_shared<engine::Texture2D>(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Rounded rectangle distance, soft over a pixel and a half.
                const glm::vec2 q = glm::abs(glm::vec2(x + 0.5f - w * 0.5f, y + 0.5f - h * 0.5f)) -
                                    glm::vec2(w * 0.5f - radius - 2, h * 0.5f - radius - 2);
                const float d =
                    glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
                const float a = std::clamp(0.5f - d / 1.5f, 0.0f, 1.0f);
                // A faint vertical shade, from 0.92 at the bottom to almost 1 at the top.
                const float shade = 0.92f + 0.08f * static_cast<float>(y) / static_cast<float>(h);
                t->SetPixel(x, y, engine::Color(shade, shade, shade, a));
            }
        t->Apply();
        return t;
    });
    // Makes the plate one unit wide and 0.375 tall. Build relies on that width when it places the
    // icon, so change them together.
    return engine::Sprite::Create(tex, 256.0f);
}

ButtonModels::Parts ButtonModels::Build(engine::GameObject& root) {
    Parts parts;
    auto& lib = ModelLibrary::Get();
    parts.base = engine::GameObject::Create("Base", root.transform());
    auto* baseRenderer = parts.base->AddComponent<engine::MeshRenderer>();
    baseRenderer->SetMesh(BaseMesh());
    baseRenderer->SetSharedMaterial(lib.Satin());
    // The colour goes in a property block because the satin material is shared; setting it there
    // would recolour its other users.
    engine::MaterialPropertyBlock baseColors;
    baseColors.SetColor("_BaseColor", engine::Color(0.97f, 0.97f, 1.0f, 1.0f));
    baseRenderer->SetPropertyBlock(baseColors);

    auto* top = engine::GameObject::Create("Top", root.transform());
    // Starts below the base's height of 0.22, so the top sinks into the base and no gap shows
    // between them.
    top->transform()->SetLocalPosition({0, 0.18f, 0});
    parts.top = top->AddComponent<engine::MeshRenderer>();
    parts.top->SetMesh(CapMesh());
    parts.top->SetSharedMaterial(lib.Plastic());

    // The plate leans back a little in front of the base, facing the camera (+z).
    auto* label = engine::GameObject::Create("Label", root.transform());
    label->transform()->SetLocalPosition({0, 0.1f, kRadius * 1.25f + 0.02f});
    label->transform()->SetLocalRotation(engine::Quaternion::Euler(-12.0f, 180.0f, 0.0f));
    parts.label = label->AddComponent<engine::SpriteRenderer>();
    parts.label->SetSprite(PlateSprite());
    parts.label->SetSharedMaterial(lib.Sprite());

    auto* name = engine::GameObject::Create("Name", label->transform());
    // After the half turn, local -z points at the viewer, so this small offset puts the text in
    // front of the plate.
    name->transform()->SetLocalPosition({0, 0, -0.005f});
    parts.name = name->AddComponent<engine::TextMesh>();
    parts.name->SetCharacterSize(0.2f);
    parts.name->sortingOrder = 1;

    auto* shape = engine::GameObject::Create("Shape", label->transform());
    // The plate is turned to face the camera: its local -x is the left end on screen.
    shape->transform()->SetLocalPosition({-(0.5f - kShapeRoom * 0.5f - 0.06f), 0, -0.005f});
    parts.shape = shape->AddComponent<engine::SpriteRenderer>();
    parts.shape->SetSharedMaterial(lib.Sprite());
    parts.shape->sortingOrder = 1;
    // Hidden at first because it has no sprite yet; a caller that wants the icon must set one and
    // activate the object.
    shape->SetActive(false);

    auto* arrow = engine::GameObject::Create("ArrowPos", root.transform());
    // Above the dome, whose top is at 0.18 + 0.26 = 0.44.
    arrow->transform()->SetLocalPosition({0, 0.62f, 0});
    parts.arrowPos = arrow->transform();
    return parts;
}

}  // namespace game
