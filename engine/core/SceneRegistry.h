#pragma once
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

class Template;

/// Engine service behind SceneManager: the registered builders and the loaded scenes.
class SceneRegistry {
public:
    struct Entry {
        std::string name;
        SceneManager::Builder builder;
    };

    Scene& Active();
    Scene& Persistent();
    Scene& Prototypes();
    /// Active and persistent scenes, the ones searches look in.
    std::vector<Scene*> Loaded();
    void Load(int buildIndex);
    /// Tears every scene down; the engine calls this before it goes.
    void Shutdown();

    std::map<int, Entry> entries;
    struct Pending {
        int index;
        std::shared_ptr<AsyncOperation> op;
    };
    std::vector<Pending> pending;
    std::unordered_map<const Template*, GameObject*> prototypes;

private:
    static void TearDownScene(Scene& scene);
    std::unique_ptr<Scene> active_, persistent_, prototypeScene_;
};

}  // namespace engine
