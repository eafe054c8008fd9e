/*
 * Keeps a renderer's materials and its layers of property overrides, and enters it in the render
 * system's list while it is enabled. Materials are shared until a caller asks for its own copy.
 * Overrides are looked up per material first, then for the whole renderer, then among the values
 * the renderer sets itself, and a version stamp shows when any of these changed.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"

namespace engine {

// Uses Find, not Get, so that destroying a renderer never creates a render system.
Renderer::~Renderer() {
    if (registryIndex >= 0 && Engine::Exists())
        if (auto* rs = RenderSystem::Find()) rs->Remove(this);
}

void Renderer::OnEnable() {
    RenderSystem::Get().Add(this);
}

void Renderer::OnDisable() {
    if (auto* rs = RenderSystem::Find()) rs->Remove(this);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) materials_.resize(1);
    materials_[0] = std::move(material);
    ownCopy_.resize(materials_.size(), false);
    // The new material is shared again, so the next call to material() makes a new copy. ownCopy_
    // must stay as long as materials_, since both are read with the same index.
    ownCopy_[0] = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    ownCopy_.assign(materials_.size(), false);
}

// Copies on the first call and returns that same copy afterwards. Other holders of the shared
// material do not see changes made through it.
Material* Renderer::material() {
    if (materials_.empty() || !materials_[0]) return nullptr;
    if (!ownCopy_[0]) {
        materials_[0] = std::make_shared<Material>(*materials_[0]);
        ownCopy_[0] = true;
    }
    return materials_[0].get();
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        if (materials_[i] && !ownCopy_[i]) {
            materials_[i] = std::make_shared<Material>(*materials_[i]);
            ownCopy_[i] = true;
        }
        // Empty slots are passed on as null, so indices in the result match the material slots.
        out.push_back(materials_[i].get());
    }
    return out;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    // Setting equal values again is not a change: nothing is sent to the GPU for it.
    if (!block_.SameValues(block.values())) block_ = block.values();
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex) {
    if (materialIndex < 0) {
        SetPropertyBlock(block);
        return;
    }
    const auto i = static_cast<std::size_t>(materialIndex);
    // Grows the lists to reach the index: setting material 2 first makes three slots, with 0 and 1
    // flagged as having no block.
    if (materialBlocks_.size() <= i) {
        materialBlocks_.resize(i + 1);
        hasMaterialBlock_.resize(i + 1, false);
    }
    if (!materialBlocks_[i].SameValues(block.values())) materialBlocks_[i] = block.values();
    // An empty block clears the flag, and lookups then skip this slot.
    hasMaterialBlock_[i] = !block.isEmpty();
}

// Values in own_ are left out; only what was set through a block is returned. A float is kept in
// the x component, and anything that is neither texture nor float is copied as four components.
void Renderer::GetPropertyBlock(MaterialPropertyBlock& dest) const {
    dest.Clear();
    for (const auto& v : block_.values()) {
        if (v.type == PropertyType::Texture)
            dest.SetTexture(Shader::PropertyName(v.id), v.texture);
        else if (v.type == PropertyType::Float)
            dest.SetFloat(v.id, v.value.x);
        else
            dest.SetColor(v.id, v.value);
    }
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& dest, int materialIndex) const {
    dest.Clear();
    const PropertySet* set = materialBlock(materialIndex);
    if (!set) return;
    for (const auto& v : set->values()) {
        if (v.type == PropertyType::Texture)
            dest.SetTexture(Shader::PropertyName(v.id), v.texture);
        else if (v.type == PropertyType::Float)
            dest.SetFloat(v.id, v.value.x);
        else
            dest.SetColor(v.id, v.value);
    }
}

bool Renderer::HasPropertyBlock() const {
    if (!block_.empty()) return true;
    // Tests the flags and not the list size, because slots stay allocated after their block is
    // cleared.
    for (bool b : hasMaterialBlock_)
        if (b) return true;
    return false;
}

const PropertySet* Renderer::materialBlock(int materialIndex) const {
    if (materialIndex < 0 || static_cast<std::size_t>(materialIndex) >= materialBlocks_.size())
        return nullptr;
    const auto i = static_cast<std::size_t>(materialIndex);
    return hasMaterialBlock_[i] ? &materialBlocks_[i] : nullptr;
}

// The fallback works per property, not per block: if the material block holds only id 4, a lookup
// of id 7 still goes on to block_ and own_. Null means that none of them sets it.
const PropertyValue* Renderer::FindOverride(int id, int materialIndex) const {
    if (const auto* mb = materialBlock(materialIndex))
        if (const auto* v = mb->Find(id)) return v;
    if (const auto* v = block_.Find(id)) return v;
    return own_.Find(id);
}

std::uint64_t Renderer::OverrideStamp(int materialIndex) const {
    // The multiplication keeps the two versions from being interchangeable: block 1 with own 2
    // gives a different stamp from block 2 with own 1.
    std::uint64_t h = block_.version() * 0x9e3779b97f4a7c15ull ^ own_.version();
    if (const auto* mb = materialBlock(materialIndex)) h = h * 31 + mb->version();
    return h;
}

Bounds Renderer::bounds() {
    Mesh* m = renderMesh();
    // With no mesh the result is a box of zero size at the object's position.
    if (!m) return {transform()->position(), glm::vec3(0)};
    return m->bounds().Transformed(transform()->localToWorldMatrix());
}

}  // namespace engine
