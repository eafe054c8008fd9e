/*
 * Builds the object tree, runs the life cycle over it and takes it apart. A parent owns its
 * children and a scene owns its roots, so moving an object means Detach, then handing the pointer
 * to the new owner, then RefreshActive. RefreshActive compares the wanted state with lifeActive_
 * and runs component callbacks only on a change. Those callbacks may add, toggle, move or destroy
 * objects, which is why the walks use indices, copies and Refs.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRegistry.h"
#include "engine/core/Transform.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    transform_ = t.get();
    // The Transform takes slot 0, and SwapTransform relies on that.
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    MarkDead();
    // Children go before this object's own components, which are then popped from the back so that
    // the Transform goes last.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
    GameObject* raw = go.get();
    if (parent) {
        parent->gameObject()->AdoptChild(std::move(go));
    } else {
        Scene& scene = Engine::Current().Get<SceneRegistry>().Active();
        raw->SetSceneRecursive(&scene);
        scene.roots_.push_back(std::move(go));
        // Runs once the scene owns the object, because ComputeActive gives false without a scene.
        raw->RefreshActive();
    }
    return raw;
}

GameObject* GameObject::Find(const std::string& name) {
    for (Scene* s : Engine::Current().Get<SceneRegistry>().Loaded()) {
        std::vector<GameObject*> stack;
        for (auto& r : s->roots()) stack.push_back(r.get());
        // An inactive object hides its whole subtree. The stack takes the last root or child
        // first, so if two roots of a scene share the name, the later one is returned.
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            if (!g->activeInHierarchy()) continue;
            if (g->name() == name) return g;
            for (auto& c : g->children()) stack.push_back(c.get());
        }
    }
    return nullptr;
}

void GameObject::SetLayer(int layer) {
    assert(layer >= 0 && layer < 32 && "Layers are 0..31");
    layer_ = layer;
}

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (auto& c : children_) c->SetLayerRecursively(layer);
}

bool GameObject::underConstruction() const {
    if (scene_ && scene_->building()) return true;
    // One suspended ancestor is enough to hold back the life cycle of everything below it.
    for (const GameObject* g = this; g; g = g->parent_)
        if (g->suspended_) return true;
    return false;
}

bool GameObject::isPrototype() const {
    return scene_ && scene_->kind() == Scene::Kind::Prototypes;
}

bool GameObject::Live() const {
    return scene_ && !isPrototype() && !underConstruction() && !destroying_;
}

// Differs from Live: an object under construction can be active in the hierarchy while its
// callbacks are still held back.
bool GameObject::ComputeActive() const {
    return activeSelf_ && scene_ && !isPrototype() && (!parent_ || parent_->activeInHierarchy_);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    // Under an inactive parent this only records the wish: ComputeActive stays false and no
    // callback runs until the parent is activated.
    RefreshActive();
}

void GameObject::RefreshActive() {
    activeInHierarchy_ = ComputeActive();
    const bool life = activeInHierarchy_ && Live();
    if (life != lifeActive_) {
        lifeActive_ = life;
        // If a callback toggles this object, the nested RefreshActive has already handled the
        // subtree with the newer state, so the outer pass must stop.
        Ref<GameObject> self(this);
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->isBehaviour()) c->RunActivation(life);
            if (!self || lifeActive_ != life) return;  // a callback destroyed or toggled us
        }
    }
    // Children come after this object's own components. Callbacks may destroy or move them, so
    // each is held by Ref and its parent checked again.
    std::vector<Ref<GameObject>> kids;
    kids.reserve(children_.size());
    for (auto& c : children_) kids.emplace_back(c.get());
    for (auto& k : kids)
        if (k && k->parent_ == this) k->RefreshActive();
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    if (raw->isBehaviour()) Engine::Current().loop().Register(raw);
    components_.push_back(std::move(c));
    // Last, so that Awake already finds the component through GetComponent. On an object that is
    // not live, a later RefreshActive does this.
    if (lifeActive_ && raw->isBehaviour()) raw->RunActivation(true);
}

void GameObject::SwapTransform(std::unique_ptr<Transform> t) {
    Transform* old = transform_;
    t->gameObject_ = this;
    t->localPosition_ = old->localPosition_;
    t->localRotation_ = old->localRotation_;
    t->localScale_ = old->localScale_;
    transform_ = t.get();
    // Destroys the old Transform, so its values are copied before this and pointers to it must not
    // be kept across the call.
    components_[0] = std::move(t);
    transform_->MarkDirty();
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_) c->SetSceneRecursive(scene);
}

void GameObject::MoveToScene(Scene& scene) {
    // Must come before the scene changes: a root is looked up in the roots of its current scene_.
    auto owned = Detach();
    SetSceneRecursive(&scene);
    scene.roots_.push_back(std::move(owned));
    RefreshActive();
}

std::unique_ptr<GameObject> GameObject::Detach() {
    // Needs a parent or a scene. The caller then holds the only ownership, and dropping the result
    // destroys the object.
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
    assert(it != list.end());
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    return owned;
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child, int index) {
    GameObject* raw = child.get();
    raw->parent_ = this;
    raw->SetSceneRecursive(scene_);
    // An index of -1 or past the end appends; 1 among three children puts the new one between the
    // first and the second.
    if (index < 0 || index >= static_cast<int>(children_.size()))
        children_.push_back(std::move(child));
    else
        children_.insert(children_.begin() + index, std::move(child));
    raw->transform_->MarkDirty();
    raw->RefreshActive();
}

void GameObject::TearDown() {
    // Set first: Live is now false, so a callback that calls SetActive cannot start the life cycle
    // again.
    destroying_ = true;
    if (lifeActive_) {
        lifeActive_ = false;
        for (std::size_t i = 0; i < components_.size(); ++i)
            if (components_[i]->isBehaviour()) components_[i]->RunActivation(false);
    }
    activeInHierarchy_ = false;
    std::vector<GameObject*> kids;
    for (auto& c : children_) kids.push_back(c.get());
    // Children finish their whole teardown here, so their OnDestroy runs after this object's
    // OnDisable but before its OnDestroy.
    for (auto* k : kids) k->TearDown();
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        c->destroying_ = true;
        if (c->awoken_) c->OnDestroy();
    }
    // Marked dead only after every OnDestroy here has run, so those calls can still use sibling
    // components.
    for (auto& c : components_) c->MarkDead();
    MarkDead();
}

void Destroy(Object* object, float delay) {
    if (!object || !object->alive()) return;
    // The object stays alive and usable until the loop flushes its queue.
    Engine::Current().loop().QueueDestroy(object, delay);
}

void DestroyImmediate(Object* object) {
    if (!object || !object->alive()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        // Stops a callback of the running teardown from destroying the same object again.
        if (go->destroying_) return;
        // Callbacks run while the object is still attached, so they can reach its parent and
        // scene.
        go->TearDown();
        auto owned = go->Detach();
        owned.reset();
        return;
    }
    auto* c = dynamic_cast<Component*>(object);
    if (!c || c->destroying_) return;
    assert(!dynamic_cast<Transform*>(c) &&
           "A Transform goes with its GameObject: destroy the object instead");
    GameObject* go = c->gameObject();
    c->destroying_ = true;
    // OnDisable only answers an earlier enable, and the flag is cleared first so that it cannot be
    // answered twice.
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
    }
    c->StopAllCoroutines();
    if (c->awoken_) c->OnDestroy();
    auto& list = go->components_;
    // Searched after the callbacks, since they may have added or removed components. Erasing the
    // entry deletes the component.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

}  // namespace engine
