/*
 * Builds dialog panels entirely in code. A typical builder takes a frame from UIStyle::Panel, adds
 * its animator to the manager's list, puts the component that runs the panel on its root and hands
 * that component the controls it creates. Buttons without such a component behind them are wired
 * here to hide the panels through PanelManager::Instance(). DailyCoins differs: it makes a plain
 * layer that is not registered with the manager. The returned pointers let the calling scene
 * finish the wiring, and ownership stays with the game objects.
 */
#include "game/scenes/MenuPanels.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/PauseTimeOnEnable.h"
#include "game/economy/RewardPanel.h"
#include "game/ui/ButtonSound.h"
#include "game/ui/PanelMainMenu.h"
#include "game/ui/PanelManager.h"
#include "game/ui/PanelMessage.h"
#include "game/ui/PanelPause.h"
#include "game/ui/PanelSettings.h"
#include "game/ui/ToggleSound.h"
#include "game/ui/UIStyle.h"
#include "game/ui/UISwitcher.h"
#include "game/ui/YouGotAnimation.h"

namespace game {

namespace {

// Closes the panels, for close buttons of panels without a component of their own.
void WireHide(engine::Button* button) {
    // The manager is looked up at each click and nothing is captured, so a button may be wired
    // before a manager instance exists. With no instance the click does nothing.
    button->onClick.AddListener(button, [] {
        if (PanelManager* panels = PanelManager::Instance()) panels->hidePanels();
    });
}

}  // namespace

// Returns the button it was given, so it can wrap a creation call in place. It does not look for
// an existing ButtonSound, so call it once per button.
engine::Button* MenuPanels::SoundButton(engine::Button* button) {
    button->gameObject()->AddComponent<ButtonSound>();
    return button;
}

engine::Toggle* MenuPanels::SwitchRow(engine::RectTransform* parent, const std::string& name,
                                      const std::string& toggleName, const std::string& label,
                                      const std::string& note, float y) {
    const auto& p = UIStyle::colors();
    // A note adds 10 units, making the row 154 high instead of 144. The label then moves up by 24
    // to leave room for the note centred at -36.
    const glm::vec2 size(780, note.empty() ? kRowHeight : kRowHeight + 10);
    auto* row = UIStyle::Rect(parent, name, {0, y}, size);
    const float labelY = note.empty() ? 0.0f : 24.0f;
    // The text box is 520 wide around x = -130, so it runs from the row's left edge at -390 to
    // 130. That leaves the right side to the switch at 290.
    auto* text = UIStyle::Label(row, "Label", label, 56, p.ink, {-130, labelY}, {520, 80}, true,
                                engine::TextAnchor::MiddleLeft);
    text->SetBestFit(true, 32, 56);
    if (!note.empty()) {
        auto* small = UIStyle::Label(row, "Note", note, 36, UIStyle::Lighter(p.ink, 0.3f), {-130, -36},
                                     {520, 60}, false, engine::TextAnchor::MiddleLeft);
        small->SetBestFit(true, 24, 36);
    }
    // Used twice: it places the switch, and its negative brings the touch area back to the row's
    // centre.
    const glm::vec2 at(290, 0);
    auto* toggle = UIStyle::Switch(row, toggleName, true, at);
    toggle->gameObject()->AddComponent<ToggleSound>();
    // The whole row flips the switch: the switch alone is smaller than a finger.
    auto* hit = UIStyle::ShapeImage(toggle->transform(), "Hit", engine::Shape::RoundedRect(0),
                                    engine::Color(0), -at, size);
    // First among the siblings means behind the switch's own graphics, so it covers none of them.
    hit->transform()->SetAsFirstSibling();
    return toggle;
}

PanelSettings* MenuPanels::Settings(engine::RectTransform* canvas, PanelManager& manager) {
    const auto& p = UIStyle::colors();
    auto panel = UIStyle::Panel(canvas, "Panel-Settings", "Settings", {900, 1400}, p.blue);
    // Registration is by animator; the other panel builders do the same. A panel left out of this
    // list is not known to the manager.
    manager.panels.emplace_back(panel.animator);
    auto* settings = panel.root->AddComponent<PanelSettings>();
    auto* body = panel.body;
    // The last argument is the row's centre. Rows without a note are 150 apart and 144 high, and
    // the two with a note further down are 160 apart and 154 high, so both groups keep a gap of 6
    // and the touch areas do not overlap.
    settings->toggleSound = SwitchRow(body, "SoundRow", "toggleSound", "Sound", "", 490);
    settings->toggleMusic = SwitchRow(body, "MusicRow", "toggleMusic", "Music", "", 340);
    settings->toggleVibration = SwitchRow(body, "VibrationRow", "toggleVibration", "Vibration", "", 190);

    auto* line =
        UIStyle::ShapeImage(body, "Divider", engine::Shape::RoundedRect(4), p.cardEdge, {0, 95}, {780, 8});
    line->SetRaycastTarget(false);
    UIStyle::Label(body, "Accessibility", "Accessibility", 44, UIStyle::Lighter(p.ink, 0.2f), {0, 40},
                   {780, 70});
    settings->toggleTapToPour = SwitchRow(body, "TapToPourRow", "toggleTapToPour", "Tap to pour",
                                          "Tap to start, tap again to stop", -90);
    settings->toggleShapes = SwitchRow(body, "ShapesRow", "toggleShapes", "Shapes on buttons",
                                       "Each candy's shape on its button", -250);

    // Done has no apply step of its own here: it hides the panels just as the close button does.
    auto* done = SoundButton(UIStyle::Button(body, "buttonDone", "Done", p.green, {0, -475}, {440, 150}, 64));
    WireHide(done);
    WireHide(SoundButton(panel.close));
    return settings;
}

PanelMessage* MenuPanels::Message(engine::RectTransform* canvas, PanelManager& manager) {
    const auto& p = UIStyle::colors();
    auto panel = UIStyle::Panel(canvas, "Panel-Message", "Note", {860, 700}, p.purple);
    manager.panels.emplace_back(panel.animator);
    auto* message = panel.root->AddComponent<PanelMessage>();
    // Starts empty, since the text differs from one use to the next. Best fit lets a long message
    // shrink from 54 down to 30 before it outgrows the box.
    message->textMessage =
        UIStyle::Label(panel.body, "textMessage", "", 54, p.ink, {0, 70}, {740, 300}, false);
    message->textMessage->SetBestFit(true, 30, 54);
    // No listener is added here for OK or close; both buttons are handed to PanelMessage through
    // its fields.
    message->buttonOk =
        SoundButton(UIStyle::Button(panel.body, "buttonOk", "OK", p.green, {0, -200}, {400, 150}, 64));
    message->buttonClose = SoundButton(panel.close);
    return message;
}

PanelMessage* MenuPanels::Quit(engine::RectTransform* canvas, PanelManager& manager) {
    const auto& p = UIStyle::colors();
    auto panel = UIStyle::Panel(canvas, "Panel-Quit", "Leaving?", {860, 700}, p.purple);
    manager.panels.emplace_back(panel.animator);
    // Reuses PanelMessage with a fixed question. Its fields take the text, OK and close, so the
    // extra Stay button is wired by hand below.
    auto* message = panel.root->AddComponent<PanelMessage>();
    message->textMessage = UIStyle::Label(panel.body, "textMessage", "Do you want to close the game?", 54,
                                          p.ink, {0, 90}, {740, 260}, false);
    message->textMessage->SetBestFit(true, 30, 54);
    auto* stay =
        SoundButton(UIStyle::Button(panel.body, "buttonStay", "Stay", p.green, {-190, -200}, {340, 150}, 60));
    WireHide(stay);
    message->buttonOk =
        SoundButton(UIStyle::Button(panel.body, "buttonOk", "Close", p.pink, {190, -200}, {340, 150}, 60));
    // This listener is what makes OK close the app here, while the OK of "Panel-Message" gets
    // none. The engine is looked up at the click, so the lambda captures nothing.
    message->buttonOk->onClick.AddListener(message->buttonOk.get(), [] { engine::Engine::Current().Quit(); });
    message->buttonClose = SoundButton(panel.close);
    return message;
}

RewardPanel* MenuPanels::DailyReward(engine::RectTransform* canvas, PanelManager& manager) {
    const auto& p = UIStyle::colors();
    // The name comes from PanelMainMenu's constant, so the menu and this builder cannot drift
    // apart on it.
    auto panel = UIStyle::Panel(canvas, PanelMainMenu::REWARD_PANEL, "Daily Reward", {860, 980}, p.yellow);
    // Built hidden: the reward panel wires its buttons when it first wakes, fields set.
    panel.root->SetActive(false);
    manager.panels.emplace_back(panel.animator);
    // The choice is take or skip; back closes it until the next visit to the menu.
    panel.close->gameObject()->SetActive(false);
    // Must stay below the SetActive(false) above. Added to an active object, the component could
    // wake while its buttons and text are still null.
    auto* reward = panel.root->AddComponent<RewardPanel>();
    auto* body = panel.body;

    auto* subtitles = UIStyle::Rect(body, "Subtitle", {0, 320}, {780, 90});
    auto* more =
        UIStyle::Label(subtitles, "More", "Come back every day for more", 48, p.ink, {0, 0}, {780, 90});
    more->SetBestFit(true, 30, 48);
    auto* gift = UIStyle::Label(subtitles, "Gift", "A gift for you!", 58, p.ink, {0, 0}, {780, 90});
    gift->SetBestFit(true, 34, 58);
    auto* switcher = subtitles->gameObject()->AddComponent<UISwitcher>();
    // Both labels fill the same rectangle, so they would overlap if shown together; the switcher
    // picks between them. The order matters to code that selects by index: 0 is "Come back every
    // day for more", 1 is "A gift for you!".
    switcher->views = {more->gameObject(), gift->gameObject()};
    reward->switcher = switcher;

    // Created before the coin so that it lies behind it. Both are centred at (0, 140), and 360
    // against 210 leaves 75 units of glow on each side.
    auto* glow =
        UIStyle::ShapeImage(body, "Glow", engine::Shape::Of(engine::ShapeKind::Circle).WithSoftness(60),
                            UIStyle::Lighter(p.yellow, 0.45f), {0, 140}, {360, 360});
    glow->SetRaycastTarget(false);
    UIStyle::CurrencyIcon(body, engine::ShapeKind::Coin, {0, 140}, 210)->SetRaycastTarget(false);
    reward->textCoins = UIStyle::Label(body, "textCoins", "0", 110, p.ink, {0, -40}, {600, 130});
    reward->textCoins->SetOutline(engine::Color(1), 8);
    reward->textCoins->SetBestFit(true, 60, 110);

    reward->buttonUnlock =
        SoundButton(UIStyle::Button(body, "buttonUnlock", "Take it", p.green, {0, -200}, {500, 150}, 66));
    reward->buttonSkip = SoundButton(
        UIStyle::Button(body, "buttonSkip", "No, thanks", p.switchOff, {0, -385}, {420, 144}, 50));
    return reward;
}

// `counter` may be null. The layer is still built, but the flight's `target` is then left unset.
YouGotAnimation* MenuPanels::DailyCoins(engine::RectTransform* canvas, CoinsText* counter) {
    auto* layer = UIStyle::Fill(canvas, "YouGot");
    auto* reveal = layer->gameObject()->AddComponent<YouGotAnimation>();
    // The panel showed the amount already: the coins leave at once.
    reveal->waitBefore = 0;
    reveal->value = 0;
    reveal->bend = 0.45f;  // the whole flight stays on a narrow phone's screen
    // Only the look the coins copy; the player sees the panel's own coin, where this one is put.
    reveal->coin = UIStyle::CurrencyIcon(layer, engine::ShapeKind::Coin, {0, 0}, 110);
    // The coin serves as a pattern only, so it is hidden.
    reveal->coin->gameObject()->SetActive(false);
    reveal->coinsTextOther = counter;
    // The counter's component sits on the text, so the icon is found one level up as the sibling
    // named "Coin", and the coins fly to the icon rather than the digits. If there is no such
    // child, `target` becomes null. The cast is unchecked: a "Coin" that is found must be a
    // RectTransform.
    if (counter)
        if (auto* root = counter->transform()->parent())
            reveal->target = static_cast<engine::RectTransform*>(root->Find("Coin"));
    return reveal;
}

PanelPause* MenuPanels::Pause(engine::RectTransform* canvas, PanelManager& manager) {
    const auto& p = UIStyle::colors();
    auto panel = UIStyle::Panel(canvas, "Panel-Pause", "Paused", {820, 800}, p.blue);
    manager.panels.emplace_back(panel.animator);
    // Sits on the panel's root, so it follows the panel being switched on and off and needs no
    // call from the buttons.
    panel.root->AddComponent<PauseTimeOnEnable>();
    auto* pause = panel.root->AddComponent<PanelPause>();
    // The three buttons are handed to PanelPause through its fields. They are 160 high and 195
    // apart, which leaves 35 between them.
    pause->buttonResume =
        SoundButton(UIStyle::Button(panel.body, "buttonResume", "Resume", p.green, {0, 160}, {560, 160}, 66));
    pause->buttonRestart = SoundButton(
        UIStyle::Button(panel.body, "buttonRestart", "Restart", p.blue, {0, -35}, {560, 160}, 66));
    pause->buttonMenu =
        SoundButton(UIStyle::Button(panel.body, "buttonMenu", "Menu", p.purple, {0, -230}, {560, 160}, 66));
    auto* close = SoundButton(panel.close);
    // Closing goes through OnResume instead of WireHide, so the close button and PanelPause share
    // one way of resuming.
    close->onClick.AddListener(pause, &PanelPause::OnResume);
    // Built hidden: shown only by the manager, so time stops only while it is shown.
    panel.root->SetActive(false);
    return pause;
}

}  // namespace game
