/*
 * Assembles a still play field in code: camera and light, backdrop, floor, a filled bottle on its
 * podium, and a ring of dispensers above and around it. Build first makes sure the catalogue is
 * loaded, then derives the shared heights from the podium and jar models, so camera, backdrop and
 * ring all follow the chosen bottle. Sizes and colours come from the catalogue's models, while the
 * objects themselves are instantiated from the level set's templates with the same indices. The
 * objects that callers may want are collected in the returned Content, whose pointers stay null
 * when the scene could not be built.
 */
#include "game/scenes/ShowcaseScene.h"

#include "game/scenes/PlayFieldLook.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "game/content/BackgroundModels.h"
#include "game/content/ContentLibrary.h"
#include "game/content/ContentPaths.h"
#include "game/content/DispenserGeometry.h"
#include "game/content/DispenserModels.h"
#include "game/content/JarModels.h"
#include "game/content/ModelLibrary.h"
#include "game/gameplay/CandySpawner.h"
#include "game/gameplay/JarController.h"
#include "game/gameplay/JarDefinition.h"
#include "game/gameplay/MeshColor.h"

namespace game {

namespace {

constexpr float kPi = 3.14159265f;
// Play-field layout, as the ring of the game has it: dispensers on a circle around a pivot,
// the selected one facing the camera (+z) with the bottle under its outlet.
constexpr float kRingRadius = 4.0f;
// Used by both the camera and the backdrop fit; the two must agree for the picture to fill the
// view.
constexpr float kFieldOfView = 50.0f;
constexpr float kCameraDistance = 11.0f;
const engine::Color kGuideLines(0.5f, 0.5f, 0.5f, 1.0f);

// Clamps the index instead of rejecting it: in a list of 5, index 7 gives element 4 and -2 gives
// element 0. The list must hold at least one element, because the upper bound is size - 1. The
// result refers into the list, so it lives only as long as the list does.
template <class T>
const T& Pick(const std::vector<T>& list, int index) {
    return list[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
}

// Reuses a catalogue that is already loaded and reads it from the default folder otherwise. Null
// means that loading failed, and the reason has been logged.
const ContentLibrary* EnsureContent() {
    if (auto* lib = ContentLibrary::Loaded()) return lib;
    std::string error;
    if (ContentLibrary::Get().LoadCatalogue(ContentPaths::DefaultContentDir(), error))
        return &ContentLibrary::Get();
    engine::Log::Error("Showcase: no catalogue ({0})", error);
    return nullptr;
}

// Position and rotation are local to `parent`, or world values when it is null. Returns null for a
// missing template or a failed instantiation, so callers test the result before using it.
engine::GameObject* Spawn(const engine::Template* tmpl, engine::Transform* parent, const glm::vec3& position,
                          const glm::quat& rotation = engine::Quaternion::identity()) {
    if (!tmpl) return nullptr;
    engine::GameObject* go = engine::Instantiate(*tmpl, parent);
    if (!go) return nullptr;
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalRotation(rotation);
    return go;
}

// Camera and target share one height, so the view is level. The camera ends up at z = 4 + 11 = 15,
// which is 11 in front of the bottle.
void AddCameraAndLight(ShowcaseScene::Content& content, float height, const BackgroundModel& bg) {
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, height, kRingRadius + kCameraDistance});
    cam->transform()->LookAt({0, height, 0});
    content.camera = cam->AddComponent<engine::Camera>();
    content.camera->fieldOfView = kFieldOfView;
    content.camera->nearClipPlane = 0.5f;
    content.camera->farClipPlane = 60.0f;
    // Fills whatever the backdrop leaves uncovered, and the whole view when the level set has no
    // backgrounds.
    content.camera->backgroundColor = bg.bottomColor;

    PlayFieldLook::AddSun();
    PlayFieldLook::SetAmbient(&bg);
}

void AddBackdrop(const ContentLibrary& lib, const ShowcaseScene::Options& o, float height) {
    const auto& set = lib.levelSet();
    if (set.backgrounds.empty()) return;
    auto* back = Spawn(Pick(set.backgrounds, o.background), nullptr, {0, height, -7.0f},
                       engine::Quaternion::Euler(0, 180, 0));
    if (!back) return;
    // The distance from camera to picture: 15 - (-7) = 22, inside the far plane of 60. The 7 here
    // mirrors the z of -7 in the spawn above, so change both together.
    PlayFieldLook::FitBackdrop(*back->transform(), kRingRadius + kCameraDistance + 7.0f, kFieldOfView);
}

void AddFloor(const BackgroundModel& bg) {
    auto* floor = engine::GameObject::Create("Floor");
    floor->transform()->SetPosition({0, 0, kRingRadius - 0.5f});
    auto* r = floor->AddComponent<engine::MeshRenderer>();
    // The disc fades into the backdrop at its edge (secondary colour with alpha 0).
    r->SetMesh(ModelLibrary::Get().Mesh("Showcase/Floor", [] {
        auto m = engine::MeshBuilder::Disc(9.0f, 72, 10);
        for (auto& v : m->EditVertices()) {
            // Distance from the centre as a fraction of the radius, then a smoothstep: alpha is 1
            // at the centre, 0.5 at radius 4.5 and 0 at the rim, with no visible edge. The 9 must
            // match the disc's radius.
            const float t = std::clamp(glm::length(glm::vec2(v.position.x, v.position.z)) / 9.0f, 0.0f, 1.0f);
            v.color.a = 1.0f - t * t * (3.0f - 2.0f * t);
        }
        return m;
    }));
    // A copy, so that the changed render queue stays out of the library's own floor material.
    auto material = std::make_shared<engine::Material>(*ModelLibrary::Get().Floor());
    material->SetRenderQueue(2600);  // after the opaque scene, before the glass
    r->SetSharedMaterial(material);
    r->castShadows = false;
    // A quarter of the way from the background's bottom colour to white. Alpha is then forced to
    // 1, since the fade comes from the secondary colour.
    engine::Color c = glm::mix(bg.bottomColor, engine::Color(1.0f), 0.25f);
    c.a = 1.0f;
    engine::MaterialPropertyBlock b;
    b.SetColor("_BaseColor", c);
    b.SetColor("_SecondaryColor", engine::Color(c.r, c.g, c.b, 0.0f));
    r->SetPropertyBlock(b);
}

}  // namespace

// Returns an empty Content when there is no catalogue, or it has no candies or no jars, and then
// creates no objects. Otherwise the order matters: the jar must exist before its lid and candies,
// which are parented to it.
ShowcaseScene::Content ShowcaseScene::Build(const Options& o) {
    Content content;
    const ContentLibrary* lib = EnsureContent();
    if (!lib || lib->catalogue().candies.empty() || lib->catalogue().jars.empty()) return content;
    const Catalogue& cat = lib->catalogue();
    const LevelSet& set = lib->levelSet();
    const JarModel& jarModel = Pick(cat.jars, o.jar);
    const PodiumModel& podium = Pick(cat.podiums, o.podium);
    const BackgroundModel& bg = Pick(cat.backgrounds, o.background);
    const DispenserGeometry geometry;
    const float jarBase = podium.height;
    // The dispensers' origin sits one unit above the lid's anchor, so it rises with a taller
    // podium or jar.
    const float ringHeight = jarBase + jarModel.lidAnchor.y + 1.0f;
    // Half the height of everything from the ground to just above the dispensers, lowered
    // slightly. With a ring height of 5 and a geometry top of 3 that is 8.6 * 0.5 - 0.35 = 3.95.
    const float viewHeight = (ringHeight + geometry.top() + 0.6f) * 0.5f - 0.35f;

    AddCameraAndLight(content, viewHeight, bg);
    AddBackdrop(*lib, o, viewHeight);
    AddFloor(bg);

    // The bottle: podium, jar, lid.
    content.bottle = engine::GameObject::Create("Bottle");
    content.bottle->transform()->SetPosition({0, 0, kRingRadius});
    Spawn(Pick(set.podiums, o.podium), content.bottle->transform(), {0, 0, 0});
    engine::GameObject* jar = Spawn(Pick(set.jars, o.jar), content.bottle->transform(), {0, jarBase, 0});
    content.jar = jar ? jar->GetComponent<JarDefinition>() : nullptr;
    // The lid hangs on the jar's own anchor at a zero offset, so it needs both the JarDefinition
    // and that transform; without them the bottle stays open.
    if (content.jar && content.jar->leadSpawnTrs && !set.caps.empty()) {
        if (auto* lid = Spawn(Pick(set.caps, o.lid), content.jar->leadSpawnTrs.get(), {0, 0, 0}))
            if (auto* mc = lid->GetComponent<MeshColor>()) mc->color = Pick(set.colors, o.lidColor);
    }

    // Candies in three layers, with the guide lines where the layers end.
    std::vector<int> kinds = o.kinds.empty() ? std::vector<int>{0} : o.kinds;
    float size = 0;
    // The largest candy sets the spacing for all layers, so the positions suit each kind used.
    for (int k : kinds) size = std::max(size, Pick(cat.candies, k).size);
    // A negative count means filling by height: the limit is 84% of the mesh height and the count
    // is only a high cap. With an explicit count the height limit is effectively removed, which
    // lets candies heap over the rim.
    const float fillTop = o.candies < 0 ? jarModel.meshHeight * 0.84f : 1e9f;
    const auto spots = JarModels::FillPositions(jarModel, size, o.candies < 0 ? 100000 : o.candies, fillTop);
    auto* candies =
        engine::GameObject::Create("Candies", jar ? jar->transform() : content.bottle->transform());
    if (content.jar) content.jar->ClearColors();
    const std::size_t total = spots.size();
    std::size_t kindIndex = 0;
    const float shares[] = {0.36f, 0.34f, 0.30f};
    // Index at which the next kind begins. For 100 candies and three kinds the switches come at 36
    // and 36 + 34 = 70. Shares round down, and the last kind takes what is left: 10 candies split
    // into 3, 3 and 4.
    std::size_t nextSwitch = static_cast<std::size_t>(static_cast<float>(total) * shares[0]);
    float lastY = 0;
    for (std::size_t i = 0; i < total; ++i) {
        if (i >= nextSwitch && kindIndex + 1 < kinds.size()) {
            // The height goes to the jar as a fraction of its mesh, raised from the highest candy
            // centre so far towards that candy's top. With lastY 2, size 0.4 and height 4 it is
            // 2.18 / 4 = 0.545. Above the rim there is no glass to mark, so no line is added.
            if (content.jar && lastY < jarModel.meshHeight)
                content.jar->AddColor(kGuideLines, (lastY + size * 0.45f) / jarModel.meshHeight);
            ++kindIndex;
            nextSwitch += static_cast<std::size_t>(static_cast<float>(total) *
                                                   shares[std::min<std::size_t>(kindIndex, 2)]);
        }
        const int kind = kinds[kindIndex];
        // A running maximum, since the positions need not rise steadily.
        lastY = std::max(lastY, spots[i].y);
        if (auto* c = Spawn(Pick(set.candies, kind), candies->transform(), spots[i],
                            engine::Random::rotationUniform()))
            content.candies.push_back(c);
    }
    // Closes the top layer. The cap of 0.97 keeps the line on the glass when the candies end close
    // under the rim.
    if (content.jar && lastY > 0 && lastY < jarModel.meshHeight)
        content.jar->AddColor(kGuideLines, std::min((lastY + size * 0.5f) / jarModel.meshHeight, 0.97f));

    // The ring of dispensers: one per kind, then mixes of neighbours; the first faces the camera.
    auto* pivot = engine::GameObject::Create("JarsPivot");
    pivot->transform()->SetPosition({0, ringHeight, 0});
    const int count = std::max(o.dispensers, 0);
    for (int d = 0; d < count && lib->dispenser(); ++d) {
        // Spreads the ring over the front half circle, alternating sides: five dispensers have a
        // step of 45 and stand at 0, 45, -45, 90 and -90 degrees. The inner max avoids a division
        // by zero for a single dispenser.
        const float step = 180.0f / static_cast<float>(std::max(count - 1, 1));
        const float angle = (d % 2 ? 1.0f : -1.0f) * step * static_cast<float>((d + 1) / 2);
        const float a = angle * kPi / 180.0f;
        // All face the camera: the decorative stack is laid out in world axes.
        auto* disp = Spawn(lib->dispenser(), pivot->transform(),
                           {kRingRadius * std::sin(a), 0, kRingRadius * std::cos(a)});
        if (!disp) continue;
        // A still scene: the dispensers stand where a level's intro leaves them.
        if (auto* animator = disp->GetComponentInChildren<engine::Animator>(true))
            engine::DestroyImmediate(animator);
        // Builds the models only where the tube has no renderer yet, so a template that already
        // carries them is not given a second set.
        if (auto* tube = disp->transform()->Find("Root/Body/Tube");
            tube && !tube->gameObject()->GetComponent<engine::MeshRenderer>())
            DispenserModels::Build(*disp, geometry);
        std::vector<const engine::Template*> prefabs;
        std::vector<int> ids;
        engine::Color handle(0.0f);
        // With three kinds, dispensers 0 to 2 hold one kind each, number 3 mixes kinds 0 and 1,
        // and number 4 mixes 1 and 2. The modulo wraps the neighbour of the last kind to the
        // first.
        const std::size_t first = static_cast<std::size_t>(d) % kinds.size();
        const bool mixed = static_cast<std::size_t>(d) >= kinds.size();
        for (std::size_t k : {first, (first + 1) % kinds.size()}) {
            prefabs.push_back(Pick(set.candies, kinds[k]));
            // The id is the position in `kinds`, not the catalogue index.
            ids.push_back(static_cast<int>(k));
            handle += Pick(cat.candies, kinds[k]).meshColor;
            if (!mixed) break;
        }
        // The average of the candies' colours, so a mixed dispenser shows a blend of its two
        // kinds.
        handle /= static_cast<float>(prefabs.size());
        if (auto* spawner = disp->GetComponentInChildren<CandySpawner>()) {
            // Init hands over the candies that Spawn then draws on, so it has to come first.
            spawner->Init(prefabs, ids);
            spawner->Spawn(engine::Color(1.0f), false);
        }
        if (auto* jc = disp->GetComponent<JarController>()) jc->MatchColor(handle);
        DispenserModels::Tint(*disp, handle);
        content.dispensers.push_back(disp);
    }
    return content;
}

// Uses the default options and drops the returned Content; the scene argument is not needed
// because Build works on the active scene.
void BuildShowcaseScene(engine::Scene& /*scene*/) {
    ShowcaseScene::Build({});
}

}  // namespace game
