/*
 * Sends a colour to a renderer from Start and each Update through Apply, which finds the renderer
 * and creates the block on first need.
 */
#include "game/gameplay/MeshColor.h"

#include "engine/core/GameObject.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/RendererBlocks.h"

namespace game {

void MeshColor::Start() {
    Apply();
}

void MeshColor::Update() {
    Apply();
}

void MeshColor::Apply() {
    if (color == _lastColor) return;
    if (!_meshRenderer) _meshRenderer = RendererBlocks::FindRenderer(*gameObject());
    if (!_meshRenderer) return;
    if (!_propertyBlock) _propertyBlock = std::make_shared<engine::MaterialPropertyBlock>();
    RendererBlocks::WriteColor(*_meshRenderer, *_propertyBlock, meshIndex, ColorParam, color);
    // Reached only after a write, so a missing renderer is looked for again next frame.
    _lastColor = color;
}

}  // namespace game
