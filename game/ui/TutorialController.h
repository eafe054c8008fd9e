#pragma once
#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class Canvas;
class CanvasGroup;
class RectTransform;
class Template;
class Text;
}  // namespace engine

namespace game {

class Button3D;
struct Level;

/// The overlay that teaches the candy buttons: tutorial 1 on the very first level, tutorial 2
/// on the first later level that mixes two kinds. It only draws attention and waits for the
/// first touch; the hub hears when a tutorial starts and ends.
class TutorialController : public engine::Component {
public:
    static constexpr const char* TUTORIAL2_KEY = "_tutorial2";
    static constexpr const char* HINT_BUTTONS = "Tap the buttons to fill the jar with candies";
    static constexpr const char* HINT_MIX = "You can press 2 buttons at the same time to mix candies";
    static constexpr const char* HINT_MATCH = "This is what you need to achieve to win";

    /// Maps world points into the overlay (its camera; the main camera when none).
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::CanvasGroup> header;
    engine::Ref<engine::RectTransform> arrow;
    engine::Ref<engine::RectTransform> arrow2;
    engine::Ref<engine::Animator> hint;
    engine::Ref<engine::RectTransform> maskTrs;
    engine::Ref<engine::RectTransform> maskChildTrs;
    engine::Ref<engine::RectTransform> tvRectTrs;
    engine::Ref<engine::RectTransform> buttonsRectTrs;
    engine::Ref<engine::GameObject> finalGo;
    /// Seconds from level start to the overlay.
    float timeDelay = 1;
    /// Seconds a hint step lasts.
    float timeShow = 3;
    /// Pause after the match step.
    float timeIdle = 2;

    /// Tutorial 2 has started once on this installation ("_tutorial2" > 0).
    static bool DidFinishTutorial2();
    /// Writes the flag and flushes the store.
    static void SetDidFinishTutorial2(bool value);
    /// Whether the level's target mixes two different kinds; `templates` gets the two.
    static bool LevelHasMix(const Level& level, std::array<const engine::Template*, 2>& templates);

    void OnLevelStarted(int levelIndex);
    engine::Routine StartTutorial1Co();
    engine::Routine StartTutorial2Co(std::vector<engine::Ref<Button3D>> buttons3ds);
    engine::Routine ShowButtonsTutorial();
    engine::Routine Show2ButtonsTutorial(std::vector<engine::Ref<Button3D>> buttons3ds);
    engine::Routine ShowMatchTutorial();
    engine::Routine ShowTryItTutorial();
    void skip();
    engine::Routine fadeMaskCo(float from, float to, float t, bool back);
    engine::Routine showFinalAtCo(float from, float to, float t, bool back);
    engine::Routine FadeCGFromToCO(engine::Ref<engine::CanvasGroup> cg, float from, float to, float t);
    /// A world position as a local point of `parent`.
    glm::vec2 WorldPointToArrowPoint(const glm::vec3& pos, engine::RectTransform* parent) const;
    /// The tutorial running (1 or 2), 0 for none.
    int running() const { return _running; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Shows the arrow with its tip at the button's arrow point (the layout's place without one).
    void PointArrowAt(engine::RectTransform* a, const Button3D* button) const;
    engine::Routine RunCo(int number, std::vector<engine::Ref<Button3D>> buttons);
    engine::Routine FadeCo(engine::Ref<engine::CanvasGroup> cg, float from, float to, float t, bool back);
    void SetVisible(bool visible);
    void ShowHint(const char* text);
    void MaskChildBack();
    engine::CanvasGroup* MaskGroup() const;

    engine::Ref<engine::Text> _textHint;
    int _running = 0;
};

}  // namespace game
