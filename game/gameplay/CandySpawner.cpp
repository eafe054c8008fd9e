/*
 * Fills a stack of rings with randomly chosen candies, or emits candies one at a time while
 * cycling through the kinds. Init has to supply the prefabs and ids first, and with reuse set it
 * also fills a pool of inactive candies for each kind. SpawnSingle takes from that pool and treats
 * an inactive object as free, so deactivating a pooled candy is enough to return it.
 */
#include "game/gameplay/CandySpawner.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/LayerMask.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/Candy.h"
#include "game/gameplay/MeshColor.h"

namespace game {

void CandySpawner::Init(std::vector<const engine::Template*> newPrefabs, std::vector<int> newIds) {
    prefabs = std::move(newPrefabs);
    ids = std::move(newIds);
    if (reuse) CreatePool();
}

// Lists are keyed by prefab index and a null prefab gets none; 3 kinds with a poolSize of 20 make
// 60 candies up front.
void CandySpawner::CreatePool() {
    pool.clear();
    const glm::vec3 origin = transform()->position();
    for (int k = 0; k < static_cast<int>(prefabs.size()); ++k) {
        if (!prefabs[k]) continue;
        for (int i = 0; i < poolSize; ++i) {
            const glm::vec3 p = origin + engine::Random::insideUnitSphere() * spawnRadiusSingle;
            engine::GameObject* go = engine::Instantiate(*prefabs[k], p, engine::Random::rotationUniform());
            go->SetActive(false);
            pool[k].emplace_back(go);
        }
    }
}

void CandySpawner::Spawn(const engine::Color& color, bool overrideColor) {
    if (rows <= 0 || prefabs.empty()) return;
    // World length of the spawner's x axis: its scale there, whatever way the dispenser faces
    // on the ring (the x component of a turned vector would shrink the stack to nothing).
    const float scaleX = glm::length(transform()->TransformVector(glm::vec3(1.0f, 0.0f, 0.0f)));
    const float W = scaleX * candySize;
    const float R = scaleX * spawnRadius;
    // Candies per ring, as circumference over candy width: radius 0.5 and size 0.1 give about
    // 31.4, so the loop places 32. A zero scale makes this 0/0, and the resulting NaN fails the E
    // > 0 test.
    const float E = 2.0f * glm::pi<float>() * R / W;
    // A zero or negative spacing, or one so small the ring would never end, places nothing.
    if (!(E > 0) || !std::isfinite(E)) return;
    const int layer = engine::LayerMask::NameToLayer("Camera1Only");
    for (int r = 0; r < rows; ++r) {
        for (int n = 0; n < E; ++n) {
            const engine::Template* kind =
                prefabs[engine::Random::Range(0, static_cast<int>(prefabs.size()))];
            if (!kind) continue;
            engine::GameObject* go = engine::Instantiate(*kind, transform());
            if (overrideColor)
                if (auto* mc = go->GetComponent<MeshColor>()) mc->color = color;
            float angle = engine::Mathf::Clamp01(n / E) * 2.0f * glm::pi<float>();
            // Even rows are turned by half a step, which staggers neighbouring rings like bricks.
            if (r % 2 == 0) angle += glm::pi<float>() / E;
            const glm::vec3 local = glm::vec3(std::cos(angle), candySize * r, std::sin(angle)) * R +
                                    engine::Random::insideUnitSphere() * noise;
            go->transform()->SetLocalPosition(local);
            if (layer >= 0) go->SetLayerRecursively(layer);
            go->SetActive(true);
        }
    }
}

engine::GameObject* CandySpawner::SpawnSingle(const glm::vec3& position,
                                              const std::function<void(engine::GameObject*)>& onSpawned,
                                              bool /*instantite*/) {
    if (prefabs.empty()) return nullptr;
    // The stored index is the next one to use: with three kinds, k = 2 stores 0. It moves on even
    // when a null prefab makes this call return nullptr.
    const int k = _lastSpawnedPrefabIndex;
    _lastSpawnedPrefabIndex = (k + 1) % static_cast<int>(prefabs.size());

    const glm::vec3 p = position + engine::Random::insideUnitSphere() * spawnRadiusSingle;
    const glm::quat q = engine::Random::rotationUniform();
    engine::GameObject* go = nullptr;
    if (reuse) {
        // A kind without a pool list (pool size 0) falls back to making a new candy.
        if (auto it = pool.find(k); it != pool.end()) {
            for (auto& ref : it->second) {
                if (ref && !ref->activeSelf()) {
                    go = ref.get();
                    break;
                }
            }
        }
        if (go) go->transform()->SetPositionAndRotation(p, q);
    }
    // Also reached when the kind's pooled candies are all active; the candy made here is not added
    // to the pool.
    if (!go) {
        if (!prefabs[k]) return nullptr;
        go = engine::Instantiate(*prefabs[k], p, q);
    }

    GetOrAdd<Candy>(go)->id = k < static_cast<int>(ids.size()) ? ids[k] : 0;
    if (auto* collider = go->GetComponent<engine::Collider>()) {
        collider->SetSharedMaterial(candyPhysicsMaterial);
        collider->SetEnabled(true);
    }
    // A reused candy may have been made kinematic by BottleController or lost its body to
    // CandySenzor, so both are restored before the velocity is set.
    auto* body = GetOrAdd<engine::Rigidbody>(go);
    body->SetIsKinematic(false);
    body->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousSpeculative);
    body->SetVelocity(glm::vec3(0, -1, 0) * startVelocity);
    // The callback runs before activation, so it can finish setting up a pooled candy while that
    // is still inactive.
    if (onSpawned) onSpawned(go);
    go->SetActive(true);
    ++_emitted;
    return go;
}

}  // namespace game
