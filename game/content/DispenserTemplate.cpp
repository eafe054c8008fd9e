/*
 * Assembles the physical side of a dispenser: named child objects first, with collider walls
 * lathed from the geometry's inner profiles, then the CandySpawner, then the JarController that
 * points at the handle, spawner and spawn point made before it. The grouping objects get no offset
 * of their own, so heights count from the outlet.
 */
#include "game/content/DispenserTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "game/content/PhysicsShapes.h"
#include "game/core/Tags.h"
#include "game/gameplay/CandySpawner.h"
#include "game/gameplay/JarController.h"

namespace game {

namespace {

engine::GameObject* Child(const char* name, engine::GameObject* parent) {
    return engine::GameObject::Create(name, parent->transform());
}

void AddWall(engine::GameObject* go, const std::vector<ProfilePoint>& profile) {
    auto* wall = go->AddComponent<engine::MeshCollider>();
    wall->SetSharedMesh(PhysicsShapes::LatheMesh(profile));
    wall->SetSharedMaterial(PhysicsShapes::DispenserMaterial());
}

}  // namespace

void DispenserTemplate::Build(engine::GameObject& root, const DispenserGeometry& g) {
    using G = DispenserGeometry;
    root.SetTag(Tags::Dispencer);
    auto* inner = Child(G::kRoot, &root);
    auto* body = Child(G::kBody, inner);
    AddWall(body, g.bodyProfile());
    // Tube and Funnel get no components here; they are the paths at which DispenserModels hangs
    // its renderers.
    Child(G::kTube, body);
    auto* funnel = Child(G::kFunnelGroup, inner);
    Child(G::kFunnel, funnel);
    AddWall(Child(G::kColBottom, funnel), g.tubeProfile());
    AddWall(Child(G::kColMiddle, funnel), g.funnelProfile());
    AddWall(Child(G::kColTop, funnel), g.collarProfile());

    auto* handle = Child(G::kHandle, inner);
    // With the default sizes this is (0, 1.75, 1.1): halfway up the collar and just in front of
    // it.
    handle->transform()->SetLocalPosition(g.handlePivot());
    auto* spawnPoint = Child(G::kSpawnPoint, inner);
    spawnPoint->transform()->SetLocalPosition(g.spawnPoint());

    auto* candies = Child(G::kCandies, body);
    // Half a spacing above the body's floor: 2.2 + 0.17 = 2.37 by default.
    candies->transform()->SetLocalPosition(g.stackBase());
    auto* spawner = candies->AddComponent<CandySpawner>();
    spawner->spawnRadius = g.stackRadius;
    spawner->candySize = g.stackSpacing;
    spawner->rows = g.stackRows;
    spawner->noise = 0.03f;
    spawner->spawnRadiusSingle = g.spawnScatter;
    spawner->candyPhysicsMaterial = PhysicsShapes::CandyMaterial();

    auto* jar = root.AddComponent<JarController>();
    jar->handleTransform = handle->transform();
    jar->candySpawner = spawner;
    jar->singleCandySpawnPoint = spawnPoint->transform();
    jar->startAngle = g.handleStartAngle;
    jar->endAngle = g.handleEndAngle;
}

}  // namespace game
