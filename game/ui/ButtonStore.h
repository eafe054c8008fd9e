#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

/// The shop button's badge: shown while the player can afford the next item of some page.
class ButtonStore : public engine::Component {
public:
    /// The badge.
    engine::Ref<engine::GameObject> exclamation;

    /// True when some kind of the shop has a locked item whose price the balance reaches.
    static bool CheckHasItemsAvailableToPurchase();
    void Refresh(int balance = 0);

    void OnEnable() override;
    void OnDisable() override;

private:
    bool _subscribed = false;
};

}  // namespace game
