#pragma once
#include <memory>

namespace engine {
class GameObject;
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace game {

/// Coin pieces poured in the bonus level: polished gold coins with a raised rim and a star.
class CoinModels {
public:
    /// Coin diameter in world units, about a candy's size.
    static constexpr float kSize = 0.34f;
    static std::shared_ptr<engine::Mesh> MeshFor(float size = kSize);
    /// Adds the coin renderer to `root` itself.
    static engine::MeshRenderer* Build(engine::GameObject& root, float size = kSize);
};

}  // namespace game
