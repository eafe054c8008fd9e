/*
 * Owns a scene's root objects, which go with it, and lists them as non-owning pointers.
 */
#include "engine/core/Scene.h"

namespace engine {

Scene::~Scene() {
    roots_.clear();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

}  // namespace engine
