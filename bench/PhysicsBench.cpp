// Physics step costs: the game's own components against a bare Bullet world with the same
// bodies and shapes, the frozen jar, and a realistic pour with freezing on.
//
// Each run simulates a fixed window of steps from the same start, so game and bare worlds
// compute the same motion and their times compare.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/content/PhysicsShapes.h"
#include "game/gameplay/BottleController.h"
#include "game/gameplay/CandySenzor.h"
#include "game/gameplay/CandySpawner.h"
#include "game/gameplay/ILevelContext.h"
#include "game/gameplay/JarController.h"
#include "tests/support/PhysicsTestScene.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kWindow = 100;       // measured steps of the pour benchmarks
constexpr int kFrozenWindow = 30;  // the 50 candies are still falling through these
constexpr float kCandySize = 0.28f;
constexpr float kStartSpeed = 5.0f;
constexpr float kColumnRadius = 1.0f;
constexpr float kColumnSpacing = 0.3f;
constexpr float kColumnBottom = 4.0f;

// The widest and tallest jar of the catalogue's range.
game::JarModel BigJar() {
    return test::PourScene::StraightJar("Big", 1.2f, 3.5f);
}
// No jar of the game holds a thousand candies (a level ends at its capacity, 190 to 255):
// this one does, so the pour measures a growing frozen pile, not an overflow.
game::JarModel PourJar() {
    return test::PourScene::StraightJar("Pour", 1.5f, 4.6f);
}

/// A headless engine stepping exactly one fixed step per frame, with a pour scene.
struct GameScene {
    explicit GameScene(const game::JarModel& jar = BigJar()) {
        engine::EngineOptions o;
        o.seed = 1;
        engine = std::make_unique<engine::Engine>(o);
        engine::Time::SetFixedDeltaTime(kStep);
        engine::Time::SetCaptureFramerate(50);
        game::ILevelContext::Set(&scene.context);
        scene.context.set.jars = {scene.JarTemplate(jar)};
        candy = scene.CandyTemplate(test::PourScene::Kind("Candy", kCandySize));
        bottle = scene.MakeBottle({0, 0, 0});
        auto* go = engine::GameObject::Create("Drop");
        drop = go->AddComponent<game::CandySpawner>();
        drop->spawnRadiusSingle = 0;
        drop->startVelocity = kStartSpeed;
        drop->candyPhysicsMaterial = game::PhysicsShapes::CandyMaterial();
        drop->Init({candy}, {0});
    }
    ~GameScene() { engine.reset(); }
    void Drop(const std::vector<glm::vec3>& at) {
        for (const auto& p : at) drop->SpawnSingle(p);
    }

    std::unique_ptr<engine::Engine> engine;
    test::PourScene scene;
    const engine::Template* candy = nullptr;
    game::BottleController* bottle = nullptr;
    game::CandySpawner* drop = nullptr;
};

btScalar Average(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar AverageBounce(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

/// The same bodies and shapes set up directly in Bullet: the jar's glass triangles, the
/// sensor and kill boxes as static triggers, candies as spheres with the same settings.
struct BareWorld {
    BareWorld() {
        prevFriction = gCalculateCombinedFrictionCallback;
        prevBounce = gCalculateCombinedRestitutionCallback;
        gCalculateCombinedFrictionCallback = &Average;
        gCalculateCombinedRestitutionCallback = &AverageBounce;
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);

        const game::JarModel jar = BigJar();
        mesh = game::PhysicsShapes::LatheMesh(game::PhysicsShapes::InnerProfile(jar));
        for (const auto& v : mesh->vertices) vertices.insert(vertices.end(), {v.x, v.y, v.z});
        indices.assign(mesh->indices.begin(), mesh->indices.end());
        arrays = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int),
            static_cast<int>(mesh->vertices.size()), vertices.data(), 3 * sizeof(btScalar));
        AddStatic(std::make_unique<btBvhTriangleMeshShape>(arrays.get(), true, true), btVector3(0, 0, 0),
                  false, 0.6f, 0);
        const game::LocalBox room = game::PhysicsShapes::JarInterior(jar);
        AddStatic(std::make_unique<btBoxShape>(btVector3(room.size.x, room.size.y, room.size.z) * 0.5f),
                  btVector3(room.center.x, room.center.y, room.center.z), true, 0.6f, 0);
        AddStatic(std::make_unique<btBoxShape>(btVector3(30, 0.5f, 30)), btVector3(0, -5.5f, 0), true, 0.6f,
                  0);
        sphere = std::make_unique<btSphereShape>(kCandySize * 0.5f);
    }
    ~BareWorld() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
        gCalculateCombinedFrictionCallback = prevFriction;
        gCalculateCombinedRestitutionCallback = prevBounce;
    }
    void AddStatic(std::unique_ptr<btCollisionShape> shape, const btVector3& at, bool trigger, float friction,
                   float bounce) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape.get());
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        o->forceActivationState(ISLAND_SLEEPING);
        o->setFriction(friction);
        o->setRestitution(bounce);
        world.addCollisionObject(o.get(), 1, -1);
        shapes.push_back(std::move(shape));
        objects.push_back(std::move(o));
    }
    void Drop(const std::vector<glm::vec3>& at) {
        const float r = kCandySize * 0.5f;
        btVector3 inertia;
        sphere->calculateLocalInertia(1, inertia);
        for (const auto& p : at) {
            motions.push_back(std::make_unique<btDefaultMotionState>(
                btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z))));
            btRigidBody::btRigidBodyConstructionInfo info(1, motions.back().get(), sphere.get(), inertia);
            auto body = std::make_unique<btRigidBody>(info);
            body->setDamping(0, 0.05f);
            body->setFriction(0.4f);
            body->setRestitution(0.1f);
            body->setCcdMotionThreshold(r * 0.5f);
            body->setCcdSweptSphereRadius(r * 0.8f);
            body->setLinearVelocity(btVector3(0, -kStartSpeed, 0));
            world.addRigidBody(body.get(), 1, -1);
            objects.push_back(std::move(body));
        }
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::shared_ptr<engine::CollisionMesh> mesh;
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btSphereShape> sphere;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btMotionState>> motions;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    CalculateCombinedCallback prevFriction = nullptr, prevBounce = nullptr;
};

std::vector<glm::vec3> PourColumn(int n) {
    return test::PourScene::Column(n, kColumnRadius, kColumnSpacing, kColumnBottom);
}

// One fixed step (a whole frame) while a column of candies falls into the jar. The sensor
// reports but does not freeze, and landed candies stay dynamic: the same motion as the bare world.
void GameStep(benchmark::State& state) {
    GameScene g;
    g.scene.context.dontFinishLevel = true;
    g.bottle->candySensor->destroyOnEnter = false;
    g.Drop(PourColumn(static_cast<int>(state.range(0))));
    for (auto _ : state) g.engine->Step();
    state.counters["bodies"] = static_cast<double>(state.range(0));
    state.counters["pairs"] = engine::PhysicsWorld::Current().GetStats().contactPairs;  // same motion as bare
}
BENCHMARK(GameStep)
    ->Name("Physics/GameStep")
    ->Arg(200)
    ->Arg(600)
    ->Arg(1200)
    ->Iterations(kWindow)
    ->Unit(benchmark::kMicrosecond);

void BareBulletStep(benchmark::State& state) {
    BareWorld w;
    w.Drop(PourColumn(static_cast<int>(state.range(0))));
    for (auto _ : state) w.world.stepSimulation(kStep, 0, kStep);
    state.counters["bodies"] = static_cast<double>(state.range(0));
    int touching = 0;
    for (int i = 0; i < w.dispatcher.getNumManifolds(); ++i)
        touching += w.dispatcher.getManifoldByIndexInternal(i)->getNumContacts() > 0 ? 1 : 0;
    state.counters["pairs"] = touching;
}
BENCHMARK(BareBulletStep)
    ->Name("Physics/BareBulletStep")
    ->Arg(200)
    ->Arg(600)
    ->Arg(1200)
    ->Iterations(kWindow)
    ->Unit(benchmark::kMicrosecond);

// 600 candies landed and frozen in the jar, 50 more falling onto them.
void FrozenJarStep(benchmark::State& state) {
    GameScene g;
    const int landed = static_cast<int>(state.range(0));
    g.Drop(test::PourScene::Column(landed, 1.0f, 0.29f, 0.25f));
    auto& world = engine::PhysicsWorld::Current();
    for (int i = 0; i < 1000; ++i) {
        g.engine->Step();
        const auto s = world.GetStats();
        if (i > 10 && s.dynamicBodies == 0 && s.kinematicBodies == 0) break;
    }
    g.Drop(test::PourScene::Column(50, 0.8f, kColumnSpacing, kColumnBottom + 0.5f));
    for (auto _ : state) g.engine->Step();
    const auto s = world.GetStats();
    state.counters["frozen"] = s.staticColliders;
    state.counters["moving"] = s.dynamicBodies + s.kinematicBodies - s.sleepingBodies;
}
BENCHMARK(FrozenJarStep)
    ->Name("Physics/FrozenJarStep")
    ->Arg(600)
    ->Iterations(kFrozenWindow)
    ->Unit(benchmark::kMicrosecond);

// A dispenser pouring as in play over the bottle, freezing on; measured once `poured`
// candies have come out, while it keeps pouring.
void PourStep(benchmark::State& state) {
    GameScene g(PourJar());
    const int poured = static_cast<int>(state.range(0));
    auto* dispenser = g.scene.MakeDispenser({0, PourJar().profile.back().height + 0.6f, 0}, {g.candy});
    dispenser->push(true);
    while (g.scene.CandiesMade() < poured) g.engine->Step();
    for (auto _ : state) g.engine->Step();
    const auto s = engine::PhysicsWorld::Current().GetStats();
    state.counters["frozen"] = s.staticColliders;
    state.counters["moving"] = s.dynamicBodies + s.kinematicBodies - s.sleepingBodies;
}
BENCHMARK(PourStep)
    ->Name("Physics/PourStep")
    ->Arg(500)
    ->Arg(1000)
    ->Iterations(kWindow)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
