#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class UISwitcher;

/// The challenge scene's won panel: pays diamonds for the fill reached (half on a replay),
/// offers more for a video, records the level and goes back to the select screen.
class PaneChallengeLevelCompleted : public engine::Component {
public:
    engine::Ref<UISwitcher> switcher;
    engine::Ref<engine::Button> buttonContinue;
    engine::Ref<engine::Button> buttonMenu;
    /// The amount offered for a video, "+{0}".
    engine::Ref<engine::Text> textTriple;
    /// The amount earned, "+{0}".
    engine::Ref<engine::Text> textYouGot;
    engine::Ref<engine::Button> buttonDouble;
    engine::Ref<engine::GameObject> conferttiPs;

    /// The fill handed over by the controller, 0..1.
    void SetScore(float score) { _lastScore = score; }
    float GetTrueScoreAsRatio() const { return _lastScore; }
    /// Drawn once per panel object from 25..49.
    int GetBaseReward();
    /// The base times the wallet's challenge multiplier.
    int GetDoubleReward();
    void OnDouble();
    void RewardedVideo_Click();
    void RewardedVideo_Success();
    void RewardedVideo_Failed();
    void OnContinue();
    void MoveToSelectScreen();
    void OnMenu();
    void MoveToMenu();

    int diamondsToGive() const { return _diamondsToGive; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Pay();

    int _diamondsToGive = 0;
    float _lastScore = 0.0f;
    int _BaseReward = 0;
};

}  // namespace game
