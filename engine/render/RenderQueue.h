#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Shader.h"

namespace engine {

class Camera;
class Material;
class Mesh;
class Renderer;
class Texture;

/// One material of one renderer: one instance of a draw.
struct RenderSlot {
    Renderer* renderer = nullptr;
    int index = 0;  // material index
    Material* material = nullptr;
};

/// What renderers must share to be drawn by one call. Materials that differ only in
/// per-instance values (a tinted copy of a shared material) still draw together: the key holds
/// the shader and the other values, not the material.
struct BatchKey {
    const Mesh* mesh = nullptr;
    int submesh = 0;
    std::uint64_t material = 0;
    int layer = 0;
    std::uint64_t overrides = 0;  // hash of the non-instanced overrides
    bool casts = false;
    bool receives = false;
    /// Drawn into the cached still layer.
    bool still = false;
    bool operator==(const BatchKey&) const = default;
};
struct BatchKeyHash {
    std::size_t operator()(const BatchKey& k) const;
};

/// Renderers drawn by one call, with their per-instance data kept from the last pass so that
/// only renderers that changed are sent again.
struct RenderBatch {
    BatchKey key;
    Mesh* mesh = nullptr;
    /// What the shadow pass draws instead (a coarser level), or nullptr for `mesh`.
    Mesh* shadowMesh = nullptr;
    /// A member with levels of detail, and the largest projected size of the members.
    Renderer* lodSource = nullptr;
    float maxPixels = 0;
    Material* material = nullptr;
    const Shader* shader = nullptr;
    bool transparent = false;
    float depth = 0;  // for sorting
    std::vector<RenderSlot> members;

    std::vector<Renderer*> cachedRenderers;
    std::vector<std::uint64_t> cachedStamps;
    std::vector<float> data;
    /// Instances [dirtyBegin, dirtyEnd) changed in the last PrepareInstances.
    std::size_t dirtyBegin = 0, dirtyEnd = 0;
    /// The GPU buffer holding `data` and how many instances it holds (owned by the GL side).
    unsigned int gpuBuffer = 0;
    std::size_t gpuCapacity = 0;
    std::uint64_t lastPass = 0;
};

/// The GL-free half of drawing a camera: gathers the renderers it sees (active, enabled, on a
/// layer of its culling mask, with a mesh), chooses their levels of detail, sorts them (opaque
/// front to back, transparent back to front) and groups them into instanced batches.
class RenderQueue {
public:
    /// Floats of one instance: 3 matrix rows and 3 per-instance vectors.
    static constexpr int kInstanceFloats = 24;

    RenderQueue() = default;
    RenderQueue(const RenderQueue&) = delete;
    RenderQueue& operator=(const RenderQueue&) = delete;

    /// Replaces the lists with what `camera` sees of `renderers` now. With a nonzero
    /// `stillGeneration`, the opaque slots of renderers of that still-layer generation go to
    /// still() instead of opaque().
    void Build(const Camera& camera, const std::vector<Renderer*>& renderers,
               std::uint64_t stillGeneration = 0);

    /// Opaque batches in drawing order: by render queue, then front to back.
    const std::vector<RenderBatch*>& opaque() const { return opaque_; }
    /// Opaque batches of the still layer, in the same order.
    const std::vector<RenderBatch*>& still() const { return still_; }
    /// Transparent runs in drawing order: by render queue, then back to front.
    const std::vector<RenderBatch*>& transparent() const { return transparent_; }
    /// Whose shadows a shadow map holds: everything, the still layer's or the live ones.
    enum class Casters { All, Still, Live };
    /// The opaque batches of `which` that cast shadows for a light casting from layers
    /// `casterMask`.
    std::vector<RenderBatch*> ShadowCasters(unsigned int casterMask, Casters which = Casters::All) const;

    /// Writes the per-instance data of the members that changed since the batch was last
    /// prepared, and marks their range dirty.
    static void PrepareInstances(RenderBatch& batch);

    /// GPU buffers of batches dropped since the last call, for the GL side to delete.
    std::vector<unsigned int> TakeFreedBuffers() { return std::exchange(freed_, {}); }
    /// Every GPU buffer the queue holds.
    std::vector<unsigned int> GpuBuffers() const;
    /// Forgets every GPU name (they died with their context).
    void ForgetGpuNames();
    /// Forgets what was kept for `camera`.
    void Remove(const Camera* camera);

private:
    struct TransparentItem;
    void SortTransparent(const Camera& camera, std::vector<TransparentItem>& items);
    void Forget(std::uint64_t pass);

    std::unordered_map<BatchKey, std::unique_ptr<RenderBatch>, BatchKeyHash> batches_;
    std::unordered_map<const Camera*, std::vector<std::unique_ptr<RenderBatch>>> runs_;
    // Material -> (values version, key); cleared now and then, as materials come and go.
    std::unordered_map<const Material*, std::pair<std::uint64_t, std::uint64_t>> materialKeys_;
    std::vector<RenderBatch*> opaque_;
    std::vector<RenderBatch*> still_;
    std::vector<RenderBatch*> transparent_;
    std::vector<unsigned int> freed_;
    std::uint64_t pass_ = 0;
};

/// The value a slot gives a property: its overrides, else the material, else the default.
glm::vec4 SlotVector(const RenderSlot& slot, const Shader::Property& prop);
/// The texture a slot gives a property, or nullptr.
Texture* SlotTexture(const RenderSlot& slot, const Shader::Property& prop);
/// One instance's data (RenderQueue::kInstanceFloats floats) for `slot` drawn with `shader`.
void WriteInstance(const RenderSlot& slot, const Shader& shader, float* out);

}  // namespace engine
