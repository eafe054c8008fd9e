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

/// The bonus scene's completed panel: the coins earned, doubled for a video, paid once, and
/// the way back to the normal game.
class PanelBonusLevelCompleted : public engine::Component {
public:
    engine::Ref<UISwitcher> switcher;
    engine::Ref<engine::Button> buttonContinue;
    engine::Ref<engine::Button> buttonMenu;
    engine::Ref<engine::Text> textTriple;
    engine::Ref<engine::Text> textYouGot;
    engine::Ref<engine::Button> buttonDouble;
    engine::Ref<engine::GameObject> conferttiPs;

    void SetScore(float score) { _lastScore = score; }
    float GetTrueScoreAsRatio() const { return _lastScore; }
    int GetBaseReward() const;
    int GetDoubleReward() const;
    void OnDouble();
    void RewardedVideo_Click();
    void RewardedVideo_Success();
    void RewardedVideo_Failed();
    void OnContinue();
    void MoveToNextLevel();
    void OnMenu();
    void MoveToMenu();

    int coinsToGive() const { return _coinsToGive; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int _coinsToGive = 0;
    float _lastScore = 0.0f;
};

}  // namespace game
