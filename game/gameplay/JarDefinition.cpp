/*
 * Keeps the guide lines and shape values in plain fields and sends them all to the jar's renderer
 * as one property block. Each public change follows the same order: Check finds the renderer and
 * block, the slots are edited, then ApplyMaterial writes everything. Editing a public field
 * directly therefore shows on the glass only after the next such call, for example UpdateMaterial.
 */
#include "game/gameplay/JarDefinition.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void JarDefinition::Awake() {
    UpdateMaterial();
}

void JarDefinition::UpdateMaterial() {
    Check();
    ApplyMaterial();
}

void JarDefinition::ClearColors() {
    Check();
    for (int n = START_COLOR; n <= END_COLOR; ++n) SetSlot(n, engine::Colors::clear, CLEARED_POSITION);
    _colorIndex = 0;
    ApplyMaterial();
}

void JarDefinition::AddColor(const engine::Color& color, float value) {
    Check();
    // Incremented before use, so the first line after a clear takes slot 1. A sixth call raises
    // the count to 6, but SetSlot drops its line.
    ++_colorIndex;
    SetSlot(_colorIndex, color, value);
    ApplyMaterial();
}

void JarDefinition::ReplaceColor(const engine::Color& color, float value) {
    Check();
    SetSlot(_colorIndex - 1, color, value);
    ApplyMaterial();
}

void JarDefinition::SetSlot(int n, const engine::Color& color, float value) {
    // The shader has five slots; other numbers have no visible effect.
    if (n < START_COLOR || n > END_COLOR) return;
    // Slots count from 1 and the array from 0, so slot 5 is stored in _lines[4].
    _lines[n - START_COLOR] = Line{color, value};
}

// ---- Material side -------------------------------------------------------------------
// Check() and ApplyMaterial() connect the values to the glass shader ("_MeshHeight",
// "_MarkerHeight", "_HorizontalLimit", "_DepthLimit", "_InvertDepthLimit" as 1 or 0,
// "_Color{n}" and "_Position{n}" for n = START_COLOR..END_COLOR).

void JarDefinition::Check() {
    // Searches again on each call until a renderer is found. Replacing the block loses nothing,
    // since ApplyMaterial rewrites every value afterwards.
    if (!_meshRenderer) {
        _meshRenderer = gameObject()->GetComponentInChildren<engine::MeshRenderer>(true);
        _materialPropertyBlock = std::make_shared<engine::MaterialPropertyBlock>();
    }
    if (!_materialPropertyBlock) _materialPropertyBlock = std::make_shared<engine::MaterialPropertyBlock>();
}

void JarDefinition::ApplyMaterial() {
    if (!_materialPropertyBlock) return;
    auto& block = *_materialPropertyBlock;
    block.SetFloat("_MeshHeight", meshHeight);
    block.SetFloat("_MarkerHeight", thickness);
    block.SetFloat("_HorizontalLimit", horizontalLimit);
    block.SetFloat("_DepthLimit", depthLimit);
    block.SetFloat("_InvertDepthLimit", invertDepthLimit ? 1.0f : 0.0f);
    for (int n = START_COLOR; n <= END_COLOR; ++n) {
        const Line& line = GetLine(n);
        block.SetColor("_Color" + std::to_string(n), line.color);
        block.SetFloat("_Position" + std::to_string(n), line.position);
    }
    if (_meshRenderer) _meshRenderer->SetPropertyBlock(block);
}

}  // namespace game
