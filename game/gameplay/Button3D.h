#pragma once
#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Collider;
class MaterialPropertyBlock;
class MeshRenderer;
class SpriteRenderer;
class Template;
class TextMesh;
}  // namespace engine

namespace game {

class Candy;

/// A 3D push button standing for one candy kind: held by a finger, the mouse or its key, it
/// sinks and reports presses and releases to the hub with its position.
class Button3D : public engine::Component {
public:
    static constexpr const char* SHADER_PARAM_COLOR1 = "_BaseColor";
    static constexpr const char* SHADER_PARAM_COLOR2 = "_SecondaryColor";
    /// Keyboard key of each button position.
    static constexpr std::array<const char*, 3> KEYS{"3", "2", "1"};
    /// The key that holds this button now: keys 1, 2 and 3 are the visible buttons from left to
    /// right; nullptr when it has none.
    const char* Key() const;

    /// Slot 0..2; also the index of its kind in the level's button list.
    int buttonPosition = 0;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::GameObject> buttonBase;
    engine::Ref<engine::MeshRenderer> buttonTop;
    engine::Ref<engine::TextMesh> textName;
    engine::Ref<engine::SpriteRenderer> spriteBg;
    engine::Ref<engine::Transform> arrowPos;
    /// The candy's shape on the plate, shown with the player's "shapes on buttons" switch.
    engine::Ref<engine::SpriteRenderer> spriteShape;
    /// Width of the plate's end that the shape takes, world units.
    float shapeRoom = 0.26f;
    /// How far the cap sinks, world units.
    float pushDistance = 0.05f;
    /// Cap easing rate, per second.
    float pushSpeed = 10.0f;
    /// The candy kind assigned by InitWithPrefab.
    const engine::Template* prefab = nullptr;

    ~Button3D() override;
    Button3D* InitWithPrefab(const engine::Template* kind);
    Button3D* Show();
    Button3D* Hide();
    /// The name text's colour.
    engine::Color Color() const;
    /// The name text.
    std::string Text() const;
    void MatchColor1(const engine::Color& c);
    void MatchColor2(const engine::Color& c);
    /// Releases a held button and switches the button off for the rest of the scene.
    void OnLevelEnded(int levelIndex);
    /// True when a ray through the screen point first hits this button, on the "Button3D" layer.
    bool HitTest(const glm::vec2& screenPosition) const;
    bool isHeld() const { return _isMouseDown; }
    /// Pouring on after a tap, with "tap to toggle pouring" on: the next tap stops it.
    bool isLatched() const { return _latched; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    /// Shows the kind's shape on the plate when the player asks for shapes, else hides it.
    void ShowShape(const Candy& candy);
    /// Shrinks the name until it fits its plate (long names on small buttons), beside the shape
    /// when one is shown.
    void FitName();
    void ProcessTouchInput();
    void ProcessMouseInput();
    /// The player's switch: a tap starts pouring and the next tap stops it.
    static bool TapToToggle();
    /// A touch or click landed on the button: press, or with the switch on, toggle.
    void Tap(int finger, bool byTouch);
    void Press(int finger, const char* logText, bool byTouch);
    void Release(int finger, const char* logText);
    engine::MaterialPropertyBlock& Block();

    bool _isMouseDown = false;
    bool _heldByTouch = false;  // which input variant owns the hold
    bool _latched = false;      // held by a tap, not by a finger
    glm::vec3 _positionStart{0.0f};
    glm::vec3 _positionEnd{0.0f};
    engine::Ref<engine::Collider> _collider;
    int _layerMaskThis = 0;
    int _touchIndex = 0;
    std::unique_ptr<engine::MaterialPropertyBlock> _mpb;
    float _nameSize = 0;            // the name's designed character size, before fitting
    glm::vec3 _namePosition{0.0f};  // and its designed place on the plate
};

}  // namespace game
