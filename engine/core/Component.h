#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

/// Base of everything attached to a GameObject. Life cycle: Awake when first active,
/// OnEnable each time it becomes active and enabled, Start once before its first Update,
/// FixedUpdate / Update / LateUpdate each frame, OnDisable, OnDestroy.
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    /// The object's name.
    const std::string& name() const;
    bool CompareTag(const std::string& tag) const;

    bool enabled() const { return enabled_; }
    /// Enables or disables the component; runs OnEnable/OnDisable as needed.
    void SetEnabled(bool value);
    /// Enabled, on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// Starts a routine owned by this component; it runs until its end, until it is stopped,
    /// or until this object is deactivated or destroyed.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Life cycle; the engine calls these.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The bodies here mark a component that has nothing to do in that pass, so the frame loop
    // stops calling it there.
    virtual void FixedUpdate() { idlePasses_ |= 1u << 0; }
    virtual void Update() { idlePasses_ |= 1u << 1; }
    virtual void LateUpdate() { idlePasses_ |= 1u << 2; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    /// The app went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool /*paused*/) {}

    /// Transforms are not behaviours: they have no enable switch nor life cycle.
    virtual bool isBehaviour() const { return true; }

private:
    friend class GameObject;
    friend class FrameLoop;
    friend void DestroyImmediate(Object* object);
    void RunActivation(bool active);  // called by GameObject when its active state changes

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    bool destroying_ = false;
    bool looped_ = false;              // registered with the frame loop
    std::uint8_t idlePasses_ = 0;      // per-frame passes this component does not override
    int loopIndex_[3] = {-1, -1, -1};  // slots in the frame loop's pass lists, -1 when not listed
};

}  // namespace engine

#include "engine/core/GameObject.h"

template <class T>
T* engine::Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

template <class T>
T* engine::Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}

template <class T>
T* engine::Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
