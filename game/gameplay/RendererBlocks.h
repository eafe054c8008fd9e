#pragma once
#include <string_view>

#include "engine/core/Color.h"

namespace engine {
class GameObject;
class MaterialPropertyBlock;
class MeshRenderer;
}  // namespace engine

namespace game {

/// The shared steps of the small tinting components.
class RendererBlocks {
public:
    /// The object's mesh renderer, else the first one among its children (inactive ones too).
    static engine::MeshRenderer* FindRenderer(engine::GameObject& object);
    /// Sets `name` = `color` in the renderer's block (keeping what other components put there)
    /// for every material (`meshIndex` -1) or for material `meshIndex` only.
    static void WriteColor(engine::MeshRenderer& renderer, engine::MaterialPropertyBlock& block,
                           int meshIndex, std::string_view name, const engine::Color& color);
};

}  // namespace game
