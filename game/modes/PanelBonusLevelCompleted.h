#pragma once
#include "game/modes/ModeResultPanel.h"

namespace game {

/// The bonus scene's completed panel: the coins earned, doubled for a video, paid once, and
/// the way back to the normal game.
class PanelBonusLevelCompleted : public ModeResultPanel {
public:
    int GetBaseReward() const;
    int GetDoubleReward() const;
    void OnContinue() override;
    void MoveToNextLevel();
    void OnMenu() override;
    void MoveToMenu();

    int coinsToGive() const { return _coinsToGive; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    void TakeVideoReward() override;
    std::string VideoType() const override;

private:
    /// Pays what is owed and records the bonus level as played, in one commit.
    void PayAndRecord();

    int _coinsToGive = 0;
};

}  // namespace game
