#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {
class Material;
class Mesh;
class Texture2D;
}  // namespace engine

namespace game {

/// Engine service sharing the meshes, materials and pictures of the game's models: every
/// candy of a kind uses the same mesh and material, so the renderer draws them together.
class ModelLibrary {
public:
    static ModelLibrary& Get();

    /// The mesh under `key`, made by `make` on first use.
    std::shared_ptr<engine::Mesh> Mesh(const std::string& key,
                                       const std::function<std::shared_ptr<engine::Mesh>()>& make);
    /// The picture under `key`, made by `make` on first use.
    std::shared_ptr<engine::Texture2D> Picture(
        const std::string& key, const std::function<std::shared_ptr<engine::Texture2D>()>& make);

    /// Glossy sugar-coated candy.
    std::shared_ptr<engine::Material> Candy();
    /// Clean jar glass.
    std::shared_ptr<engine::Material> Glass();
    /// Shiny painted lids, handles, buttons.
    std::shared_ptr<engine::Material> Plastic();
    /// Satin podiums and bases.
    std::shared_ptr<engine::Material> Satin();
    /// Polished gold.
    std::shared_ptr<engine::Material> Gold();
    /// Matte floor that takes the shadow.
    std::shared_ptr<engine::Material> Floor();
    /// Pictures and label plates.
    std::shared_ptr<engine::Material> Sprite();
    /// Opaque, unlit backdrop pictures.
    std::shared_ptr<engine::Material> Backdrop();

private:
    std::shared_ptr<engine::Material> Shared(const std::string& key,
                                             const std::function<std::shared_ptr<engine::Material>()>& make);
    std::map<std::string, std::shared_ptr<engine::Mesh>> meshes_;
    std::map<std::string, std::shared_ptr<engine::Material>> materials_;
    std::map<std::string, std::shared_ptr<engine::Texture2D>> pictures_;
};

}  // namespace game
