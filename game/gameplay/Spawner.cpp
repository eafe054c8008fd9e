/*
 * Builds copies under an inactive staging object, then moves them under the spawner and records
 * them in a list, so a copy's life cycle waits until a caller activates it.
 */
#include "game/gameplay/Spawner.h"

#include "engine/core/Transform.h"

namespace game {

void Spawner::OnEnable() {
    if (prefabObject) prefabObject->SetActive(false);
}

engine::GameObject* Spawner::Spawn(bool activate) {
    if (!spawned) spawned.emplace();
    engine::GameObject* go = MakeInactive();
    if (go && activate) go->SetActive(true);
    return go;
}

void Spawner::Clear() {
    if (!spawned) return;
    for (auto& ref : *spawned)
        if (ref) engine::Destroy(ref.get());
    spawned->clear();
}

void Spawner::Restart() {
    Clear();
    spawned.emplace();
}

engine::GameObject* Spawner::MakeInactive() {
    if (!prefab) return nullptr;
    if (!spawned) spawned.emplace();
    if (!_staging) {
        _staging = engine::GameObject::Create("_staging", transform());
        _staging->SetActive(false);
    }
    engine::GameObject* go = engine::Instantiate(*prefab, _staging->transform());
    // The copy is switched off before it leaves the inactive holder; otherwise moving it under an
    // active spawner would start its life cycle before set-up.
    go->SetActive(false);
    go->transform()->SetParent(transform(), false);
    spawned->emplace_back(go);
    return go;
}

}  // namespace game
