#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

class UISwitcher;

/// One slot of the challenge select screen: a level shown as played, playable or locked.
class ChallengeLevelSlot : public engine::Component {
public:
    static constexpr int STATE_PLAYED = 0;
    static constexpr int STATE_UNLOCKED = 1;
    static constexpr int STATE_LOCKED = 2;

    /// Three views in state order, each holding one button.
    engine::Ref<UISwitcher> switcher;
    engine::Ref<engine::Text> textLevelNumber;
    engine::Ref<engine::Text> textLevelNumberRequired;

    /// Shows `state`, numbers the slot `levelNumber` + 1 and names the normal level that opens it.
    void InitWithState(int state, int levelNumber, int requiredLevelNumber,
                       std::function<void(int, int)> callback);
    void OnButtonReplay();
    void OnButtonPlay();
    void OnButtonUnlock();

    int levelNumber() const { return _levelNumber; }
    int state() const { return _state; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Call(int state);

    int _levelNumber = 0;
    int _state = STATE_LOCKED;
    std::function<void(int, int)> _callback;
};

}  // namespace game
