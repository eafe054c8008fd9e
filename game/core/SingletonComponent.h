#pragma once
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "game/core/TypeName.h"

namespace game {

/// Base of every service: at most one live instance per type, found in the loaded scenes or
/// made from the template named after the type.
template <class T>
class SingletonComponent : public engine::Component {
public:
    /// The object survives scene loads; set by the scene or template data.
    bool dontDestroyOnLoad = false;

    /// The registered instance; else the first active one in the loaded scenes; else one made
    /// from the template named after T. Empty only when all three fail.
    static T* Instance() {
        auto& slot = Slot();
        if (slot.instance) return slot.instance.get();
        if (T* found = engine::FindObjectOfType<T>()) {
            slot.instance = found;
            return found;
        }
        if (const engine::Template* tmpl = engine::Resources::LoadTemplate(ShortTypeName<T>())) {
            engine::GameObject* go = engine::Instantiate(*tmpl);
            go->SetName(ShortTypeName<T>());
            if (T* made = go->GetComponent<T>()) slot.instance = made;
        }
        return slot.instance.get();
    }
    /// True while an instance is registered and alive; never searches nor creates.
    static bool HasInstance() { return static_cast<bool>(Slot().instance); }
    static bool Spawned() { return HasInstance(); }
    /// Makes sure the service exists; logs when it cannot be found nor made.
    static void WarmUp() {
        if (!Instance()) engine::Log::Error("COuldn't find instance {0}", ShortTypeName<T>());
    }

protected:
    /// Registers this copy as the instance (replacing any earlier one). Subclasses call it first.
    void Awake() override {
        Slot().instance = static_cast<T*>(this);
        if (dontDestroyOnLoad) engine::DontDestroyOnLoad(gameObject());
    }
    /// Clears the registered instance, whichever copy it was.
    void OnDestroy() override { Slot().instance.reset(); }

private:
    struct InstanceSlot {
        engine::Ref<T> instance;
    };
    static InstanceSlot& Slot() { return engine::Engine::Current().Get<InstanceSlot>(); }
};

}  // namespace game
