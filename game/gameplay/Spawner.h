#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace game {

/// Makes a list of copies of a template under its own object (interface lists). A copy is
/// handed to the callbacks before it is activated, so its life cycle starts after set-up.
class Spawner : public engine::Component {
public:
    /// What each copy is built from.
    const engine::Template* prefab = nullptr;
    /// An optional sample copy placed in the scene for layout; hidden when enabled.
    engine::Ref<engine::GameObject> prefabObject;
    /// The copies made, in order; absent until the first Spawn or Init.
    std::optional<std::vector<engine::Ref<engine::GameObject>>> spawned;

    void OnEnable() override;

    /// Makes one copy under this object, active or not as asked.
    engine::GameObject* Spawn(bool activate);
    /// Replaces the list with `count` copies, each given to `onSpawn` with its index first.
    template <class T>
    void Init(int count, const std::function<void(T*, int)>& onSpawn) {
        Restart();
        for (int i = 0; i < count; ++i)
            Deliver<T>([&](T* t) {
                if (onSpawn) onSpawn(t, i);
            });
    }
    /// Replaces the list with one copy per item, given to `onSpawn` with its item and index.
    template <class T, class Item>
    void Init(const std::vector<Item>& items, const std::function<void(T*, const Item&, int)>& onSpawn) {
        Restart();
        for (int i = 0; i < static_cast<int>(items.size()); ++i)
            Deliver<T>([&](T* t) {
                if (onSpawn) onSpawn(t, items[i], i);
            });
    }
    /// Replaces the list with one copy per item, given to `onSpawn` with its item.
    template <class T, class Item>
    void Init(const std::vector<Item>& items, const std::function<void(T*, const Item&)>& onSpawn) {
        Restart();
        for (const Item& item : items)
            Deliver<T>([&](T* t) {
                if (onSpawn) onSpawn(t, item);
            });
    }
    /// Appends one copy, given to `onSpawn` before it is activated.
    template <class T>
    T* Spawn(const std::function<void(T*)>& onSpawn) {
        return Deliver<T>([&](T* t) {
            if (onSpawn) onSpawn(t);
        });
    }
    /// Calls `onItem` with each copy's component and index, in list order.
    template <class T>
    void ForEach(const std::function<void(T*, int)>& onItem) const {
        if (!spawned) return;
        for (int i = 0; i < static_cast<int>(spawned->size()); ++i)
            if (auto* go = (*spawned)[i].get()) onItem(go->GetComponent<T>(), i);
    }
    /// The component of the index-th copy; nullptr outside the list.
    template <class T>
    T* Get(int index) const {
        if (!spawned || index < 0 || index >= static_cast<int>(spawned->size())) return nullptr;
        auto* go = (*spawned)[index].get();
        return go ? go->GetComponent<T>() : nullptr;
    }
    /// Number of copies made.
    int Count() const { return spawned ? static_cast<int>(spawned->size()) : 0; }
    /// Destroys every copy and empties the list; nothing when there is no list yet.
    void Clear();

private:
    void Restart();
    /// A new inactive copy appended to the list, or nullptr without a template.
    engine::GameObject* MakeInactive();
    template <class T, class F>
    T* Deliver(F&& call) {
        engine::GameObject* go = MakeInactive();
        if (!go) return nullptr;
        T* t = go->GetComponent<T>();
        call(t);
        go->SetActive(true);
        return t;
    }
    engine::Ref<engine::GameObject> _staging;  // inactive holder: copies are built without a life cycle
};

}  // namespace game
