#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class UISwitcher;

/// What the challenge and bonus won panels share: the opening with its jingle and confetti, the
/// amount earned and the bigger amount a video gives, and the video offer that keeps the exits
/// locked while it plays. The panels decide what is paid, into which currency, and where to go.
class ModeResultPanel : public engine::Component {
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

    void OnDouble();
    void RewardedVideo_Click();
    void RewardedVideo_Success();
    void RewardedVideo_Failed();
    virtual void OnContinue() = 0;
    virtual void OnMenu() = 0;

    void Awake() override;

protected:
    /// The shared opening, then "+earned" and "+offered" on the panel.
    void Open(int earned, int offered);
    /// The video was watched to the end: the amount to pay from now on.
    virtual void TakeVideoReward() = 0;
    /// The analytics type of the video offer.
    virtual std::string VideoType() const = 0;
    void SetExitsInteractable(bool interactable);

    float _lastScore = 0.0f;
};

}  // namespace game
