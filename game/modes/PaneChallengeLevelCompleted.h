#pragma once
#include "game/modes/ModeResultPanel.h"

namespace game {

/// The challenge scene's won panel: pays diamonds for the fill reached (half on a replay),
/// offers more for a video, records the level and goes back to the select screen.
class PaneChallengeLevelCompleted : public ModeResultPanel {
public:
    /// Drawn once per panel object from 25..49.
    int GetBaseReward();
    /// The base times the wallet's challenge multiplier.
    int GetDoubleReward();
    void OnContinue() override;
    void MoveToSelectScreen();
    void OnMenu() override;
    void MoveToMenu();

    int diamondsToGive() const { return _diamondsToGive; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    void TakeVideoReward() override;
    std::string VideoType() const override;

private:
    void Pay();

    int _diamondsToGive = 0;
    int _BaseReward = 0;
};

}  // namespace game
