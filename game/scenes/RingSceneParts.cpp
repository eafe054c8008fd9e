/*
 * Creates the objects a ring level is made of and wires them together from the shared placement
 * constants. The camera from AddCamera comes first, since AddRing, AddButtons and AddFraming store
 * its pointer. The Add methods create new objects or components on each call, so a second call in
 * a scene would double them. ButtonTemplate alone keeps something between calls, its one static
 * template.
 */
#include "game/scenes/RingSceneParts.h"

#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/content/ButtonModels.h"
#include "game/content/ContentLibrary.h"
#include "game/gameplay/Button3D.h"
#include "game/gameplay/ButtonsGroup.h"
#include "game/gameplay/JarsManager.h"
#include "game/gameplay/PlayFieldFraming.h"
#include "game/scenes/PlayFieldLook.h"

namespace game {

void RingSceneParts::IgnoreStackedCandies() {
    const int stacked = engine::LayerMask::NameToLayer("Camera1Only");
    // Covers all 32 layer numbers, the stacked layer's own included, so stacked candies ignore one
    // another as well.
    for (int layer = 0; layer < 32; ++layer) engine::Physics::IgnoreLayerCollision(stacked, layer);
}

engine::Camera* RingSceneParts::AddCamera(const engine::Color& background) {
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = kFieldOfView;
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 80.0f;
    camera->backgroundColor = background;
    PlayFieldLook::AddSun();
    PlayFieldLook::SetAmbient(nullptr);
    return camera;
}

JarsManager* RingSceneParts::AddRing(engine::GameObject& controller, engine::Camera* camera) {
    auto* pivot = engine::GameObject::Create("Ring");
    pivot->transform()->SetPosition({0, kRingHeight, 0});
    auto* ring = controller.AddComponent<JarsManager>();
    ring->cameraRef = camera;
    // The offset is measured from the ring's centre at height 4.6: the camera sits at 4.6 - 0.55 =
    // 4.05, and 13.5 beyond the radius of 4 puts it at z = 17.5.
    ring->cameraOffset = {0, kCameraHeight, kCameraDistance};
    ring->jarsParentTransform = pivot->transform();
    const ContentLibrary* content = ContentLibrary::Loaded();
    ring->jarsDispencerPrefab = content ? content->dispenser() : nullptr;
    ring->circleRadius = kRingRadius;
    ring->cameraMovementTime = 0.45f;
    return ring;
}

ButtonsGroup* RingSceneParts::AddButtons(engine::Camera* camera, int count) {
    auto* row = engine::GameObject::Create("Buttons");
    // z = 4 + 13.5 - 7 = 10.5, which is 7 units in front of the camera and still clear of the
    // ring's front at 4.
    row->transform()->SetPosition({0, kButtonsHeight, kRingRadius + kCameraDistance - kButtonsDistance});
    // Tilted towards the camera, so the caps read as round buttons.
    row->transform()->SetRotation(engine::Quaternion::Euler(-25, 0, 0));
    auto* group = row->AddComponent<ButtonsGroup>();
    // Centres the row on x = 0: with four buttons middle is 1.5, so they land at -1.47, -0.49,
    // 0.49 and 1.47.
    const float middle = static_cast<float>(count - 1) * 0.5f;
    for (int i = 0; i < count; ++i) {
        auto* b = engine::Instantiate<Button3D>(ButtonTemplate(), row->transform());
        b->gameObject()->SetName("Button" + std::to_string(i));
        b->transform()->SetLocalPosition({(static_cast<float>(i) - middle) * kButtonsSpacing, 0, 0});
        b->buttonPosition = i;
        b->mainCamera = camera;
        // Filled by index without growing the container, so count must fit the slots ButtonsGroup
        // already has.
        group->buttons[static_cast<std::size_t>(i)] = b;
    }
    return group;
}

const engine::Template& RingSceneParts::ButtonTemplate() {
    // Set up on the first call and shared by later ones, so the returned reference stays valid
    // while the program runs.
    static const engine::Template t("Button3D", [](engine::GameObject& root) {
        const ButtonModels::Parts parts = ButtonModels::Build(root);
        auto* button = root.AddComponent<Button3D>();
        button->buttonBase = parts.base;
        button->buttonTop = parts.top;
        button->spriteBg = parts.label;
        button->textName = parts.name;
        button->spriteShape = parts.shape;
        button->arrowPos = parts.arrowPos;
        button->shapeRoom = ButtonModels::kShapeRoom;
        root.SetLayerRecursively(engine::LayerMask::NameToLayer("Button3D"));
        auto* hit = root.AddComponent<engine::SphereCollider>();
        // The hit sphere is 15% wider than the button's radius, so a press slightly off the edge
        // still counts.
        hit->SetRadius(ButtonModels::kRadius * 1.15f);
        hit->SetCenter({0, 0.1f, 0});
    });
    return t;
}

void RingSceneParts::AddFraming(engine::Camera* camera, engine::RectTransform* band,
                                const engine::Template* dispenser,
                                std::vector<engine::Ref<engine::Transform>> parts,
                                engine::Transform* backdrop) {
    auto* framing = camera->gameObject()->AddComponent<PlayFieldFraming>();
    framing->camera = camera;
    framing->hudBand = band;
    framing->parts = std::move(parts);
    framing->backdrop = backdrop;
    // 4 + 13.5 + 8 = 25.5 from the camera, which is 8 behind the ring's centre.
    framing->backdropDistance = kRingRadius + kCameraDistance + 8.0f;
    if (!dispenser) return;
    // Merges the bounds of the prototype's renderers. Those with zero extents are skipped, as a
    // bare point could stretch the box. The first real one replaces the empty box, because
    // encapsulating into that would pull in the origin.
    engine::Bounds box{};
    bool any = false;
    for (auto* r : dispenser->Prototype().GetComponentsInChildren<engine::Renderer>()) {
        const engine::Bounds b = r->bounds();
        if (b.extents == glm::vec3(0.0f)) continue;
        if (any)
            box.Encapsulate(b);
        else
            box = b;
        any = true;
    }
    // Where the selected dispenser stands: on the ring, in front of the camera.
    box.center += glm::vec3(0, kRingHeight, kRingRadius);
    // Without a renderer of some size no box is added, and the framing works from parts alone, as
    // it does without a dispenser.
    if (any) framing->boxes.push_back(box);
}

}  // namespace game
