/*
 * Runs a hint overlay as coroutines started from onLevelStarted. OnLevelStarted picks the
 * tutorial, and RunCo takes either one along the same path: announce the start, wait, show the
 * overlay, start the step that places arrows and text, poll for input, then hide the overlay and
 * announce the end. Arrow targets go from world space through the main camera into the local space
 * of the arrow's parent. The fades share one alpha loop, and a stored flag keeps OnLevelStarted
 * from starting the second tutorial again.
 */
#include "game/ui/TutorialController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/gameplay/Button3D.h"
#include "game/gameplay/ButtonsGroup.h"
#include "game/levels/Level.h"
#include "game/levels/LevelSet.h"
#include "game/levels/Levels.h"

namespace game {

namespace {
constexpr float kPi = 3.14159265f;

// A null transform is skipped, so callers can pass scene references that may be unset.
void SetActive(engine::Transform* t, bool on) {
    if (t) t->gameObject()->SetActive(on);
}
}  // namespace

// A missing key reads as 0, so an empty store reports false.
bool TutorialController::DidFinishTutorial2() {
    return engine::PlayerPrefs::GetInt(TUTORIAL2_KEY, 0) > 0;
}

void TutorialController::SetDidFinishTutorial2(bool value) {
    engine::PlayerPrefs::SetInt(TUTORIAL2_KEY, value ? 1 : 0);
    engine::PlayerPrefs::Save();
}

bool TutorialController::LevelHasMix(const Level& level, std::array<const engine::Template*, 2>& templates) {
    // Cleared first, so an early false leaves two nulls. The final comparison can also give false
    // with both entries filled, when they are the same kind.
    templates = {nullptr, nullptr};
    if (level.entities.empty()) return false;
    // With two or more ratios, the first one names the entity to inspect; otherwise it is entity
    // 0.
    const int index = level.ratios.size() >= 2 ? level.ratios[0].entityIndex : 0;
    // Entity indices are authoring data; one outside the level is no mix rather than a crash.
    auto entity = [&](int i) -> const Level::LevelEntity* {
        return i >= 0 && i < static_cast<int>(level.entities.size())
                   ? &level.entities[static_cast<std::size_t>(i)]
                   : nullptr;
    };
    const Level::LevelEntity* first = entity(index);
    if (!first || first->aditionalCandies.empty()) return false;
    // Only the first additional candy is followed: if entity 2 is inspected and lists 0 and 1, the
    // pair is the candies of entities 2 and 0.
    const Level::LevelEntity* second = entity(first->aditionalCandies[0]);
    if (!second) return false;
    templates = {first->candy, second->candy};
    return templates[0] != templates[1];
}

void TutorialController::Awake() {
    if (hint) _textHint = hint->GetComponentInChildren<engine::Text>(true);
    if (maskTrs)
        if (auto* image = maskTrs->gameObject()->GetComponent<engine::Image>()) image->SetEnabled(true);
    GameEvents::Instance()->onLevelStarted.AddListener(this, &TutorialController::OnLevelStarted);
}

void TutorialController::OnEnable() {
    MaskChildBack();
}

void TutorialController::OnDisable() {
    if (GameEvents::HasInstance())
        GameEvents::Instance()->onLevelStarted.RemoveListener(this, &TutorialController::OnLevelStarted);
}

void TutorialController::OnLevelStarted(int /*levelIndex*/) {
    // Both indices must be 0; a level with index 0 but a later absolute index goes on to the
    // tutorial 2 checks.
    if (Levels::LevelIndex() == 0 && Levels::AbsoluteLevelIndex() == 0) {
        StartCoroutine(StartTutorial1Co());
        return;
    }
    if (DidFinishTutorial2()) return;
    Levels* levels = Levels::Instance();
    if (!levels || !levels->ActiveLevelSet() || levels->ActiveLevelSet()->levels.empty()) return;
    std::array<const engine::Template*, 2> templates{};
    if (!LevelHasMix(levels->Level(), templates)) return;
    std::vector<engine::Ref<Button3D>> buttons;
    // Buttons are matched by template pointer and kept in the group's order, so the first one
    // collected may serve either of the two kinds.
    if (auto* group = engine::FindObjectOfType<ButtonsGroup>())
        for (auto& b : group->buttons)
            if (b && (b->prefab == templates[0] || b->prefab == templates[1])) buttons.emplace_back(b.get());
    StartCoroutine(StartTutorial2Co(buttons));
    SetDidFinishTutorial2(true);  // written as it starts: closing the app now still counts it
}

engine::Routine TutorialController::StartTutorial1Co() {
    return RunCo(1, {});
}

engine::Routine TutorialController::StartTutorial2Co(std::vector<engine::Ref<Button3D>> buttons3ds) {
    return RunCo(2, std::move(buttons3ds));
}

engine::Routine TutorialController::RunCo(int number, std::vector<engine::Ref<Button3D>> buttons) {
    _running = number;
    // Raised before the delay, so listeners hear of the tutorial timeDelay seconds before the
    // overlay appears.
    GameEvents::Instance()->onTutorialStarted.Invoke(number);
    co_await engine::WaitForSeconds(timeDelay);
    SetVisible(true);
    // The step is started but not awaited. Input can therefore end the tutorial before timeShow
    // has passed, and without input the hint stays up beyond it.
    if (number == 1)
        StartCoroutine(ShowButtonsTutorial());
    else
        StartCoroutine(Show2ButtonsTutorial(buttons));
    while (!engine::Input::anyKey() && engine::Input::touchCount() == 0) co_await engine::NextFrame{};
    SetVisible(false);
    SetActive(buttonsRectTrs.get(), false);
    if (hint) hint->gameObject()->SetActive(false);
    MaskChildBack();
    // Reset before the event, so a listener that asks running() already gets 0.
    _running = 0;
    GameEvents::Instance()->onTutorialEnded.Invoke(number);
}

void TutorialController::SetVisible(bool visible) {
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetBool("visible", visible);
}

void TutorialController::ShowHint(const char* text) {
    if (_textHint) _textHint->SetText(text);
    if (hint) {
        hint->gameObject()->SetActive(true);
        hint->SetBool("visible", true);
    }
    SetActive(buttonsRectTrs.get(), true);
}

// ShowMatchTutorial moves the child under the mask; this brings it home under the controller,
// hidden. A repeated call leaves it in the same place.
void TutorialController::MaskChildBack() {
    if (!maskChildTrs) return;
    maskChildTrs->SetParent(transform(), false);
    maskChildTrs->gameObject()->SetActive(false);
}

engine::CanvasGroup* TutorialController::MaskGroup() const {
    return maskTrs ? maskTrs->gameObject()->GetComponent<engine::CanvasGroup>() : nullptr;
}

engine::Routine TutorialController::ShowButtonsTutorial() {
    // The arrow points at the first button wherever the screen's shape put it.
    const Button3D* first = nullptr;
    if (auto* group = engine::FindObjectOfType<ButtonsGroup>())
        for (auto& b : group->buttons)
            if (b && b->gameObject()->activeInHierarchy()) {
                first = b.get();
                break;
            }
    // With no active button, first is still null and the arrow shows at its present position.
    PointArrowAt(arrow.get(), first);
    ShowHint(HINT_BUTTONS);
    co_await engine::WaitForSeconds(timeShow);
}

void TutorialController::PointArrowAt(engine::RectTransform* a, const Button3D* button) const {
    if (!a) return;
    // Activated before the early return, so an arrow without a button or a RectTransform parent
    // still appears.
    a->gameObject()->SetActive(true);
    auto* parent = dynamic_cast<engine::RectTransform*>(a->parent());
    if (!button || !parent) return;
    const engine::Transform* at = button->arrowPos ? button->arrowPos.get() : button->transform();
    // The point is local to the parent's pivot; the anchored position counts from the anchor.
    const engine::RectF area = parent->rect();
    // For a parent rect starting at (-200, -100), sized 400 by 200, an anchor of (0.5, 0) lies at
    // (0, -100). A local target of (30, 20) then becomes the anchored position (30, 120).
    const glm::vec2 anchor = area.min() + area.size() * a->anchorMin();
    a->SetAnchoredPosition(WorldPointToArrowPoint(at->position(), parent) - anchor);
}

engine::Routine TutorialController::Show2ButtonsTutorial(std::vector<engine::Ref<Button3D>> buttons3ds) {
    // Each arrow points at its button; a level whose two kinds are not both on buttons keeps
    // the arrows where the layout put them.
    PointArrowAt(arrow.get(), buttons3ds.size() > 0 ? buttons3ds[0].get() : nullptr);
    PointArrowAt(arrow2.get(), buttons3ds.size() > 1 ? buttons3ds[1].get() : nullptr);
    ShowHint(HINT_MIX);
    co_await engine::WaitForSeconds(timeShow);
}

// Lays the mask over tvRectTrs, fades it in, holds the hint for timeShow and fades it out again.
// The mask's image stays enabled until timeIdle has also passed.
engine::Routine TutorialController::ShowMatchTutorial() {
    if (maskTrs && tvRectTrs) {
        if (auto* parent = dynamic_cast<engine::RectTransform*>(maskTrs->parent())) {
            // This position is used directly as a screen point, while the arrows' world points go
            // through the camera first.
            const glm::vec3 p = tvRectTrs->position();
            maskTrs->SetAnchoredPosition(parent->ScreenToLocal({p.x, p.y}));
        }
        maskTrs->gameObject()->SetActive(true);
        if (maskChildTrs) {
            maskChildTrs->SetParent(maskTrs.get(), false);
            maskChildTrs->gameObject()->SetActive(true);
        }
        if (auto* image = maskTrs->gameObject()->GetComponent<engine::Image>()) image->SetEnabled(true);
    }
    // Awaited, so the hint appears only once the fade has finished.
    co_await fadeMaskCo(0, 1, 0.25f, false);
    ShowHint(HINT_MATCH);
    co_await engine::WaitForSeconds(timeShow);
    co_await fadeMaskCo(1, 0, 0.25f, false);
    SetActive(buttonsRectTrs.get(), false);
    if (hint) hint->gameObject()->SetActive(false);
    // The child leaves the mask only after the fade-out, when the group's alpha is already 0.
    MaskChildBack();
    co_await engine::WaitForSeconds(timeIdle);
    if (maskTrs)
        if (auto* image = maskTrs->gameObject()->GetComponent<engine::Image>()) image->SetEnabled(false);
}

engine::Routine TutorialController::ShowTryItTutorial() {
    // Used twice: before the final object fades in, to clear what an earlier step left showing,
    // and again after the fade.
    auto cleanUp = [this] {
        SetActive(buttonsRectTrs.get(), false);
        if (hint) hint->gameObject()->SetActive(false);
        MaskChildBack();
        SetActive(arrow.get(), false);
    };
    cleanUp();
    if (maskTrs)
        if (auto* image = maskTrs->gameObject()->GetComponent<engine::Image>()) image->SetEnabled(false);
    if (finalGo) finalGo->SetActive(true);
    co_await showFinalAtCo(0, 1, 0.25f, false);
    cleanUp();
}

void TutorialController::skip() {
    // The fade is not awaited, so hiding the overlay and raising the end event do not wait for the
    // header.
    StartCoroutine(FadeCGFromToCO(header, 0, 1, 0.25f));
    SetVisible(false);
    GameEvents::Instance()->onTutorialEnded.Invoke(1);
}

// The group is looked up at each call. If there is none, the fade still takes t seconds but writes
// nothing, so an awaiting step keeps its timing.
engine::Routine TutorialController::fadeMaskCo(float from, float to, float t, bool back) {
    return FadeCo(engine::Ref<engine::CanvasGroup>(MaskGroup()), from, to, t, back);
}

engine::Routine TutorialController::showFinalAtCo(float from, float to, float t, bool back) {
    return FadeCo(
        engine::Ref<engine::CanvasGroup>(finalGo ? finalGo->GetComponent<engine::CanvasGroup>() : nullptr),
        from, to, t, back);
}

engine::Routine TutorialController::FadeCGFromToCO(engine::Ref<engine::CanvasGroup> cg, float from, float to,
                                                   float t) {
    return FadeCo(std::move(cg), from, to, t, false);
}

engine::Routine TutorialController::FadeCo(engine::Ref<engine::CanvasGroup> cg, float from, float to, float t,
                                           bool back) {
    // From 0 to 1 over 0.25 s, the alpha at 0.125 s is 0.5. With back set, the sine makes it 1 at
    // that moment and it falls again. A t of 0 or less skips the loop, and with it the division.
    float elapsed = 0;
    while (elapsed < t) {
        float k = engine::Mathf::Clamp01(elapsed / t);
        if (back) k = std::sin(k * kPi);  // there and back
        if (cg) cg->SetAlpha(engine::Mathf::Lerp(from, to, k));
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
    }
    // The loop ends without having written the end value, so it is set exactly here; a
    // there-and-back fade ends where it began.
    if (cg) cg->SetAlpha(back ? from : to);
}

glm::vec2 TutorialController::WorldPointToArrowPoint(const glm::vec3& pos,
                                                     engine::RectTransform* parent) const {
    engine::Camera* camera = engine::Camera::main();
    // The zero result is a local point at the parent's pivot, and PointArrowAt uses it like any
    // other target.
    if (!camera || !parent) return {0, 0};
    const glm::vec3 screen = camera->WorldToScreenPoint(pos);
    return parent->ScreenToLocal({screen.x, screen.y});
}

}  // namespace game
