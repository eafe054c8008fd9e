#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class PhysicsMaterial;
class Template;
}  // namespace engine

namespace game {

/// On each dispenser jar: fills it with a static decorative stack of candies and emits single
/// falling candies, optionally from a pool made up front.
class CandySpawner : public engine::Component {
public:
    /// The candy kinds this spawner emits.
    std::vector<const engine::Template*> prefabs;
    /// The Candy.id given to a candy of the kind at the same position.
    std::vector<int> ids;
    /// Not used by any operation.
    int spawnCount = 500;
    /// Radius of the decorative stack.
    float spawnRadius = 1.0f;
    /// Radius of the random scatter around a single spawn point, world units.
    float spawnRadiusSingle = 0.85f;
    /// Spacing of candies along a ring and between rows of the stack.
    float candySize = 0.5f;
    int rows = 10;
    /// Random displacement of each stacked candy.
    float noise = 0.1f;
    /// Given to the collider of every emitted candy.
    std::shared_ptr<engine::PhysicsMaterial> candyPhysicsMaterial;
    /// Initial downward speed of an emitted candy, units per second.
    float startVelocity = 5.0f;
    /// Take emitted candies from the pool instead of making new ones.
    bool reuse = false;
    /// Objects made per kind for the pool.
    int poolSize = 1000;
    /// Pooled candies by kind position; inactive when free.
    std::map<int, std::vector<engine::Ref<engine::GameObject>>> pool;

    /// Keeps the kinds and their ids; with `reuse` builds the pool at once.
    void Init(std::vector<const engine::Template*> prefabs, std::vector<int> ids);
    /// Makes `poolSize` inactive candies per kind, scattered around the spawner.
    void CreatePool();
    /// Builds the static decorative stack; with `overrideColor` every stacked candy gets `color`.
    void Spawn(const engine::Color& color, bool overrideColor);
    /// Emits one falling candy near `position`; `onSpawned` sees it before it is activated.
    /// `instantite` is accepted and ignored. nullptr when the spawner has no kinds.
    engine::GameObject* SpawnSingle(const glm::vec3& position,
                                    const std::function<void(engine::GameObject*)>& onSpawned = nullptr,
                                    bool instantite = false);

    /// The object's component of type T, added when it has none.
    template <class T>
    static T* GetOrAdd(engine::GameObject* object) {
        if (T* t = object->GetComponent<T>()) return t;
        return object->AddComponent<T>();
    }

    int lastSpawnedPrefabIndex() const { return _lastSpawnedPrefabIndex; }
    /// Falling candies emitted so far: what a player watching the outlet has seen come out.
    int emitted() const { return _emitted; }

private:
    int _lastSpawnedPrefabIndex = 0;
    int _emitted = 0;
};

}  // namespace game
