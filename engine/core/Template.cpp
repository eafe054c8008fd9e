/*
 * Turns a template into objects by running its builder on a fresh root GameObject. Prototype keeps
 * one such object per template in the hidden scene and reuses it, while Make creates a new one on
 * each call for Build, BuildAt and the Instantiate functions. In both, the root is handed to its
 * scene or parent before the builder runs.
 */
#include "engine/core/Template.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRegistry.h"
#include "engine/core/Transform.h"

namespace engine {

GameObject& Template::Prototype() const {
    auto& reg = Engine::Current().Get<SceneRegistry>();
    auto it = reg.prototypes.find(this);
    if (it != reg.prototypes.end() && it->second->alive()) return *it->second;
    Scene& scene = reg.Prototypes();
    std::unique_ptr<GameObject> root(new GameObject(name_));
    GameObject* raw = root.get();
    raw->SetSceneRecursive(&scene);
    scene.roots_.push_back(std::move(root));
    builder_(*raw);
    reg.prototypes[this] = raw;
    return *raw;
}

GameObject* Template::Make(Transform* parent, const glm::vec3* position, const glm::quat* rotation) const {
    std::unique_ptr<GameObject> root(new GameObject(name_));
    GameObject* raw = root.get();
    raw->suspended_ = true;  // no life cycle until the whole hierarchy is built
    if (parent) {
        parent->gameObject()->AdoptChild(std::move(root));
    } else {
        Scene& scene = Engine::Current().Get<SceneRegistry>().Active();
        raw->SetSceneRecursive(&scene);
        scene.roots_.push_back(std::move(root));
    }
    builder_(*raw);
    // Applied after the builder, so the caller's placement replaces what the builder set, and
    // before RefreshActive, so life cycles start with the object in its final place. A null
    // pointer keeps the builder's value.
    if (position) raw->transform()->SetPosition(*position);
    if (rotation) raw->transform()->SetRotation(*rotation);
    raw->suspended_ = false;
    raw->RefreshActive();
    return raw;
}

GameObject* Template::Build(Transform* parent) const {
    return Make(parent, nullptr, nullptr);
}

GameObject* Template::BuildAt(const glm::vec3& position, const glm::quat& rotation, Transform* parent) const {
    return Make(parent, &position, &rotation);
}

GameObject* Instantiate(const Template& tmpl, Transform* parent) {
    return tmpl.Build(parent);
}

GameObject* Instantiate(const Template& tmpl, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    return tmpl.BuildAt(position, rotation, parent);
}

}  // namespace engine
