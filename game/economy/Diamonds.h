#pragma once
#include "game/economy/CoinsText.h"

namespace game {

/// The live diamond counter, the twin of Coins: follows onDiamondsChanged.
class Diamonds : public CoinsText {
public:
    void OnEnable() override;
    void OnDisable() override;
    /// Shows the balance read again from the wallet.
    void OnDiamondsChanged(int diamonds);

private:
    bool _subscribed = false;
};

}  // namespace game
