#pragma once
#include <array>
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class MeshRenderer;
class MaterialPropertyBlock;
class Transform;
}  // namespace engine

namespace game {

/// Sits on every jar model: the jar's capacity, the glass shader's shape values and up to
/// five horizontal guide lines. This side keeps the values; the material side pushes them.
class JarDefinition : public engine::Component {
public:
    /// Shader line slots are numbered START_COLOR..END_COLOR.
    static constexpr int START_COLOR = 1;
    static constexpr int END_COLOR = 5;
    /// Height of a cleared slot: below any jar.
    static constexpr float CLEARED_POSITION = -1000.0f;

    /// One guide line: "_Color{n}" and "_Position{n}" (fraction of the jar height).
    struct Line {
        engine::Color color{0, 0, 0, 0};
        float position = CLEARED_POSITION;
    };

    /// Where a lid model is placed.
    engine::Ref<engine::Transform> leadSpawnTrs;
    /// Lid animator of the jar.
    engine::Ref<engine::Animator> animatorLead;
    /// Landed candies that fill the jar and end a level.
    int candiesTotal = 190;
    float meshHeight = 1.0f;
    /// Thickness of a guide line ("_MarkerHeight").
    float thickness = 0.03f;
    float horizontalLimit = 0.38f;
    float depthLimit = 0.0f;
    bool invertDepthLimit = false;

    void Awake() override;

    /// Pushes the shape values (and the lines) to the glass.
    void UpdateMaterial();
    /// Finds the renderer and makes the property block on first use.
    void Check();
    /// Every slot transparent black at CLEARED_POSITION; the next AddColor uses slot 1.
    void ClearColors();
    /// Takes the next slot for a line of `color` at `value` (fraction of the jar height).
    void AddColor(const engine::Color& color, float value);
    /// Rewrites slot `_colorIndex` - 1 without moving the cursor.
    void ReplaceColor(const engine::Color& color, float value);

    /// Lines set since the last clear (may pass END_COLOR: those lines are not shown).
    int colorIndex() const { return _colorIndex; }
    /// Slot n, START_COLOR..END_COLOR.
    const Line& GetLine(int n) const { return _lines[n - START_COLOR]; }

private:
    void SetSlot(int n, const engine::Color& color, float value);
    // Material side: writes every value above into the property block and applies it.
    // Called after each change of the values.
    void ApplyMaterial();

    engine::Ref<engine::MeshRenderer> _meshRenderer;
    std::shared_ptr<engine::MaterialPropertyBlock> _materialPropertyBlock;
    int _colorIndex = 0;
    std::array<Line, END_COLOR - START_COLOR + 1> _lines{};
};

}  // namespace game
