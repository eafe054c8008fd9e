#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Ref.h"

namespace game {

class AutoPlayer;
class PinDragPlayer;

/// The bot's part in the challenge and bonus scenes: it plays a puzzle's stored solution,
/// pours a bonus level's coins, reports each as a level with its mode and moves on.
class ModesAutoPlay {
public:
    explicit ModesAutoPlay(AutoPlayer& owner) : owner_(owner) {}
    void Subscribe();
    void Unsubscribe();
    /// Runs the bot in the scenes of the modes; false elsewhere, where normal play goes on.
    bool Update();
    /// Input for the frame about to run.
    void BeginFrame();

private:
    enum class State { Idle, Playing, WaitPanel, Leaving };
    void OnChallengeStarted(int index);
    void OnChallengeCompleted(int index);
    void OnChallengeFailed(int index);
    void OnBonusStarted(int absoluteIndex);
    void OnBonusCompleted(int absoluteIndex);
    void Begin(const char* mode, int index);
    void End(bool won);
    bool UpdateChallenge();
    bool UpdateBonus();
    /// Records the finished level with what its panel paid into the wallet since the counts given.
    void RecordPaid(int coinsBefore, int diamondsBefore);
    static int WalletCoins();
    static int WalletDiamonds();

    AutoPlayer& owner_;
    engine::Ref<PinDragPlayer> drags_;
    State state_ = State::Idle;
    std::string mode_;
    int index_ = 0;
    bool won_ = false;
    bool holding_ = false;
    int startFrame_ = 0;
    float startTime_ = 0;
    float waitUntil_ = 0;
    /// The finished level's entry, recorded once its panel has paid.
    nlohmann::json pending_;
};

}  // namespace game
