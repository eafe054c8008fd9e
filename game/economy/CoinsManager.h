#pragma once
#include <array>
#include <map>
#include <vector>

#include "game/core/SingletonComponent.h"
#include "game/levels/ItemType.h"

namespace game {

struct Level;

/// The wallet: coin and diamond balances in the store, the money sounds and events, and the
/// economy's numbers (prices, rewards, star thresholds, the mystery box counter).
class CoinsManager : public SingletonComponent<CoinsManager> {
public:
    /// Consecutive integers from `start`, `length` of them.
    struct RangeInt {
        int start = 0;
        int length = 0;
        /// One past the last value.
        int end() const { return start + length; }
    };

    static constexpr const char* COINS_KEY = "_coins";
    static constexpr const char* DIAMONDS_KEY = "_diamonds";
    static constexpr const char* MYSTERY_BOX_LEVEL_KEY = "_mysteryBoxLevel";

    static constexpr int REWARD_WATCH_ADD_DIAMONDS = 5;
    static constexpr int REWARD_WATCH_ADD_COINS = 100;

    int defaultCoinsCount = 0;
    int defaultDiamondsCount = 0;
    /// Shown on the level failed panel.
    int rewardCoinsForFailed = 0;
    int baseReward = 10;
    int addRewardPerLevel = 1;
    int baseBonusLevelReward = 200;
    int addBonusLevelRewardPerLevel = 0;
    /// Multipliers of the reward offered for a video after a normal, bonus or challenge level.
    int rewardMultiplier = 3;
    int bonusRewardMultiplier = 2;
    int challengeRewardMultiplier = 2;
    /// Ascending match thresholds of the 1st, 2nd and 3rd star.
    std::vector<float> starsRatios{0.5f, 0.75f, 0.9f};

    /// Price of the next item of a kind, by the number already owned (no row for Candy).
    static const std::map<ItemType, std::vector<int>>& PRICES();

    /// Stored balances; writing stores and flushes only (no event, no sound).
    int Coins() const;
    void SetCoins(int value);
    int Diamonds() const;
    void SetDiamonds(int value);
    /// Mystery boxes claimed so far ("_mysteryBoxLevel").
    static int MysteryBoxLevel();
    static void SetMysteryBoxLevel(int value);

    bool HasCoins(int coins) const { return Coins() >= coins; }
    bool HasDiamonds(int diamonds) const { return Diamonds() >= diamonds; }

    /// Stores balance + coins, plays CoinsAdd, raises onCoinsChanged.
    void AddCoins(int coins);
    /// Stores balance - coins (may go negative), raises onCoinsChanged, plays CoinsRemoved.
    void RemoveCoins(int coins);
    void AddDiamonds(int diamonds);
    void RemoveDiamonds(int diamonds);

    /// PRICES[itemType] at `numberOfUnlockedItems`, wrapping past the end of the row.
    int GetPriceToUnlock(ItemType itemType, int numberOfUnlockedItems) const;
    /// Stars (0..3) for a match: the position of the first threshold `ratio` is below.
    static int GetStarsFromRatio(float ratio);

    /// Coins of a completed normal level at the current absolute level (`level` unused).
    int GetBaseLevelCompletedReward(const Level* level = nullptr) const;
    /// The same times `rewardMultiplier`.
    int GetDoubleLevelCompletedReward(const Level* level = nullptr) const;
    int GetBonusBaseLevelCompletedReward() const;
    int GetBonusDoubleLevelCompletedReward() const;
    int GetChallengeBaseLevelCompletedReward() const;
    int GetChallengeDoubleLevelCompletedReward() const;
    /// 3 x MysteryBoxLevel + 12.
    static int GetDiamondsRequiredForMysteryBox();
    /// 10..18: what the mystery box pays instead of a podium.
    static RangeInt GetDiamondsInsteadOfPodiums() { return {10, 9}; }
    static RangeInt GetCoinsInsteadOfPodiums() { return {10, 9}; }

    // Authoring commands.
    void ContextMenu_AddCoins() { AddCoins(1000); }
    void ContextMenu_AddDiamonds() { AddDiamonds(1000); }

    void OnEnable() override;
    void OnDisable() override;
    /// Refreshes every counter on screen.
    void OnLevelStarted(int levelIndex);

private:
    int baseChallengeLevelReward = 5;
    int addChallengeLevelRewardPerLevel = 0;
    bool _subscribed = false;
};

}  // namespace game
