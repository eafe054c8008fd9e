#include "game/gameplay/SpecularColor.h"

#include "engine/core/GameObject.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/RendererBlocks.h"

namespace game {

void SpecularColor::Start() {
    Apply();
}

void SpecularColor::Update() {
    Apply();
}

void SpecularColor::Apply() {
    if (!_meshRenderer) _meshRenderer = RendererBlocks::FindRenderer(*gameObject());
    if (!_meshRenderer) return;
    if (!_propertyBlock) _propertyBlock = std::make_shared<engine::MaterialPropertyBlock>();
    // Writing an unchanged colour is not a change for the renderer, so this costs no upload.
    RendererBlocks::WriteColor(*_meshRenderer, *_propertyBlock, meshIndex, ColorParam, color);
}

}  // namespace game
