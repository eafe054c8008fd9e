#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Scene;
class GameObject;

/// Progress of a scene load; done once the new scene is built and started.
struct AsyncOperation {
    bool isDone = false;
    float progress = 0.0f;
};

/// The engine's scene service: a registry of scene builders by build index.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    /// Registers (or replaces) the builder of a scene.
    static void Register(int buildIndex, std::string name, Builder builder);
    /// Queues a load that replaces the active scene at the start of the next frame.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    /// Loads at once (tools and tests; the game loads asynchronously).
    static bool LoadSceneNow(int buildIndex);
    static Scene& GetActiveScene();
    static int sceneCountInBuildSettings();
    /// Build index of a registered scene name.
    static std::optional<int> BuildIndexOf(const std::string& name);
    /// The active scene and the scene of survivors, where searches look.
    static std::vector<Scene*> LoadedScenes();
    /// Runs queued loads; the frame loop calls this.
    static void ProcessLoads();
};

/// Keeps a root object (and its subtree) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

/// The first component of type T on an active object of the loaded scenes, or nullptr.
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

}  // namespace engine

#include "engine/core/Scene.h"

template <class T>
T* engine::FindObjectOfType(bool includeInactive) {
    for (Scene* s : SceneManager::LoadedScenes())
        for (auto& r : s->roots())
            if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> engine::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (Scene* s : SceneManager::LoadedScenes())
        for (auto& r : s->roots()) {
            auto found = r->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), found.begin(), found.end());
        }
    return out;
}
