#pragma once
#include <cassert>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class Transform;
class Scene;

/// A named node of a scene; owns its Transform, its components and its children.
class GameObject final : public Object {
public:
    ~GameObject() override;

    /// Makes an object in the active scene, or under `parent` (in the parent's scene).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    /// The first active object with this name in the loaded scenes, or nullptr.
    static GameObject* Find(const std::string& name);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    /// Render / physics layer, 0..31.
    int layer() const { return layer_; }
    void SetLayer(int layer);
    /// Sets the layer of this object and all of its descendants.
    void SetLayerRecursively(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates; runs the life cycle of the whole subtree.
    void SetActive(bool value);

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    /// True while a template or scene builder is still making this object: no life cycle yet.
    bool underConstruction() const;
    /// True for the inactive copies that templates keep for reading their fields.
    bool isPrototype() const;

    /// Adds a component; on an active object its Awake and OnEnable run at once.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// Depth first, this object included; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !isPrototype()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    /// This object, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Replaces the Transform with a subclass (interface objects use RectTransform).
    template <class T>
    T* ReplaceTransform() {
        auto t = std::make_unique<T>();
        T* raw = t.get();
        SwapTransform(std::move(t));
        return raw;
    }

private:
    friend class Transform;
    friend class Scene;
    friend class SceneRegistry;
    friend class Template;
    friend class Component;
    friend class FrameLoop;
    friend void DestroyImmediate(Object* object);

    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> c);
    void SwapTransform(std::unique_ptr<Transform> t);
    void RefreshActive();
    bool ComputeActive() const;
    void SetSceneRecursive(Scene* scene);
    void MoveToScene(Scene& scene);
    friend void DontDestroyOnLoad(GameObject* object);
    bool Live() const;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_ && !isPrototype()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
    }
    /// Takes this object out of its parent or scene, handing over its ownership.
    std::unique_ptr<GameObject> Detach();
    void AdoptChild(std::unique_ptr<GameObject> child, int index = -1);
    void TearDown();  // OnDisable / OnDestroy of the subtree, then marks it dead

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool lifeActive_ = false;  // active and out of any builder: the life cycle runs
    bool suspended_ = false;   // a builder is making this subtree
    bool destroying_ = false;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

/// Destroys an object or component at the end of the frame (after `delay` seconds if given).
void Destroy(Object* object, float delay = 0.0f);
/// Destroys at once; for builders, tools and tests.
void DestroyImmediate(Object* object);

}  // namespace engine
