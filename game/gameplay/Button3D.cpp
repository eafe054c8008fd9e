#include "game/gameplay/Button3D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/core/AccessibilitySettings.h"
#include "game/core/GameEvents.h"
#include "game/gameplay/ButtonsGroup.h"
#include "game/gameplay/Candy.h"

namespace game {

Button3D::~Button3D() = default;

void Button3D::Awake() {
    if (buttonTop) {
        _positionStart = buttonTop->transform()->localPosition();
        _positionEnd = _positionStart + glm::vec3(0, -1, 0) * pushDistance;
    }
    _collider = gameObject()->GetComponentInChildren<engine::Collider>(true);
    _layerMaskThis = engine::LayerMask::GetMask({"Button3D"});
}

void Button3D::OnEnable() {
    GameEvents::Instance()->onLevelCompleted.AddListener(this, &Button3D::OnLevelEnded);
}

void Button3D::OnDisable() {
    if (GameEvents::HasInstance())
        GameEvents::Instance()->onLevelCompleted.RemoveListener(this, &Button3D::OnLevelEnded);
}

engine::MaterialPropertyBlock& Button3D::Block() {
    if (!_mpb) _mpb = std::make_unique<engine::MaterialPropertyBlock>();
    return *_mpb;
}

Button3D* Button3D::InitWithPrefab(const engine::Template* kind) {
    prefab = kind;
    if (_collider) _collider->SetEnabled(true);
    if (!kind) return this;
    const Candy* candy = kind->Prototype().GetComponent<Candy>();
    if (!candy) return this;
    MatchColor1(candy->buttonColor);
    MatchColor2(candy->buttonColor);
    ShowShape(*candy);
    if (textName) {
        textName->SetText(candy->title);
        textName->SetColor(candy->textColor);
        FitName();
    }
    if (spriteBg) spriteBg->SetColor(candy->labelColor);
    return this;
}

void Button3D::ShowShape(const Candy& candy) {
    if (!spriteShape) return;
    const bool show = candy.shapeSprite && AccessibilitySettings::Instance().shapesOnButtons;
    if (show) {
        spriteShape->SetSprite(candy.shapeSprite);
        spriteShape->SetColor(candy.textColor);  // the name's colour reads on the plate
    }
    spriteShape->gameObject()->SetActive(show);
}

void Button3D::FitName() {
    if (!textName || !spriteBg || !spriteBg->sprite()) return;
    if (_nameSize <= 0) {
        _nameSize = textName->characterSize();
        _namePosition = textName->transform()->localPosition();
    }
    textName->SetCharacterSize(_nameSize);
    const auto& sprite = *spriteBg->sprite();
    const float plate = sprite.rect().width / std::max(sprite.pixelsPerUnit(), 1e-3f);
    float room = plate * 0.84f;  // clear of the plate's rounded ends
    glm::vec3 at = _namePosition;
    if (spriteShape && spriteShape->gameObject()->activeSelf()) {
        // The shape takes the plate's left end (local -x: the plate faces the camera); the
        // name centres in what is left.
        room -= shapeRoom;
        at.x += shapeRoom * 0.5f;
    }
    textName->transform()->SetLocalPosition(at);
    const float width = textName->textSize().x;
    if (width > room && width > 0) textName->SetCharacterSize(_nameSize * room / width);
}

const char* Button3D::Key() const {
    if (buttonPosition < 0 || buttonPosition >= static_cast<int>(KEYS.size())) return nullptr;
    // Keys 1, 2, 3 stand for the visible buttons from left to right, however many there are:
    // with fewer than three, the table's keys move down to the ones shown.
    int hidden = 0;
    if (auto* group = GetComponentInParent<ButtonsGroup>())
        for (const auto& b : group->buttons)
            if (b && !b->gameObject()->activeSelf()) ++hidden;
    const int slot = buttonPosition + hidden;
    return slot < static_cast<int>(KEYS.size()) ? KEYS[static_cast<std::size_t>(slot)] : nullptr;
}

Button3D* Button3D::Show() {
    gameObject()->SetActive(true);
    return this;
}

Button3D* Button3D::Hide() {
    gameObject()->SetActive(false);
    return this;
}

engine::Color Button3D::Color() const {
    return textName ? textName->color() : engine::Color(1);
}

std::string Button3D::Text() const {
    return textName ? textName->text() : std::string();
}

void Button3D::MatchColor1(const engine::Color& c) {
    if (!buttonTop) return;
    Block().SetColor(SHADER_PARAM_COLOR1, c);
    buttonTop->SetPropertyBlock(Block());
}

void Button3D::MatchColor2(const engine::Color& c) {
    if (!buttonTop) return;
    Block().SetColor(SHADER_PARAM_COLOR2, c);
    buttonTop->SetPropertyBlock(Block());
}

void Button3D::OnLevelEnded(int /*levelIndex*/) {
    if (_isMouseDown) GameEvents::Instance()->onButtonUp.Invoke(buttonPosition);
    if (_collider) _collider->SetEnabled(false);
    _isMouseDown = false;
    _heldByTouch = false;
    _latched = false;
}

bool Button3D::HitTest(const glm::vec2& screenPosition) const {
    if (!mainCamera) return false;
    const engine::Ray ray = mainCamera->ScreenPointToRay({screenPosition, 0.0f});
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray, hit, engine::Physics::kInfinity, _layerMaskThis)) return false;
    return hit.collider && hit.collider->GetComponentInParent<Button3D>() == this;
}

void Button3D::Press(int finger, const char* logText, bool byTouch) {
    _isMouseDown = true;
    _heldByTouch = byTouch;
    _touchIndex = finger;
    GameEvents::Instance()->onButtonDown.Invoke(buttonPosition);
    if (logText) engine::Log::Info(logText, finger);
}

void Button3D::Release(int finger, const char* logText) {
    _isMouseDown = false;
    _heldByTouch = false;
    GameEvents::Instance()->onButtonUp.Invoke(buttonPosition);
    if (logText) engine::Log::Info(logText, finger);
}

bool Button3D::TapToToggle() {
    return AccessibilitySettings::Instance().tapToTogglePouring;
}

void Button3D::Tap(int finger, bool byTouch) {
    if (_latched) {
        _latched = false;
        Release(finger, "TAP STOP {0}");
        return;
    }
    Press(finger, "TOUCH DOWN {0}", byTouch);
    if (!TapToToggle()) return;
    // Latched: no finger owns it, so lifting or losing one cannot stop the pouring.
    _latched = true;
    _heldByTouch = false;
}

void Button3D::ProcessTouchInput() {
    const auto& touches = engine::Input::touches();
    if (_isMouseDown && !_latched) {
        for (const auto& t : touches) {
            if (t.fingerId != _touchIndex) continue;
            if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled)
                Release(t.fingerId, "TOUCH END {0}");
            return;
        }
        Release(_touchIndex, "TOUCH REMOOVED {0}");
        return;
    }
    for (const auto& t : touches) {
        if (t.phase != engine::TouchPhase::Began || !HitTest(t.position)) continue;
        // Every finger that lands on the button takes it; the last one keeps it. A tap that
        // toggles counts once a frame, or two fingers landing together would undo each other.
        const bool toggles = _latched || TapToToggle();
        Tap(t.fingerId, true);
        if (toggles) return;
    }
}

void Button3D::ProcessMouseInput() {
    if (_isMouseDown && !_latched && engine::Input::GetMouseButtonUp(0)) {
        _touchIndex = 0;
        Release(0, "TOUCH UP {0}");
    } else if ((!_isMouseDown || _latched) && engine::Input::GetMouseButtonDown(0) &&
               HitTest(engine::Input::mousePosition())) {
        Tap(0, false);
    }
    // Keys always hold: the bot and scripts pour with them, and a key takes over a latch.
    const char* key = Key();
    if (!key) return;
    if (engine::Input::GetKeyDown(key)) {
        if (_latched)
            _latched = false;  // already pouring: the key holds it from now on
        else
            Press(0, nullptr, false);
    } else if (engine::Input::GetKeyUp(key) && !_latched) {
        _touchIndex = 0;
        Release(0, nullptr);
    }
}

void Button3D::OnApplicationPause(bool paused) {
    // Away from the game every hold ends (the input is reset); a latch ends with them.
    if (paused && _latched) {
        _latched = false;
        Release(_touchIndex, nullptr);
    }
}

void Button3D::Update() {
    const bool collidable = !_collider || _collider->enabled();
    if (collidable) {
        // A phone runs the touch variant; the desktop the pointer-and-key one, and a finger
        // that holds the button keeps it in the touch variant until it lifts.
        if (_heldByTouch || engine::Input::touchCount() > 0)
            ProcessTouchInput();
        else
            ProcessMouseInput();
    }
    if (buttonTop) {
        engine::Transform* cap = buttonTop->transform();
        const glm::vec3 target = _isMouseDown ? _positionEnd : _positionStart;
        const float k = std::min(1.0f, engine::Time::deltaTime() * pushSpeed);
        cap->SetLocalPosition(cap->localPosition() + (target - cap->localPosition()) * k);
    }
}

}  // namespace game
