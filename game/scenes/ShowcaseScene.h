#pragma once
#include <vector>

namespace engine {
class Camera;
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class JarDefinition;

/// The development scene "showcase": the bottle on a podium filled with three kinds of candy
/// in layers, guide lines on the glass, a lid, the ring of dispensers behind it and a
/// background picture, laid out like the game's play field. Reused by render tests and benchmarks.
class ShowcaseScene {
public:
    struct Options {
        /// Candies in the bottle; past its room they heap up over the rim. -1 fills the jar
        /// to about seven eighths of its height.
        int candies = -1;
        /// Catalogue indices of the three layers' kinds, bottom first.
        std::vector<int> kinds = {0, 3, 6};
        int jar = 0;
        int lid = 1;
        int lidColor = 5;
        int podium = 7;
        int background = 4;
        /// Dispensers on the ring (one per kind, then mixes).
        int dispensers = 5;
    };
    /// What the scene is made of.
    struct Content {
        engine::Camera* camera = nullptr;
        engine::GameObject* bottle = nullptr;
        JarDefinition* jar = nullptr;
        std::vector<engine::GameObject*> candies;
        std::vector<engine::GameObject*> dispensers;
    };

    /// Builds the scene into the active scene; loads the catalogue first if needed.
    static Content Build(const Options& options);
};

/// Scene builder registered by name "showcase".
void BuildShowcaseScene(engine::Scene& scene);

}  // namespace game
