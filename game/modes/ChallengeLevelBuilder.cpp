/*
 * Builds a challenge board from an authored puzzle record, as a tree of objects under one template
 * root. Make wraps the work in a builder function that fills the level's entities and bounds, then
 * adds the board, followed by walls, pins, spawners and jars under their own group objects. The
 * pin, spawner and jar helpers also append their component to the level's lists in puzzle order,
 * so a position in a list matches the position in the record. The puzzle lies in the root's x-y
 * plane, with the glass and the jar markers on the -z side.
 */
#include "game/modes/ChallengeLevelBuilder.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/ModelLibrary.h"
#include "game/gameplay/CandySenzor.h"
#include "game/gameplay/CandySpawner.h"
#include "game/levels/LevelSet.h"
#include "game/modes/ChalengeSpawner.h"
#include "game/modes/ChallengeJar.h"
#include "game/modes/ChallengeLevel.h"
#include "game/modes/ChallengeMarker.h"
#include "game/modes/ChallengePin.h"

namespace game {

namespace {

using engine::MeshBuilder;
// Walls and pin bars are exactly this deep, so they close the whole gap between the glass and the
// back.
constexpr float kD = ChallengeLevelBuilder::kDepth;
constexpr float kGlass = 0.1f;
constexpr float kBarThickness = 0.2f;
// Bounds also reserves this much past a pin's +x end, to keep the handle in view.
constexpr float kHandleSize = 0.8f;
// Room the tallest jar model takes above its base, for the bounds.
constexpr float kJarHeight = 3.6f;
// Half the width Bounds keeps for a jar, and the distance that brings the marker out in front of
// it.
constexpr float kJarRadius = 1.2f;

// Arguments for Paint: the two edge colours go into _SecondaryColor, while the board and the bar
// pass one colour for both.
const engine::Color kWallColor{1.0f, 0.97f, 0.99f, 1};
const engine::Color kWallEdge{0.93f, 0.80f, 0.90f, 1};
const engine::Color kBoardColor{1.0f, 0.97f, 1.0f, 1};
const engine::Color kBarColor{0.82f, 0.84f, 0.90f, 1};
const engine::Color kHandleColor{1.0f, 0.42f, 0.66f, 1};
const engine::Color kHandleEdge{0.80f, 0.22f, 0.48f, 1};

// The colours go into a property block on the renderer, so parts of different colours can use the
// same shared material.
engine::MeshRenderer* Paint(engine::GameObject* go, std::shared_ptr<engine::Mesh> mesh,
                            std::shared_ptr<engine::Material> material, const engine::Color& base,
                            const engine::Color& secondary) {
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetMesh(std::move(mesh));
    r->SetSharedMaterial(std::move(material));
    engine::MaterialPropertyBlock b;
    b.SetColor("_BaseColor", base);
    b.SetColor("_SecondaryColor", secondary);
    r->SetPropertyBlock(b);
    return r;
}

// std::to_string writes six decimals, so 5.4 becomes "5.400000" and sizes that agree to that
// precision get the same key.
std::string Key(const char* what, glm::vec3 size) {
    return std::string("Challenge/") + what + "/" + std::to_string(size.x) + "/" + std::to_string(size.y) +
           "/" + std::to_string(size.z);
}

// The key leaves out the radius, so one `what` and size must go with one radius. Walls derive it
// from their thickness, which is size.y, and the board uses a constant.
std::shared_ptr<engine::Mesh> RoundedBoxMesh(const char* what, glm::vec3 size, float radius) {
    return ModelLibrary::Get().Mesh(Key(what, size),
                                    [=] { return MeshBuilder::RoundedBox(size, radius, 4); });
}

// Places a box at the middle of the segment and turns it along the segment. From (0, 0) to (3, 4)
// the middle is (1.5, 2) and the angle about 53 degrees.
void AddWall(engine::Transform* parent, int index, const ChallengePuzzle::Wall& w) {
    auto* go = engine::GameObject::Create("Wall" + std::to_string(index), parent);
    const glm::vec2 mid = (w.from + w.to) * 0.5f;
    const glm::vec2 d = w.to - w.from;
    go->transform()->SetLocalPosition({mid.x, mid.y, 0});
    go->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, glm::degrees(std::atan2(d.y, d.x))));
    // One extra thickness overall pushes each end half a thickness past its point, so walls that
    // share an end point overlap there. A segment of length 5 and thickness 0.4 gives a box 5.4
    // long.
    const glm::vec3 size(glm::length(d) + w.thickness, w.thickness, kD);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    // The radius stays under half the thickness, as two rounded edges must fit in it: thickness
    // 0.1 gives 0.045, and 0.4 gives the cap of 0.1.
    Paint(go, RoundedBoxMesh("Wall", size, std::min(0.1f, w.thickness * 0.45f)), ModelLibrary::Get().Satin(),
          kWallColor, kWallEdge);
}

// The mount holds the position and angle, and the slider below it is what ChallengePin moves.
// Sliding changes only the slider's local x, so the pin travels along its own tilted axis, and bar
// and handle follow as the slider's children.
void AddPin(engine::Transform* parent, int index, const ChallengePuzzle::Pin& p,
            std::vector<engine::Ref<ChallengePin>>& out) {
    auto* mount = engine::GameObject::Create("Pin" + std::to_string(index), parent);
    mount->transform()->SetLocalPosition({p.position.x, p.position.y, 0});
    mount->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, p.angle));
    auto* slider = engine::GameObject::Create("Slider", mount->transform());
    auto* pin = slider->AddComponent<ChallengePin>();
    pin->slider = slider->transform();
    pin->minSlide = p.minSlide;
    pin->maxSlide = p.maxSlide;
    pin->speed = p.speed;
    out.emplace_back(pin);

    auto* bar = engine::GameObject::Create("Bar", slider->transform());
    bar->AddComponent<engine::BoxCollider>()->SetSize({p.length, kBarThickness, kD});
    // A rod along x: the cylinder builder stands along y.
    auto* rod = engine::GameObject::Create("Rod", bar->transform());
    rod->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, 90));
    Paint(rod,
          ModelLibrary::Get().Mesh(
              "Challenge/Rod/" + std::to_string(p.length),
              [&] { return MeshBuilder::RoundedCylinder(kBarThickness * 0.6f, p.length, 0.05f, 24, 3); }),
          ModelLibrary::Get().Plastic(), kBarColor, kBarColor);

    // The handle the player grabs, past the bar's +x end; it touches nothing but rays.
    auto* handle = engine::GameObject::Create("Handle", slider->transform());
    // The handle's centre lies half a handle past the bar's end: for a length of 4 that is 2 + 0.4
    // = 2.4.
    handle->transform()->SetLocalPosition({p.length * 0.5f + kHandleSize * 0.5f, 0, 0});
    // Wider than the knob, for an easier grab. At 1.8 deep it reaches z -0.9, beyond the glass's
    // outer face at -0.7, so a ray from the front meets the handle first.
    handle->AddComponent<engine::BoxCollider>()->SetSize({kHandleSize * 1.3f, kHandleSize * 1.3f, kD + 0.6f});
    handle->SetLayer(engine::LayerMask::NameToLayer(ChallengeLevelBuilder::kPinLayer));
    auto* knob = engine::GameObject::Create("Knob", handle->transform());
    // Turns the cylinder's axis from y to z, so its round face looks at the player.
    knob->transform()->SetLocalRotation(engine::Quaternion::Euler(90, 0, 0));
    Paint(knob,
          ModelLibrary::Get().Mesh(
              "Challenge/Knob",
              [] { return MeshBuilder::RoundedCylinder(kHandleSize * 0.5f, 0.5f, 0.12f, 40, 4); }),
          ModelLibrary::Get().Plastic(), kHandleColor, kHandleEdge);
}

// Puts the candy source and the challenge logic on one object and links them through candySpawner.
// The entity index is copied unchanged, which works because Make keeps the entities in puzzle
// order.
void AddSpawner(engine::Transform* parent, int index, const ChallengePuzzle::Spawner& s,
                std::vector<engine::Ref<ChalengeSpawner>>& out) {
    auto* go = engine::GameObject::Create("Spawner" + std::to_string(index), parent);
    go->transform()->SetLocalPosition({s.position.x, s.position.y, 0});
    auto* candies = go->AddComponent<CandySpawner>();
    candies->startVelocity = 0.0f;  // they pile up where they are made
    auto* spawner = go->AddComponent<ChalengeSpawner>();
    spawner->entityIndex = s.entity;
    spawner->ratio = s.ratio;
    spawner->width = s.width;
    spawner->candySpawner = candies;
    out.emplace_back(spawner);
}

// Builds the sensor and the marker as children first, then adds the ChallengeJar that refers to
// both.
void AddJar(engine::Transform* parent, int index, const ChallengePuzzle::Jar& j,
            std::vector<engine::Ref<ChallengeJar>>& out) {
    auto* go = engine::GameObject::Create("Jar" + std::to_string(index), parent);
    go->transform()->SetLocalPosition({j.position.x, j.position.y, 0});
    auto* sensorObject = engine::GameObject::Create("Sensor", go->transform());
    auto* box = sensorObject->AddComponent<engine::BoxCollider>();
    box->SetCenter({0, 1.5f, 0});  // refitted to the jar model at level start
    box->SetSize({1.6f, 2.8f, 1.6f});
    // As a trigger the box reports candies but does not stop them from falling into the jar.
    box->SetIsTrigger(true);
    auto* senzor = sensorObject->AddComponent<CandySenzor>();

    // The badge in front of the jar's belly: a white disc with the wanted colour inside.
    auto* markerObject = engine::GameObject::Create("Marker", go->transform());
    markerObject->transform()->SetLocalPosition({0, 1.1f, -kJarRadius - 0.15f});
    // Points the marker's own y axis at -z, so the disc faces the player and a positive local y
    // means nearer to them.
    markerObject->transform()->SetLocalRotation(engine::Quaternion::Euler(-90, 0, 0));
    auto* marker = markerObject->AddComponent<ChallengeMarker>();
    auto& lib = ModelLibrary::Get();
    marker->back = Paint(markerObject,
                         lib.Mesh("Challenge/MarkerBack",
                                  [] { return MeshBuilder::RoundedCylinder(0.42f, 0.08f, 0.03f, 40, 3); }),
                         lib.Plastic(), engine::Color(1), engine::Color(1));
    auto* circle = engine::GameObject::Create("Circle", markerObject->transform());
    // Lifts the circle 0.05 towards the player, otherwise the white disc would cover it.
    circle->transform()->SetLocalPosition({0, 0.05f, 0});
    marker->circle = Paint(circle,
                           lib.Mesh("Challenge/MarkerCircle",
                                    [] { return MeshBuilder::RoundedCylinder(0.32f, 0.06f, 0.025f, 40, 3); }),
                           lib.Plastic(), engine::Color(1), engine::Color(1));
    markerObject->SetActive(false);  // markers start hidden

    auto* jar = go->AddComponent<ChallengeJar>();
    jar->senzor = senzor;
    jar->marker = marker;
    // AddJar appends one jar per call and Make calls it in order, so this index is also the jar's
    // position in `out`.
    jar->jarIndex = index;
    jar->jarModelIndex = j.model;
    out.emplace_back(jar);
}

// `b` holds min x, min y, max x and max y. The default level bounds of -4, 0, 4, 14 would give the
// centre (0, 7) and the size 8 by 14.
void AddBoard(engine::Transform* parent, const glm::vec4& b) {
    const glm::vec2 centre((b.x + b.z) * 0.5f, (b.y + b.w) * 0.5f);
    const glm::vec2 size(b.z - b.x, b.w - b.y);
    // The glass in front keeps the candies on the board; nothing draws it.
    auto* glass = engine::GameObject::Create("Glass", parent);
    // Half of each thickness is added so that the inner faces, not the centres, lie kD apart: the
    // glass is centred at z -0.65 with its inner face at -0.6, and the back mirrors it.
    glass->transform()->SetLocalPosition({centre.x, centre.y, -kD * 0.5f - kGlass * 0.5f});
    // The colliders reach 2 units past the bounds on every side, while the visible panel reaches
    // only 0.4.
    glass->AddComponent<engine::BoxCollider>()->SetSize({size.x + 4, size.y + 4, kGlass});
    auto* back = engine::GameObject::Create("Back", parent);
    back->transform()->SetLocalPosition({centre.x, centre.y, kD * 0.5f + kGlass * 0.5f});
    back->AddComponent<engine::BoxCollider>()->SetSize({size.x + 4, size.y + 4, kGlass});
    const glm::vec3 panel(size.x + 0.8f, size.y + 0.8f, kGlass);
    Paint(back, RoundedBoxMesh("Board", panel, 0.3f), ModelLibrary::Get().Satin(), kBoardColor, kBoardColor);
}

}  // namespace

// Grows a box around points taken from each part. Pins count at their authored position, without
// their slide, and walls by their end points, without their thickness.
glm::vec4 ChallengeLevelBuilder::Bounds(const ChallengePuzzle& p) {
    // Starts inverted so that the first point replaces both corners. A puzzle with no parts would
    // return it inverted, so at least one part is needed.
    glm::vec2 lo(1e9f), hi(-1e9f);
    auto add = [&](glm::vec2 v) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    };
    for (const auto& w : p.walls) {
        add(w.from);
        add(w.to);
    }
    for (const auto& pin : p.pins) {
        // The angle is in degrees, as in AddPin. A pin of length 4 at (0, 5) with angle 0 spans x
        // from -2 to 2.8, the last 0.8 being its handle.
        const float a = glm::radians(pin.angle);
        const glm::vec2 dir(std::cos(a), std::sin(a));
        add(pin.position - dir * (pin.length * 0.5f));
        add(pin.position + dir * (pin.length * 0.5f + kHandleSize));
    }
    // Leaves one unit above the spawner for the candies piled up there.
    for (const auto& s : p.spawners) add(s.position + glm::vec2(0, 1));
    // A jar's position is the middle of its base, so a jar at (0, 0) covers x from -1.2 to 1.2 and
    // y from 0 to 3.6.
    for (const auto& j : p.jars) {
        add(j.position + glm::vec2(-kJarRadius, 0));
        add(j.position + glm::vec2(kJarRadius, kJarHeight));
    }
    return {lo.x, lo.y, hi.x, hi.y};
}

std::unique_ptr<engine::Template> ChallengeLevelBuilder::Make(const ChallengePuzzle& puzzle,
                                                              const LevelSet& set) {
    // The puzzle is captured by value, so the template still works after the caller's record is
    // gone; ChallengeLibrary relies on this when it replaces its puzzles. The set is captured by
    // reference.
    return std::make_unique<engine::Template>(
        "ChallengeLevel-" + puzzle.title, [puzzle, &set](engine::GameObject& root) {
            auto* level = root.AddComponent<ChallengeLevel>();
            level->title = puzzle.title;
            level->bounds = Bounds(puzzle);
            for (const auto& e : puzzle.entities) {
                Level::LevelEntity entity;
                // A kind past the end of the set gives a null candy, but the entity is still added
                // so that later ones keep their positions. With 10 candies, kind 9 is the last one
                // found and kind 10 gives null.
                entity.candy = e.candy < static_cast<int>(set.candies.size())
                                   ? set.candies[static_cast<std::size_t>(e.candy)]
                                   : nullptr;
                entity.count = e.count;
                entity.extraInt = e.jar;
                level->entities.push_back(entity);
            }
            AddBoard(root.transform(), Bounds(puzzle));
            auto* walls = engine::GameObject::Create("Walls", root.transform());
            for (std::size_t i = 0; i < puzzle.walls.size(); ++i)
                AddWall(walls->transform(), static_cast<int>(i), puzzle.walls[i]);
            auto* pins = engine::GameObject::Create("Pins", root.transform());
            for (std::size_t i = 0; i < puzzle.pins.size(); ++i)
                AddPin(pins->transform(), static_cast<int>(i), puzzle.pins[i], level->pins);
            auto* spawners = engine::GameObject::Create("Spawners", root.transform());
            for (std::size_t i = 0; i < puzzle.spawners.size(); ++i)
                AddSpawner(spawners->transform(), static_cast<int>(i), puzzle.spawners[i], level->spawners);
            auto* jars = engine::GameObject::Create("Jars", root.transform());
            for (std::size_t i = 0; i < puzzle.jars.size(); ++i)
                AddJar(jars->transform(), static_cast<int>(i), puzzle.jars[i], level->jars);
        });
}

}  // namespace game
