#pragma once
#include <functional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;
class Transform;

/// A named builder that makes a fresh hierarchy (a prefab). Its address is its identity.
class Template {
public:
    using Builder = std::function<void(GameObject& root)>;
    Template(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    const std::string& name() const { return name_; }
    /// A built, inactive copy outside every scene, for reading fields; its life cycle never runs.
    GameObject& Prototype() const;
    /// Builds a new hierarchy under `parent` (or as a root of the active scene), then runs
    /// its life cycle as a whole.
    GameObject* Build(Transform* parent = nullptr) const;
    /// Same, with the root placed at a world pose before its life cycle starts.
    GameObject* BuildAt(const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr) const;

private:
    GameObject* Make(Transform* parent, const glm::vec3* position, const glm::quat* rotation) const;
    std::string name_;
    Builder builder_;
};

/// Builds a template in the active scene; the root is named after the template.
GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr);
GameObject* Instantiate(const Template& tmpl, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
/// Same, returning the root's component of type T.
template <class T>
T* Instantiate(const Template& tmpl, Transform* parent = nullptr);

}  // namespace engine

#include "engine/core/GameObject.h"

template <class T>
T* engine::Instantiate(const Template& tmpl, Transform* parent) {
    GameObject* go = Instantiate(tmpl, parent);
    return go ? go->GetComponent<T>() : nullptr;
}
