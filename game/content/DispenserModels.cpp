/*
 * Puts visible meshes on a dispenser hierarchy that already exists. Build finds the named objects
 * under the root, asks the model library for each mesh under a key made of sizes, and attaches it
 * with the shared glass or plastic material. The shells carry a mask in vertex alpha, 1 for the
 * base colour and 0 for the secondary, and Colors supplies both colours to one renderer. Tint
 * later changes the secondary colour of the funnel and cap, so it has an effect only after Build.
 */
#include "game/content/DispenserModels.h"

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/ModelLibrary.h"
#include "game/gameplay/JarController.h"

namespace game {

namespace {

using engine::MeshBuilder;
constexpr float kPi = 3.14159265f;
// Sides of the round parts. A dispenser stands at most about a fifth of the screen wide: with 36
// sides its rims stay within half a pixel of round on a 1080-pixel-wide screen, and the whole
// ring redraws in a third fewer triangles than with 56.
constexpr int kAround = 36;
const engine::Color kWhite(0.97f, 0.97f, 0.99f, 1.0f);
const engine::Color kTrim(0.86f, 0.87f, 0.93f, 1.0f);

std::string Key(const char* part, const DispenserGeometry& g) {
    return std::string("Dispenser/") + part + "/" + std::to_string(g.bodyRadius) + "/" +
           std::to_string(g.bodyHeight) + "/" + std::to_string(g.funnelTopRadius) + "/" +
           std::to_string(g.tubeRadius);
}

engine::MeshRenderer* Attach(engine::Transform* at, std::shared_ptr<engine::Mesh> mesh,
                             std::shared_ptr<engine::Material> material) {
    // A path missing from the hierarchy arrives as null and gives null back, so callers test the
    // result before they use the renderer.
    if (!at) return nullptr;
    auto* r = at->gameObject()->AddComponent<engine::MeshRenderer>();
    r->SetMesh(std::move(mesh));
    r->SetSharedMaterial(std::move(material));
    return r;
}

// The material is shared, so the colours go in a property block of the single renderer. Tint
// passes a GetComponent result, which may be null.
void Colors(engine::MeshRenderer* r, const engine::Color& base, const engine::Color& secondary) {
    if (!r) return;
    engine::MaterialPropertyBlock b;
    b.SetColor("_BaseColor", base);
    b.SetColor("_SecondaryColor", secondary);
    r->SetPropertyBlock(b);
}

// The globe: an open glass cylinder, inner wall first so one draw shows the far side first.
std::shared_ptr<engine::Mesh> Globe(const DispenserGeometry& g) {
    const float r = g.bodyRadius, w = g.wall, y0 = g.bodyBottom(), y1 = g.top();
    // The inner profile runs from top to bottom and the outer from bottom to top, which turns
    // their surfaces opposite ways: towards the axis and away from it.
    auto inner = MeshBuilder::Lathe({{r, y1}, {r, y0}}, kAround);
    auto outer = MeshBuilder::Lathe({{r, y0}, {r + w, y0}, {r + w, y1}}, kAround, 40.0f);
    return MeshBuilder::Combine(
        {{inner.get(), glm::mat4(1), glm::vec4(1), 0}, {outer.get(), glm::mat4(1), glm::vec4(1), 0}});
}

// A domed cap closing the globe, with a knob; the rim band takes the secondary colour.
std::shared_ptr<engine::Mesh> Cap(const DispenserGeometry& g) {
    const float r = g.bodyRadius + g.wall + 0.06f, y = g.top() - 0.08f;
    std::vector<glm::vec2> p = {{0, y}, {r, y}, {r, y + 0.18f}};
    for (int i = 1; i <= 10; ++i) {
        const float a = kPi * 0.5f * static_cast<float>(i) / 10.0f;
        p.push_back({r * 0.96f * std::cos(a), y + 0.18f + 0.34f * std::sin(a)});
    }
    // The cosine of a rounded quarter turn is not exactly zero, so the last point is set on the
    // axis to close the dome.
    p.back().x = 0;
    auto dome = MeshBuilder::Lathe(p, kAround, 40.0f);
    // Marks the rim and underside: the rim ends at y + 0.18 and the first dome ring lies near y +
    // 0.23, so the limit of 0.19 falls between them.
    for (auto& v : dome->EditVertices())
        v.color.a = v.position.y < y + 0.19f && v.normal.y < 0.5f ? 0.0f : 1.0f;
    auto knob = MeshBuilder::Sphere(0.16f, 14, 8);
    return MeshBuilder::Combine(
        {{dome.get(), glm::mat4(1), glm::vec4(1), 0},
         {knob.get(), glm::translate(glm::mat4(1), {0, y + 0.55f, 0}), glm::vec4(1, 1, 1, 0), 0}});
}

// Collar, cone and nozzle in one white shell; the collar band takes the secondary colour.
std::shared_ptr<engine::Mesh> Funnel(const DispenserGeometry& g) {
    const float w = g.wall + 0.05f;
    const float nozzle = g.tubeRadius + w, collar = std::max(g.funnelTopRadius, g.bodyRadius) + w + 0.04f;
    // The profile starts inside the tube, rounds the outlet, climbs the cone and collar, and ends
    // 0.02 inside the globe's inner wall, so the shell covers the lower edge of the glass.
    std::vector<glm::vec2> p = {{g.tubeRadius, g.tubeHeight * 0.8f},
                                {g.tubeRadius, 0.0f},
                                {nozzle, 0.0f},
                                {nozzle, g.funnelBottom()},
                                {collar, g.collarBottom()},
                                {collar, g.bodyBottom() + 0.06f},
                                {collar - 0.06f, g.bodyBottom() + 0.12f},
                                {g.bodyRadius - 0.02f, g.bodyBottom() + 0.12f}};
    auto shell = MeshBuilder::Lathe(p, kAround, 30.0f);
    const float band = g.collarBottom() + 0.02f;
    for (auto& v : shell->EditVertices()) v.color.a = v.position.y > band ? 0.0f : 1.0f;
    auto ring = MeshBuilder::Torus(nozzle, 0.05f, kAround, 8);
    return MeshBuilder::Combine(
        {{shell.get(), glm::mat4(1), glm::vec4(1), 0}, {ring.get(), glm::mat4(1), glm::vec4(1, 1, 1, 0), 0}});
}

// The lever in the handle's space: it leans up and out (+z) at rest, and a turn about +x
// presses it down.
std::shared_ptr<engine::Mesh> Lever(const DispenserGeometry& g) {
    const float L = g.handleLength;
    const float lean = 0.55f;  // radians above the horizontal
    // Unit vector along the lever. 0.55 radians is about 31.5 degrees, so a turn of 35 degrees,
    // the default handleEndAngle, takes it about 3.5 degrees below the horizontal.
    const glm::vec3 dir(0, std::sin(lean), std::cos(lean));
    auto hub = MeshBuilder::RoundedCylinder(0.17f, 0.16f, 0.05f, 32, 3);
    auto arm = MeshBuilder::Capsule(0.065f, L * 0.85f, 16, 4);
    auto knob = MeshBuilder::Sphere(0.17f, 16, 10);
    const glm::mat4 hubM = glm::rotate(glm::mat4(1), kPi * 0.5f, glm::vec3(1, 0, 0));
    // Turning the y axis by a quarter turn less the lean lays the capsule along dir. Centred at
    // 0.45 L and 0.85 L long, it ends at 0.875 L, inside the knob centred at 0.9 L.
    const glm::mat4 armM = glm::translate(glm::mat4(1), dir * (L * 0.45f)) *
                           glm::rotate(glm::mat4(1), kPi * 0.5f - lean, glm::vec3(1, 0, 0));
    const glm::mat4 knobM = glm::translate(glm::mat4(1), dir * (L * 0.9f));
    return MeshBuilder::Combine({{hub.get(), hubM, glm::vec4(1, 1, 1, 0), 0},
                                 {arm.get(), armM, glm::vec4(1), 0},
                                 {knob.get(), knobM, glm::vec4(1), 0}});
}

}  // namespace

// Needs the named hierarchy in place. Call it once per root, since each call adds renderers and
// another cap.
void DispenserModels::Build(engine::GameObject& root, const DispenserGeometry& g) {
    using G = DispenserGeometry;
    auto& lib = ModelLibrary::Get();
    engine::Transform* inner = root.transform()->Find(G::kRoot);
    if (!inner) return;
    const std::string body = std::string(G::kBody) + "/" + G::kTube;
    const std::string funnel = std::string(G::kFunnelGroup) + "/" + G::kFunnel;

    if (auto* glass =
            Attach(inner->Find(body), lib.Mesh(Key("Globe", g), [&] { return Globe(g); }), lib.Glass())) {
        glass->castShadows = false;
        // Tint looks the cap up by this name under the tube, so the two must change together.
        auto* capObject = engine::GameObject::Create("Cap", glass->transform());
        auto* cap =
            Attach(capObject->transform(), lib.Mesh(Key("Cap", g), [&] { return Cap(g); }), lib.Plastic());
        Colors(cap, kWhite, kTrim);
        cap->castShadows = false;
    }
    if (auto* f = Attach(inner->Find(funnel), lib.Mesh(Key("Funnel", g), [&] { return Funnel(g); }),
                         lib.Plastic())) {
        Colors(f, kWhite, kTrim);
        f->castShadows = false;
    }
    auto* lever =
        Attach(inner->Find(G::kHandle), lib.Mesh(Key("Lever", g), [&] { return Lever(g); }), lib.Plastic());
    if (lever) {
        lever->castShadows = false;
        if (auto* jar = root.GetComponent<JarController>()) jar->handleRenderer = lever;
    }
}

void DispenserModels::Tint(engine::GameObject& root, const engine::Color& color) {
    using G = DispenserGeometry;
    // Moves the colour 45 percent of the way to white: pure red (1, 0, 0) becomes (1, 0.45, 0.45).
    // Alpha is mixed too, so it is then set to opaque.
    engine::Color band = glm::mix(color, engine::Color(1.0f), 0.45f);
    band.a = 1.0f;
    const std::string funnel = std::string(G::kRoot) + "/" + G::kFunnelGroup + "/" + G::kFunnel;
    const std::string cap = std::string(G::kRoot) + "/" + G::kBody + "/" + G::kTube + "/Cap";
    for (const std::string& path : {funnel, cap})
        if (auto* t = root.transform()->Find(path))
            Colors(t->gameObject()->GetComponent<engine::MeshRenderer>(), kWhite, band);
}

}  // namespace game
