#pragma once
#include <string>

namespace engine {
class Button;
class RectTransform;
class Toggle;
}  // namespace engine

namespace game {

class PanelManager;
class PanelMessage;
class PanelPause;
class PanelSettings;
class CoinsText;
class RewardPanel;
class YouGotAnimation;

/// The panels the menu and the levels share, registered with the scene's panel manager.
class MenuPanels {
public:
    /// "Panel-Settings": sound, music, vibration and the two accessibility switches.
    static PanelSettings* Settings(engine::RectTransform* canvas, PanelManager& manager);
    /// "Panel-Message": a text with an OK button.
    static PanelMessage* Message(engine::RectTransform* canvas, PanelManager& manager);
    /// "Panel-Quit": asks before the app closes; its OK button quits.
    static PanelMessage* Quit(engine::RectTransform* canvas, PanelManager& manager);
    /// "Panel-Unlocked": today's coins with take and skip buttons.
    static RewardPanel* DailyReward(engine::RectTransform* canvas, PanelManager& manager);
    /// The taken daily coins' flight into `counter`, on a layer above the panels so it outlives
    /// the closing reward panel.
    static YouGotAnimation* DailyCoins(engine::RectTransform* canvas, CoinsText* counter);
    /// "Panel-Pause": resume, restart or go to the menu; game time stands still while shown.
    static PanelPause* Pause(engine::RectTransform* canvas, PanelManager& manager);

    /// A button with its click sound.
    static engine::Button* SoundButton(engine::Button* button);
    /// Height of a switch row: the whole row is the switch's touch target.
    static constexpr float kRowHeight = 144;
    /// A labelled switch row with its toggle sounds; `note` is a smaller second line.
    static engine::Toggle* SwitchRow(engine::RectTransform* parent, const std::string& name,
                                     const std::string& toggleName, const std::string& label,
                                     const std::string& note, float y);
};

}  // namespace game
