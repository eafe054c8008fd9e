#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

/// A set of root objects. The engine keeps the active scene, the scene of objects that
/// survive loads ("DontDestroyOnLoad") and a hidden one for template prototypes.
class Scene {
public:
    enum class Kind { Normal, Persistent, Prototypes };
    Scene(std::string name, int buildIndex, Kind kind = Kind::Normal)
        : name_(std::move(name)), buildIndex_(buildIndex), kind_(kind) {}
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Kind kind() const { return kind_; }
    /// True while the scene's builder runs: life cycles start when it is done.
    bool building() const { return building_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class GameObject;
    friend class SceneRegistry;
    friend class Template;
    friend class Transform;
    std::string name_;
    int buildIndex_;
    Kind kind_;
    bool building_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
