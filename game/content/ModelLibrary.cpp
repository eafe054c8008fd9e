/*
 * Keeps one copy of each mesh, picture and material under a text key and makes it on the first
 * request. The three kinds live in separate maps, so a mesh and a material may use the same key.
 * The object returned is the shared one: changing it changes every model that holds it.
 */
#include "game/content/ModelLibrary.h"

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

namespace game {

ModelLibrary& ModelLibrary::Get() {
    // The library belongs to the current engine, so its contents are not static state of the
    // program.
    return engine::Engine::Current().Get<ModelLibrary>();
}

std::shared_ptr<engine::Mesh> ModelLibrary::Mesh(const std::string& key,
                                                 const std::function<std::shared_ptr<engine::Mesh>()>& make) {
    // operator[] puts in an empty slot when the key is new. References into a std::map stay valid
    // while other keys are added, so make may itself ask the library for something else.
    auto& slot = meshes_[key];
    if (!slot) {
        slot = make();
        // Runs on creation only. make has to return a mesh, since the name is set on it without a
        // null test.
        slot->SetName(key);
    }
    return slot;
}

std::shared_ptr<engine::Texture2D> ModelLibrary::Picture(
    const std::string& key, const std::function<std::shared_ptr<engine::Texture2D>()>& make) {
    auto& slot = pictures_[key];
    // If make returns null the slot stays empty, and the next request calls make again.
    if (!slot) slot = make();
    return slot;
}

std::shared_ptr<engine::Material> ModelLibrary::Shared(
    const std::string& key, const std::function<std::shared_ptr<engine::Material>()>& make) {
    // The key alone decides what is returned: make is ignored once the slot is filled, so two
    // materials with different settings need different keys.
    auto& slot = materials_[key];
    if (!slot) slot = make();
    return slot;
}

std::shared_ptr<engine::Material> ModelLibrary::Candy() {
    return Shared("Candy", [] {
        auto m = engine::Material::Create("Lit", "Candy");
        m->SetFloat("_Smoothness", 0.86f);
        m->SetFloat("_Rim", 0.5f);
        return m;
    });
}

std::shared_ptr<engine::Material> ModelLibrary::Glass() {
    return Shared("Glass", [] { return engine::Material::Create("Glass", "Glass"); });
}

std::shared_ptr<engine::Material> ModelLibrary::Plastic() {
    return Shared("Plastic", [] {
        auto m = engine::Material::Create("Lit", "Plastic");
        m->SetFloat("_Smoothness", 0.78f);
        m->SetFloat("_Rim", 0.4f);
        return m;
    });
}

std::shared_ptr<engine::Material> ModelLibrary::Satin() {
    return Shared("Satin", [] {
        auto m = engine::Material::Create("Lit", "Satin");
        m->SetFloat("_Smoothness", 0.5f);
        m->SetFloat("_Rim", 0.3f);
        return m;
    });
}

std::shared_ptr<engine::Material> ModelLibrary::Gold() {
    return Shared("Gold", [] {
        auto m = engine::Material::Create("Lit", "Gold");
        m->SetFloat("_Smoothness", 0.9f);
        m->SetFloat("_Rim", 0.6f);
        // Gold brings its own base, secondary and specular colours, while the other materials here
        // leave their colours as created.
        m->SetColor("_BaseColor", {1.0f, 0.76f, 0.2f, 1.0f});
        m->SetColor("_SecondaryColor", {0.93f, 0.6f, 0.1f, 1.0f});
        m->SetColor("_SpecColor", {1.0f, 0.93f, 0.7f, 1.0f});
        return m;
    });
}

std::shared_ptr<engine::Material> ModelLibrary::Floor() {
    return Shared("Floor", [] {
        auto m = engine::Material::Create("Lit", "Floor");
        m->SetFloat("_Smoothness", 0.15f);
        // Low smoothness and no rim term set the floor apart from the Lit materials above, whose
        // rim runs from 0.3 to 0.6.
        m->SetFloat("_Rim", 0.0f);
        return m;
    });
}

std::shared_ptr<engine::Material> ModelLibrary::Sprite() {
    return Shared("Sprite", [] { return engine::Material::Create("Sprite", "Sprite"); });
}

std::shared_ptr<engine::Material> ModelLibrary::Backdrop() {
    return Shared("Backdrop", [] { return engine::Material::Create("Unlit", "Backdrop"); });
}

}  // namespace game
