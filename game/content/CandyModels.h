#pragma once
#include <memory>

#include "game/content/Catalogue.h"

namespace engine {
class GameObject;
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace game {

/// The look of candies: one smooth, glossy mesh per shape and size, coloured by the
/// candy's MeshColor through a property block.
class CandyModels {
public:
    /// The shared mesh of a shape whose largest extent is `size`, centred on the origin;
    /// `detail` 1 and 2 are coarser levels of it.
    static std::shared_ptr<engine::Mesh> MeshFor(CandyShape shape, float size, int detail = 0);
    /// Adds the candy renderer to `root` itself (shared candy material).
    static engine::MeshRenderer* Build(engine::GameObject& root, const CandyKind& kind);
};

}  // namespace game
