#pragma once
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/SingletonComponent.h"

namespace engine {
class Button;
class CanvasGroup;
class Text;
}  // namespace engine

namespace game {

/// A stand-in screen that imitates a rewarded video with a countdown, for builds and tests
/// without an ad network. AdManager does not open it.
class AdCanvas : public SingletonComponent<AdCanvas> {
public:
    engine::Ref<engine::Button> buttonClose;
    engine::Ref<engine::Text> textTime;
    engine::Ref<engine::Text> textId;
    /// Seconds the stand-in video lasts.
    float time = 60;
    engine::Ref<engine::CanvasGroup> canvasGroup;

    /// Shows the screen and starts the countdown; `success(true)` runs when it ends.
    AdCanvas* Show(bool rewarded, std::function<void(bool)> success);
    /// Shows the screen labelled "REWARDED [id]".
    AdCanvas* SetRewardedID(const std::string& rewardedId);
    /// The close button's handler.
    void OnClick();

    bool visible() const;
    bool counting() const { return static_cast<bool>(_lastCo); }
    const std::string& rewardedId() const { return _rewardedId; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine CountdownCo(std::function<void(bool)> success);
    void SetVisible(bool visible);

    engine::Coroutine _lastCo;
    bool _result = false;  // nothing sets it: a close hands false to _Callback
    bool _didSendResult = false;
    std::function<void(bool)> _Callback;  // nothing sets it
    std::string _rewardedId;
};

}  // namespace game
