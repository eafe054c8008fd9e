#pragma once
#include <memory>

#include "game/content/Catalogue.h"

namespace engine {
class GameObject;
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace game {

/// The look of podiums: soft, rounded stands from y = 0 up to y = `height`, where the jar
/// stands; the top shows the podium colour, the sides its secondary colour.
class PodiumModels {
public:
    static std::shared_ptr<engine::Mesh> MeshFor(const PodiumModel& podium);
    /// Adds the podium renderer (with its two colours in a property block) to `root` itself.
    static engine::MeshRenderer* Build(engine::GameObject& root, const PodiumModel& podium);
};

}  // namespace game
