#include "game/modes/ModesWallet.h"

#include "engine/core/PlayerPrefs.h"
#include "game/economy/CoinsManager.h"

namespace game {

// Until the wallet service keeps the balances itself, they are added under its keys.
void ModesWallet::AddDiamonds(int amount) {
    engine::PlayerPrefs::SetInt("_diamonds", engine::PlayerPrefs::GetInt("_diamonds", 0) + amount);
    engine::PlayerPrefs::Save();
}

void ModesWallet::AddCoins(int amount) {
    engine::PlayerPrefs::SetInt("_coins", engine::PlayerPrefs::GetInt("_coins", 0) + amount);
    engine::PlayerPrefs::Save();
}

bool ModesWallet::Available() {
    return CoinsManager::HasInstance();
}

int ModesWallet::ChallengeRewardMultiplier() {
    return 2;
}

int ModesWallet::GetBonusBaseLevelCompletedReward() {
    return 100;
}

int ModesWallet::GetBonusDoubleLevelCompletedReward() {
    return 300;
}

}  // namespace game
