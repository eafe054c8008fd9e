#include "game/ui/UISwitcher.h"

#include <algorithm>

namespace game {

void UISwitcher::SetView(int index, bool sendEvent) {
    _didInitialize = true;
    value = std::clamp(index, -1, static_cast<int>(views.size()) - 1);
    for (int i = 0; i < static_cast<int>(views.size()); ++i)
        if (engine::GameObject* v = views[i].get()) v->SetActive(i == value);
    if (sendEvent) onValueChanged.Invoke(value);
}

void UISwitcher::Awake() {
    // A switcher its owner set up while it was inactive keeps that view.
    if (!_didInitialize) SetView(0, true);
}

}  // namespace game
