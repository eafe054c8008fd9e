#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/core/SingletonComponent.h"

namespace engine {
class Template;
class Texture;
}  // namespace engine

namespace game {

class JarCapture;

/// Builds a level's finished jar at run time, in a corner of the scene no camera of the game
/// looks at, and hands out its picture: the stand-in for a missing baked picture. The candies
/// are laid in layers where a pour would leave them (no physics runs for it, so the level
/// being played is not disturbed), and the picture is kept on disk for the next time.
class OnTheFlyLevelRenderer : public SingletonComponent<OnTheFlyLevelRenderer> {
public:
    using TextureCallback = engine::Event<std::shared_ptr<engine::Texture>>;

    /// Pool of candy objects by template, reused between renders.
    class CandyBuffer {
    public:
        std::map<const engine::Template*, std::vector<engine::Ref<engine::GameObject>>> gameObjectsByPrefabs;
        /// The first inactive instance of `tmpl`, else a new one under `parent`.
        engine::GameObject* Instantiate(const engine::Template& tmpl, engine::Transform* parent);
        /// Deactivates every instance; nothing is destroyed.
        void ClearAll();
    };

    /// Parent of the candies.
    engine::Ref<engine::Transform> candySpawnersTrs;
    /// Parent of the jar model.
    engine::Ref<engine::Transform> jarSpawnersTrs;
    TextureCallback onTextureReady;
    bool isRendering = false;
    bool didFinishRendering = false;
    int renderingLevelIndex = -1;
    CandyBuffer candyBuffer;
    engine::Ref<engine::GameObject> oldJarGo;
    /// Side of the picture in pixels.
    int pictureSize = 512;
    /// Folder of the kept pictures ("" keeps none).
    std::string cacheDir;

    /// Answers with the held picture when one is finished, renders one when idle, and drops
    /// the request while a render runs.
    void RenderLevelTexture(int levelIndex,
                            std::function<void(std::shared_ptr<engine::Texture>)> levelCallback);
    /// Forgets the held picture, so the next request renders anew.
    void ClearReset();
    void ContextMenu_RenderLevelTexture() { RenderLevelTexture(26, nullptr); }

    /// Makes jar model `jarIndex` under `parent` with the candies `pourOrder(capacity)` gives
    /// laid from the bottom up (pooled, out of the physics world), and lid `lid` in colour `color` (-1: none)
    /// closed on it; nullptr when the jar does not exist.
    engine::GameObject* BuildFinishedJar(
        int jarIndex, const std::function<std::vector<const engine::Template*>(int)>& pourOrder, int lid,
        int color, engine::Transform* parent);
    /// Puts every pooled candy back, inactive.
    void ReleaseCandies();

    /// Where the picture of a level is kept under `cacheDir`.
    std::string CachedFile(int levelIndex) const;

    OnTheFlyLevelRenderer();
    ~OnTheFlyLevelRenderer() override;
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine RenderLevelTextureCo(int levelIndex,
                                         std::function<void(std::shared_ptr<engine::Texture>)> levelCallback);
    void Finish(std::shared_ptr<engine::Texture> texture,
                const std::function<void(std::shared_ptr<engine::Texture>)>& callback);

    std::unique_ptr<JarCapture> _capture;
    std::shared_ptr<engine::Texture> _held;
};

}  // namespace game
