#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/PropertySet.h"

namespace engine {

class Material;
class MaterialPropertyBlock;
class Mesh;

/// Base of everything drawn in 3D: materials (one per submesh), property blocks for the whole
/// renderer or one material, shadow flags. Enabled renderers on active objects are drawn.
/// A subclass overriding OnEnable/OnDisable must call these first.
class Renderer : public Component {
public:
    ~Renderer() override;

    /// The first material, or null.
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    /// This renderer's own copy of its first material, made on first use (it stops sharing).
    Material* material();
    /// Own copies of every material, made on first use.
    std::vector<Material*> materials();

    /// Copies `block` as the overrides of every material; an empty block removes them.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    /// Copies `block` as the overrides of material `materialIndex` only.
    void SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex);
    /// Copies the renderer-wide overrides into `dest`.
    void GetPropertyBlock(MaterialPropertyBlock& dest) const;
    void GetPropertyBlock(MaterialPropertyBlock& dest, int materialIndex) const;
    bool HasPropertyBlock() const;

    bool castShadows = true;
    bool receiveShadows = true;
    /// Draw order among transparent renderers at the same distance; higher draws later.
    int sortingOrder = 0;

    /// World-space box around what is drawn.
    Bounds bounds();
    /// The mesh to draw, or nullptr (sprites and text build theirs on demand).
    virtual Mesh* renderMesh() = 0;
    /// True when coarser meshes stand in while the renderer is small on screen.
    virtual bool HasLods() const { return false; }
    /// The mesh for a projected size in pixels (the mean side of the bounds on screen).
    virtual Mesh* MeshForSize(float /*pixels*/) { return renderMesh(); }
    /// The mesh the shadow pass draws: the coarsest one.
    virtual Mesh* ShadowMesh() { return renderMesh(); }

    // For the renderer: value lookups in override order (material block, renderer block, own).
    const PropertyValue* FindOverride(int id, int materialIndex) const;
    /// Versions of everything that feeds the per-instance data of one material slot.
    std::uint64_t OverrideStamp(int materialIndex) const;
    const PropertySet* materialBlock(int materialIndex) const;
    const PropertySet& rendererBlock() const { return block_; }
    const PropertySet& ownProperties() const { return own_; }
    int registryIndex = -1;  // slot in the RenderSystem's list
    // For the still layer: what the renderer last looked like (all but its pose), the pose it
    // has kept since frame `stillSince`, the layer it was drawn into and where it was then.
    std::uint64_t stillStamp = 0;
    std::uint64_t stillSince = 0;
    std::uint64_t stillGeneration = 0;
    Bounds stillBounds;              // where it was when it joined
    std::uint64_t stillVersion = 0;  // transform version when the pose was last looked at
    glm::mat4 stillPose{0.0f};

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Values the renderer itself sets (sprite picture and colour, text atlas); blocks win.
    PropertySet own_;

private:
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> ownCopy_;
    PropertySet block_;
    std::vector<PropertySet> materialBlocks_;
    std::vector<bool> hasMaterialBlock_;
};

}  // namespace engine
