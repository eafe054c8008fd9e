/*
 * Colours a jar's badge and then activates its object, which the level builder leaves hidden;
 * without a circle the colour is still stored.
 */
#include "game/modes/ChallengeMarker.h"

#include "engine/core/GameObject.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void ChallengeMarker::Show(const engine::Color& color) {
    _color = color;
    if (circle) {
        engine::MaterialPropertyBlock block;
        block.SetColor("_BaseColor", color);
        circle->SetPropertyBlock(block);
    }
    gameObject()->SetActive(true);
}

}  // namespace game
