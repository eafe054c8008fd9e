#pragma once
#include "game/economy/CoinsText.h"

namespace game {

/// The live coin counter: shows the wallet's balance and follows onCoinsChanged.
class Coins : public CoinsText {
public:
    void OnEnable() override;
    void OnDisable() override;
    /// Shows the balance read again from the wallet (the payload is not trusted to be current).
    void OnCoinsChanged(int coins);

private:
    bool _subscribed = false;
};

}  // namespace game
