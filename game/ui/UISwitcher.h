#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

/// Shows exactly one of several view objects, or none (-1).
class UISwitcher : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> views;
    /// The shown view, -1 for none.
    int value = 0;
    engine::Event<int> onValueChanged;

    /// Shows view `index` (clamped to -1 .. views - 1) and hides the others.
    void SetView(int index, bool sendEvent = true);
    /// Component T of view `index`, or nullptr.
    template <class T>
    T* GetView(int index) const {
        if (index < 0 || index >= static_cast<int>(views.size())) return nullptr;
        engine::GameObject* go = views[index].get();
        return go ? go->GetComponent<T>() : nullptr;
    }

    void Awake() override;

private:
    bool _didInitialize = false;
};

}  // namespace game
