/*
 * Loads scenes by running registered builder functions, and keeps an active, a persistent and a
 * prototype scene, each made when first needed. Asynchronous requests only join a queue, which
 * ProcessLoads works off in order. Both it and LoadSceneNow end in SceneRegistry::Load, which
 * tears down the old active scene before building the next and leaves the other two alone. The
 * state they share sits in the current engine's SceneRegistry.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneRegistry.h"

namespace engine {

namespace {
SceneRegistry& Registry() {
    return Engine::Current().Get<SceneRegistry>();
}
}  // namespace

Scene& SceneRegistry::Active() {
    // Objects may be created before any load, so an empty scene is made to hold them.
    if (!active_) active_ = std::make_unique<Scene>("Untitled", -1);
    return *active_;
}

Scene& SceneRegistry::Persistent() {
    if (!persistent_) persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1, Scene::Kind::Persistent);
    return *persistent_;
}

Scene& SceneRegistry::Prototypes() {
    if (!prototypeScene_)
        prototypeScene_ = std::make_unique<Scene>("Prototypes", -1, Scene::Kind::Prototypes);
    return *prototypeScene_;
}

std::vector<Scene*> SceneRegistry::Loaded() {
    // The active scene comes first, so FindObjectOfType prefers its objects. The persistent scene
    // is listed only if it exists; a search does not create it.
    std::vector<Scene*> out{&Active()};
    if (persistent_) out.push_back(persistent_.get());
    return out;
}

// Rereads the list on each turn, since destroying one root may change it. The loop ends only
// because DestroyImmediate takes the root out of the list.
void SceneRegistry::TearDownScene(Scene& scene) {
    while (!scene.roots_.empty()) DestroyImmediate(scene.roots_.back().get());
}

void SceneRegistry::Load(int buildIndex) {
    auto it = entries.find(buildIndex);
    if (it == entries.end()) return;
    if (active_) {
        TearDownScene(*active_);
        active_.reset();
    }
    active_ = std::make_unique<Scene>(it->second.name, buildIndex);
    active_->building_ = true;
    it->second.builder(*active_);
    active_->building_ = false;
    // Starting life cycles may destroy roots or add new ones, so the loop below walks a copy of
    // weak handles, in which a destroyed root reads as empty.
    std::vector<Ref<GameObject>> roots;
    for (auto& r : active_->roots_) roots.emplace_back(r.get());
    for (auto& r : roots)
        if (r) r->RefreshActive();
    // After the new scene took what it shares with the old one: the rest was only the old one's.
    Resources::UnloadUnusedAssets();
}

void SceneRegistry::Shutdown() {
    pending.clear();
    // Both scenes are emptied before either is freed, so code run by the teardown still finds
    // them; once active_ is reset, Active would make a new scene.
    if (active_) TearDownScene(*active_);
    if (persistent_) TearDownScene(*persistent_);
    active_.reset();
    persistent_.reset();
    // These are plain pointers into the prototype scene, so they go before the objects they point
    // to.
    prototypes.clear();
    prototypeScene_.reset();
}

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
    Registry().entries[buildIndex] = {std::move(name), std::move(builder)};
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto& r = Registry();
    if (!r.entries.count(buildIndex)) {
        Log::Error("Scene with build index {0} is not registered", buildIndex);
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    r.pending.push_back({buildIndex, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto index = BuildIndexOf(name);
    if (!index) {
        Log::Error("Scene '{0}' is not registered", name);
        return nullptr;
    }
    return LoadSceneAsync(*index);
}

bool SceneManager::LoadSceneNow(int buildIndex) {
    auto& r = Registry();
    if (!r.entries.count(buildIndex)) {
        Log::Error("Scene with build index {0} is not registered", buildIndex);
        return false;
    }
    r.Load(buildIndex);
    return true;
}

Scene& SceneManager::GetActiveScene() {
    return Registry().Active();
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(Registry().entries.size());
}

std::optional<int> SceneManager::BuildIndexOf(const std::string& name) {
    // The map is ordered by index, so the lowest one wins for a repeated name: the same name at 3
    // and 5 gives 3.
    for (auto& [index, entry] : Registry().entries)
        if (entry.name == name) return index;
    return std::nullopt;
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    return Registry().Loaded();
}

void SceneManager::ProcessLoads() {
    auto& r = Registry();
    if (r.pending.empty()) return;
    // The queue is moved out first, so a load requested while these run joins the fresh list and
    // waits for the next call instead of changing the vector being walked.
    auto queue = std::move(r.pending);
    r.pending.clear();
    for (auto& p : queue) {
        p.op->progress = 0.9f;
        r.Load(p.index);
        p.op->progress = 1.0f;
        p.op->isDone = true;
    }
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Only roots can survive; like the engine we mimic, a child takes its root along.
    GameObject* root = object;
    while (root->parent()) root = root->parent();
    Scene& persistent = Registry().Persistent();
    // A repeated call for an object of the same tree changes nothing.
    if (root->scene() == &persistent) return;
    root->MoveToScene(persistent);
}

}  // namespace engine
