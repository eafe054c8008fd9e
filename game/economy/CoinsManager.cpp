/*
 * Keeps the balances in the player preferences, with no copy in memory, so each read gives the
 * stored value. Adding or removing money stores the new balance, then announces it on the event
 * hub and plays a sound. The price and reward methods only compute, from the table below, the
 * tunable fields and the absolute level index. At each level start the balances are announced
 * again unchanged.
 */
#include "game/economy/CoinsManager.h"

#include "engine/core/PlayerPrefs.h"
#include "game/core/GameEvents.h"
#include "game/levels/Levels.h"
#include "game/services/Sfx.h"

namespace game {

using engine::PlayerPrefs;

const std::map<ItemType, std::vector<int>>& CoinsManager::PRICES() {
    // The position in a row is the number of items of that kind already owned, so a leading 0
    // makes the first one free.
    static const std::map<ItemType, std::vector<int>> prices{
        {ItemType::Background, {0, 100, 280, 480, 730, 880, 1050, 1150, 1250, 1400, 1600}},
        {ItemType::Podium, {0, 100, 100, 200, 200, 300, 300, 400, 500}},
        {ItemType::Lead, {0, 0, 300, 450, 500, 550, 600, 650, 700}},
        {ItemType::Jar, {0, 300, 350, 400, 450, 500, 550, 600, 650}},
    };
    return prices;
}

int CoinsManager::Coins() const {
    // The default applies until a balance is first stored; reading does not write it.
    return PlayerPrefs::GetInt(COINS_KEY, defaultCoinsCount);
}

void CoinsManager::SetCoins(int value) {
    PlayerPrefs::SetInt(COINS_KEY, value);
    PlayerPrefs::Save();
}

int CoinsManager::Diamonds() const {
    return PlayerPrefs::GetInt(DIAMONDS_KEY, defaultDiamondsCount);
}

void CoinsManager::SetDiamonds(int value) {
    PlayerPrefs::SetInt(DIAMONDS_KEY, value);
    PlayerPrefs::Save();
}

int CoinsManager::MysteryBoxLevel() {
    return PlayerPrefs::GetInt(MYSTERY_BOX_LEVEL_KEY, 0);
}

void CoinsManager::SetMysteryBoxLevel(int value) {
    PlayerPrefs::SetInt(MYSTERY_BOX_LEVEL_KEY, value);
    PlayerPrefs::Save();
}

void CoinsManager::AddCoins(int coins) {
    const int balance = Coins() + coins;
    // Stored before the event, because listeners such as the coin counter read the balance again
    // instead of using the payload.
    SetCoins(balance);
    Sfx::Play(SfxID::CoinsAdd);
    if (GameEvents::HasInstance()) GameEvents::Instance()->onCoinsChanged.Invoke(balance);
}

// Does not check the balance: removing 100 from 30 stores -70, so callers ask HasCoins first.
void CoinsManager::RemoveCoins(int coins) {
    const int balance = Coins() - coins;
    SetCoins(balance);
    if (GameEvents::HasInstance()) GameEvents::Instance()->onCoinsChanged.Invoke(balance);
    Sfx::Play(SfxID::CoinsRemoved);
}

void CoinsManager::AddDiamonds(int diamonds) {
    const int balance = Diamonds() + diamonds;
    SetDiamonds(balance);
    Sfx::Play(SfxID::CoinsAdd);
    if (GameEvents::HasInstance()) GameEvents::Instance()->onDiamondsChanged.Invoke(balance);
}

void CoinsManager::RemoveDiamonds(int diamonds) {
    const int balance = Diamonds() - diamonds;
    SetDiamonds(balance);
    if (GameEvents::HasInstance()) GameEvents::Instance()->onDiamondsChanged.Invoke(balance);
    Sfx::Play(SfxID::CoinsRemoved);
}

int CoinsManager::GetPriceToUnlock(ItemType itemType, int numberOfUnlockedItems) const {
    // at() throws for a kind without a row, such as Candy.
    const std::vector<int>& row = PRICES().at(itemType);
    const int n = static_cast<int>(row.size());
    // The double modulo keeps the index in range for negative counts too. The Background row has
    // 11 prices, so a count of 11 wraps to index 0 and -1 to index 10, which is 1600.
    return row[static_cast<std::size_t>(((numberOfUnlockedItems % n) + n) % n)];
}

int CoinsManager::GetStarsFromRatio(float ratio) {
    static const std::vector<float> defaults{0.5f, 0.75f, 0.9f};
    const CoinsManager* wallet = Instance();
    // The fixed thresholds serve only when no wallet can be found or made.
    const std::vector<float>& ratios = wallet ? wallet->starsRatios : defaults;
    for (std::size_t i = 0; i < ratios.size(); ++i)
        if (ratio < ratios[i]) return static_cast<int>(i);
    return static_cast<int>(ratios.size());
}

int CoinsManager::GetBaseLevelCompletedReward(const Level*) const {
    // With the default fields, absolute level 7 pays 10 + 7 * 1 = 17 coins, and the multiplied
    // reward is 3 * 17 = 51.
    return baseReward + Levels::AbsoluteLevelIndex() * addRewardPerLevel;
}

int CoinsManager::GetDoubleLevelCompletedReward(const Level* level) const {
    return rewardMultiplier * GetBaseLevelCompletedReward(level);
}

int CoinsManager::GetBonusBaseLevelCompletedReward() const {
    // The default growth per level is 0, so this is a flat 200, or 400 multiplied.
    return baseBonusLevelReward + Levels::AbsoluteLevelIndex() * addBonusLevelRewardPerLevel;
}

int CoinsManager::GetBonusDoubleLevelCompletedReward() const {
    return bonusRewardMultiplier * GetBonusBaseLevelCompletedReward();
}

int CoinsManager::GetChallengeBaseLevelCompletedReward() const {
    return baseChallengeLevelReward + Levels::AbsoluteLevelIndex() * addChallengeLevelRewardPerLevel;
}

int CoinsManager::GetChallengeDoubleLevelCompletedReward() const {
    return challengeRewardMultiplier * GetChallengeBaseLevelCompletedReward();
}

int CoinsManager::GetDiamondsRequiredForMysteryBox() {
    // The cost rises by 3 with each step of the stored level: 12, 15, 18 and so on.
    return 3 * MysteryBoxLevel() + 12;
}

void CoinsManager::OnEnable() {
    if (auto* hub = GameEvents::Instance()) {
        hub->onLevelStarted.AddListener(this, &CoinsManager::OnLevelStarted);
        _subscribed = true;
    }
}

void CoinsManager::OnDisable() {
    // The flag stays false if no hub was found on enable, and there is then nothing to remove.
    if (!_subscribed || !GameEvents::HasInstance()) return;
    GameEvents::Instance()->onLevelStarted.RemoveListener(this, &CoinsManager::OnLevelStarted);
    _subscribed = false;
}

void CoinsManager::OnLevelStarted(int) {
    if (!GameEvents::HasInstance()) return;
    auto* hub = GameEvents::Instance();
    // Nothing has changed here; the events only make listeners show the current balances.
    hub->onCoinsChanged.Invoke(Coins());
    hub->onDiamondsChanged.Invoke(Diamonds());
}

}  // namespace game
