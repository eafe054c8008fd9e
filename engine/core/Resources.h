#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"

namespace engine {

/// Named assets: templates by name, other assets (textures, clips, fonts) by type and path.
/// Held in the Engine, so a new engine starts with none.
class Resources {
public:
    /// Registers a template the registry owns; replaces one of the same name.
    static const Template* AddTemplate(std::unique_ptr<Template> tmpl);
    /// Registers a template owned elsewhere (it must outlive the engine's use of it).
    static void RegisterTemplate(const Template* tmpl);
    /// The template with exactly this name, or nullptr.
    static const Template* LoadTemplate(std::string_view name);

    template <class T>
    static void Add(const std::string& path, std::shared_ptr<T> asset) {
        State().assets[{typeid(T), path}] = std::move(asset);
    }
    /// The asset of type T at `path`: a registered one, else what T's loader makes (cached
    /// until UnloadUnusedAssets); nullptr when there is none.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        auto& s = State();
        auto it = s.assets.find({typeid(T), path});
        if (it != s.assets.end()) return std::static_pointer_cast<T>(it->second);
        it = s.loaded.find({typeid(T), path});
        if (it != s.loaded.end()) return std::static_pointer_cast<T>(it->second);
        auto l = s.loaders.find(typeid(T));
        if (l == s.loaders.end()) return nullptr;
        auto made = l->second(path);
        if (made) s.loaded[{typeid(T), path}] = made;
        return std::static_pointer_cast<T>(made);
    }
    /// Drops the loaded assets that nothing but this cache holds, such as a past level's
    /// pictures; registered ones stay. The scene manager calls it after each scene change, so
    /// memory follows what the current scenes use. Returns how many were dropped.
    static int UnloadUnusedAssets();
    /// Installs the function that makes assets of type T on demand.
    template <class T>
    static void SetLoader(std::function<std::shared_ptr<T>(const std::string&)> loader) {
        State().loaders[typeid(T)] = [loader](const std::string& p) -> std::shared_ptr<void> {
            return loader(p);
        };
    }

private:
    struct Registry {
        std::map<std::string, const Template*, std::less<>> templates;
        std::vector<std::unique_ptr<Template>> owned;
        std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> assets;
        /// What the loaders made.
        std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> loaded;
        std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>> loaders;
    };
    static Registry& State() { return Engine::Current().Get<Registry>(); }
};

}  // namespace engine
