#pragma once
#include <memory>

#include "game/content/Catalogue.h"

namespace engine {
class GameObject;
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace game {

/// The look of lids: a painted cap sitting on the jar's rim at its origin (a short skirt
/// reaches below). Parts in the secondary colour (white knobs, bands) stay white when the
/// MeshColor tints the lid.
class LidModels {
public:
    static std::shared_ptr<engine::Mesh> MeshFor(const LidModel& lid);
    /// Adds the lid renderer to `root` itself.
    static engine::MeshRenderer* Build(engine::GameObject& root, const LidModel& lid);
};

}  // namespace game
