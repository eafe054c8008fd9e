#pragma once

namespace game {

/// What the challenge and bonus panels need of the wallet, in one place.
class ModesWallet {
public:
    static void AddDiamonds(int amount);
    static void AddCoins(int amount);
    /// The wallet service exists (pending rewards are dropped when it does not).
    static bool Available();
    /// Diamonds multiplier of the challenge video offer.
    static int ChallengeRewardMultiplier();
    /// Coins of a completed bonus level, and of its video offer.
    static int GetBonusBaseLevelCompletedReward();
    static int GetBonusDoubleLevelCompletedReward();
};

}  // namespace game
