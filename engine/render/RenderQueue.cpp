/*
 * Groups the renderers a camera can see into batches that can each be one instanced draw, and
 * tracks which instance data must be uploaded again. Build sends each submesh either to a batch
 * found by its BatchKey or to a transparent list, which SortTransparent cuts into runs kept per
 * camera. Batches outlive a pass so that PrepareInstances can compare members with the previous
 * upload and rewrite only what changed. No GL call is made here: names of dropped buffers gather
 * in freed_, and GpuBuffers reports them with those in use.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Counted in Build calls, not frames, so several cameras on one queue age batches faster. Forget
// runs every 60 passes: a batch last used in pass 60 survives pass 300 (240 is not more than 240)
// and goes in pass 360.
constexpr std::uint64_t kBatchKeepPasses = 240;

// Folds `v` into `h` so that the order of the values matters, which keeps swapped fields from
// hashing alike.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

// Covers the inputs of WriteInstance that can change under a fixed shader: transform, overrides
// and material values. Whatever else is written per instance must be mixed in here too, or
// PrepareInstances would keep stale data.
std::uint64_t Stamp(const RenderSlot& s) {
    std::uint64_t h = s.renderer->transform()->version();
    h = Mix(h, s.renderer->OverrideStamp(s.index));
    h = Mix(h, s.material->values().version());
    return h;
}

// What of a material decides whether two renderers can share a draw.
std::uint64_t MaterialKey(const Material& m) {
    // Properties supplied per instance are left out of the hash, so materials that differ only in
    // those, such as in an instanced colour, still share a batch. The material must have a shader.
    const Shader& sh = *m.shader();
    std::uint64_t h = Mix(reinterpret_cast<std::uintptr_t>(&sh), static_cast<std::uint64_t>(m.renderQueue()));
    return Mix(h, m.values().Hash(sh.instancedIds()));
}

// Hash of the overrides that are uniforms rather than per-instance values: renderers whose
// hashes differ cannot share a draw.
std::uint64_t OverrideHash(const Renderer& r, int index, const Shader& shader) {
    const auto& skip = shader.instancedIds();
    std::uint64_t h = r.rendererBlock().Hash(skip);
    h = Mix(h, r.ownProperties().Hash(skip));
    if (const auto* mb = r.materialBlock(index)) h = Mix(h, mb->Hash(skip));
    return h;
}

// Size in pixels of what `b` holds as `camera` sees it: its width taken as the geometric mean
// of the box's sides, which turning the object changes little.
float ProjectedPixels(const Camera& camera, const glm::mat4& view, const Bounds& b) {
    // The floor keeps a flat mesh, with one extent of zero, from collapsing to a size of zero.
    const glm::vec3 e = glm::max(b.extents, glm::vec3(1e-6f));
    const float diameter = 2.0f * std::cbrt(e.x * e.y * e.z);
    if (camera.orthographic)
        return diameter / (2.0f * camera.orthographicSize) * static_cast<float>(camera.pixelHeight());
    const float z = (view * glm::vec4(b.center, 1.0f)).z;
    // At or behind the camera plane the division is meaningless, so a huge size is reported and
    // the batch counts as seen close up.
    if (z <= 1e-3f) return 1e9f;
    // Extents of 1 give a diameter of 2; at depth 10 with a 60 degree field of view and 1080
    // pixels of height that is 2 / (20 * 0.577) * 1080, about 187 pixels.
    return diameter / (2.0f * z * std::tan(glm::radians(camera.fieldOfView) * 0.5f)) *
           static_cast<float>(camera.pixelHeight());
}

bool IsTransparent(const RenderSlot& slot) {
    const Material& m = *slot.material;
    const Shader* sh = m.shader();
    if (m.renderQueue() > 2500 || sh->transparent()) return true;
    if (sh->alphaSlot() < 0) return false;
    // The alpha is read through SlotVector, so an override can make one renderer transparent while
    // others with the same material stay opaque.
    for (const auto& p : sh->properties())
        if (p.instanceSlot == 0 && SlotVector(slot, p).a < 0.999f) return true;
    return false;
}

float ViewDepth(const glm::mat4& view, const glm::vec3& p) {
    return (view * glm::vec4(p, 1.0f)).z;
}

// Levels of detail, then the drawing order of opaque batches.
void Arrange(std::vector<RenderBatch*>& batches, const glm::mat4& view) {
    // A batch draws the level of detail its largest member needs, so coarser levels never
    // split a kind into more draw calls.
    for (RenderBatch* b : batches) {
        // Batches are reused between passes, so the value from an earlier pass must go even when
        // there are no levels now.
        b->shadowMesh = nullptr;
        if (!b->lodSource) continue;
        // The mesh Build set stays when no level is offered or the level lacks this submesh. The
        // key keeps the original mesh, so lookups are unaffected.
        if (Mesh* lod = b->lodSource->MeshForSize(b->maxPixels); lod && b->key.submesh < lod->subMeshCount())
            b->mesh = lod;
        b->shadowMesh = b->lodSource->ShadowMesh();
    }
    // Front to back, so the depth test saves shading.
    std::sort(batches.begin(), batches.end(), [](const RenderBatch* a, const RenderBatch* b) {
        const int qa = a->material->renderQueue(), qb = b->material->renderQueue();
        if (qa != qb) return qa < qb;
        // The depth is that of the member that opened the batch in this pass, not of its nearest
        // one.
        return a->depth < b->depth;
    });
    // Inside a large batch too: a heap of candies is mostly hidden behind its front layer, and
    // drawing that layer first spares shading the rest. An unchanged order uploads nothing.
    std::vector<std::pair<float, RenderSlot>> byDepth;
    for (RenderBatch* b : batches) {
        if (b->members.size() < 16) continue;
        byDepth.clear();
        for (const RenderSlot& m : b->members)
            byDepth.emplace_back(ViewDepth(view, m.renderer->transform()->position()), m);
        // Stability keeps members of equal depth in their incoming order, so a still scene gives
        // PrepareInstances the same sequence each time.
        std::stable_sort(byDepth.begin(), byDepth.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        for (std::size_t k = 0; k < byDepth.size(); ++k) b->members[k] = byDepth[k].second;
    }
}

}  // namespace

std::size_t BatchKeyHash::operator()(const BatchKey& k) const {
    std::uint64_t h = reinterpret_cast<std::uintptr_t>(k.mesh);
    h = Mix(h, static_cast<std::uint64_t>(k.submesh));
    h = Mix(h, k.material);
    h = Mix(h, static_cast<std::uint64_t>(k.layer));
    h = Mix(h, k.overrides);
    // Each flag has its own bit, so casting and still give 5, which no other combination produces.
    h = Mix(h, (k.casts ? 1u : 0u) | (k.receives ? 2u : 0u) | (k.still ? 4u : 0u));
    return static_cast<std::size_t>(h);
}

glm::vec4 SlotVector(const RenderSlot& s, const Shader::Property& prop) {
    // An override on the renderer wins over the material's value, which wins over the shader's
    // default.
    if (const auto* o = s.renderer->FindOverride(prop.id, s.index)) return o->value;
    if (const auto* v = s.material->values().Find(prop.id)) return v->value;
    return prop.defaultValue;
}

Texture* SlotTexture(const RenderSlot& s, const Shader::Property& prop) {
    // An override of another type is passed over and the material is asked next. The returned
    // pointer is borrowed from the property value that holds it.
    if (const auto* o = s.renderer->FindOverride(prop.id, s.index))
        if (o->type == PropertyType::Texture) return o->texture.get();
    if (const auto* v = s.material->values().Find(prop.id))
        if (v->type == PropertyType::Texture) return v->texture.get();
    return nullptr;
}

// Fills 24 floats: the first three rows of the world matrix, then three vectors that start as
// ones. GLM stores columns, so w[c][r] transposes, and the translation lands in out[3], out[7] and
// out[11]. The dropped fourth row is constant for an affine transform. A property in slot 1 goes
// to out[16] to out[19].
void WriteInstance(const RenderSlot& s, const Shader& shader, float* out) {
    const glm::mat4& w = s.renderer->transform()->localToWorldMatrix();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) out[r * 4 + c] = w[c][r];
    for (int k = 0; k < 12; ++k) out[12 + k] = 1.0f;
    for (const auto& prop : shader.properties()) {
        if (prop.instanceSlot < 0 || prop.instanceSlot >= Shader::kInstanceSlots) continue;
        const glm::vec4 v = SlotVector(s, prop);
        std::memcpy(out + 12 + prop.instanceSlot * 4, glm::value_ptr(v), sizeof(float) * 4);
    }
}

// One transparent submesh with its sort values taken once, so that comparisons during the sort
// stay cheap.
struct RenderQueue::TransparentItem {
    RenderSlot slot;
    BatchKey key;
    Mesh* mesh;
    float depth;
    int queue;
    int order;
};

void RenderQueue::Build(const Camera& camera, const std::vector<Renderer*>& renderers,
                        std::uint64_t stillGeneration) {
    const std::uint64_t pass = ++pass_;
    const auto mask = static_cast<unsigned>(camera.cullingMask);
    const glm::mat4 view = camera.worldToCameraMatrix();
    opaque_.clear();
    still_.clear();
    std::vector<TransparentItem> transparent;
    for (Renderer* r : renderers) {
        if (!r->isActiveAndEnabled()) continue;
        const int layer = r->gameObject()->layer();
        if (!(mask & (1u << static_cast<unsigned>(layer)))) continue;
        Mesh* mesh = r->renderMesh();
        if (!mesh || mesh->vertexCount() == 0) continue;
        const float pixels = r->HasLods() ? ProjectedPixels(camera, view, r->bounds()) : 0.0f;
        // A generation of zero means there is no still layer, so a renderer whose own value is
        // also zero does not match by accident.
        const bool member = stillGeneration != 0 && r->stillGeneration == stillGeneration;
        const auto& mats = r->sharedMaterials();
        // Submeshes without a material, and materials beyond the last submesh, are not drawn.
        const int n = std::min(mesh->subMeshCount(), static_cast<int>(mats.size()));
        for (int i = 0; i < n; ++i) {
            Material* m = mats[static_cast<std::size_t>(i)].get();
            if (!m || mesh->GetIndices(i).empty()) continue;
            const RenderSlot slot{r, i, m};
            const bool isTransparent = IsTransparent(slot);
            // Hashing a material is saved while its version stands; a key of zero marks an entry
            // just created by the lookup.
            auto& mk = materialKeys_[m];
            if (mk.first != m->values().version() || mk.second == 0)
                mk = {m->values().version(), MaterialKey(*m)};
            // Transparent submeshes are marked as neither casting nor still, so they stay out of
            // the shadow maps and the still list.
            const BatchKey key{mesh,
                               i,
                               mk.second,
                               layer,
                               OverrideHash(*r, i, *m->shader()),
                               r->castShadows && !isTransparent,
                               r->receiveShadows,
                               member && !isTransparent};
            if (isTransparent) {
                // An opaque material made see-through by its alpha sorts with the transparent ones.
                const int queue = m->renderQueue() > 2500 ? m->renderQueue() : Shader::kTransparentQueue;
                transparent.push_back(
                    {slot, key, mesh, ViewDepth(view, r->bounds().center), queue, r->sortingOrder});
                continue;
            }
            // The map owns batches through pointers, so the raw pointers in opaque_ and still_
            // survive a rehash as later keys are added.
            auto& b = batches_[key];
            if (!b) {
                b = std::make_unique<RenderBatch>();
                b->key = key;
            }
            // The first member in a pass resets the batch and lists it once; later members only
            // append. The GPU buffer and the cached stamps are deliberately not reset, as
            // PrepareInstances compares against them.
            if (b->lastPass != pass) {
                b->mesh = mesh;
                b->lodSource = r->HasLods() ? r : nullptr;
                b->maxPixels = 0;
                b->material = m;
                b->shader = m->shader();
                b->lastPass = pass;
                b->members.clear();
                b->depth = ViewDepth(view, r->transform()->position());
                (key.still ? still_ : opaque_).push_back(b.get());
            }
            b->members.push_back(slot);
            b->maxPixels = std::max(b->maxPixels, pixels);
        }
    }
    Arrange(opaque_, view);
    Arrange(still_, view);
    SortTransparent(camera, transparent);
    // Batches listed in this pass carry its number in lastPass, so this cannot erase one that is
    // about to be drawn.
    if (pass % 60 == 0) Forget(pass);
}

// Forgets batches nothing has drawn for a while.
void RenderQueue::Forget(std::uint64_t pass) {
    // Drops entries for materials that may no longer exist; those in use are hashed again at the
    // next Build.
    materialKeys_.clear();
    for (auto it = batches_.begin(); it != batches_.end();) {
        if (pass - it->second->lastPass > kBatchKeepPasses) {
            // The batch is about to be destroyed, so its buffer name is saved first or nothing
            // could delete the buffer.
            if (it->second->gpuBuffer) freed_.push_back(it->second->gpuBuffer);
            it = batches_.erase(it);
        } else {
            ++it;
        }
    }
}

// Transparent slots back to front, then runs of equal keys become one instanced draw.
void RenderQueue::SortTransparent(const Camera& camera, std::vector<TransparentItem>& items) {
    // Lower queues come first, then greater depths; sortingOrder decides only between exactly
    // equal depths.
    std::stable_sort(items.begin(), items.end(), [](const TransparentItem& a, const TransparentItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.order < b.order;
    });
    auto& runs = runs_[&camera];
    transparent_.clear();
    for (std::size_t i = 0; i < items.size();) {
        // Only neighbours merge, because joining across another item would break the depth order:
        // keys A A B A make three runs.
        std::size_t j = i + 1;
        while (j < items.size() && items[j].key == items[i].key) ++j;
        const std::size_t runIndex = transparent_.size();
        if (runs.size() <= runIndex) runs.push_back(std::make_unique<RenderBatch>());
        RenderBatch* b = runs[runIndex].get();
        // A run is reused by position, so it may now serve another shader or material. Stamps do
        // not record that, and clearing the cache forces a full rewrite.
        if (!(b->key == items[i].key)) b->cachedRenderers.clear();
        b->key = items[i].key;
        b->mesh = items[i].mesh;
        b->material = items[i].slot.material;
        b->shader = b->material->shader();
        b->transparent = true;
        b->lastPass = pass_;
        b->members.clear();
        for (std::size_t k = i; k < j; ++k) b->members.push_back(items[k].slot);
        transparent_.push_back(b);
        i = j;
    }
    // Up to eight spare runs are kept so that small changes do not recreate buffers. With 3 in
    // use, 11 stay as they are, while 12 are cut to 3 and the buffers of the other nine are queued
    // for deletion.
    if (runs.size() > transparent_.size() + 8) {
        for (std::size_t k = transparent_.size(); k < runs.size(); ++k)
            if (runs[k]->gpuBuffer) freed_.push_back(runs[k]->gpuBuffer);
        runs.resize(transparent_.size());
    }
}

// Works on the lists of the latest Build, so a caster outside that camera's culling mask is absent
// too. Still batches come before the others.
std::vector<RenderBatch*> RenderQueue::ShadowCasters(unsigned int casterMask, Casters which) const {
    std::vector<RenderBatch*> casters;
    auto add = [&](const std::vector<RenderBatch*>& list) {
        for (RenderBatch* b : list) {
            if (!b->key.casts || !(casterMask & (1u << static_cast<unsigned>(b->key.layer)))) continue;
            if (which == Casters::All || b->key.still == (which == Casters::Still)) casters.push_back(b);
        }
    };
    add(still_);
    add(opaque_);
    return casters;
}

// Finds the range of instances to upload, as [dirtyBegin, dirtyEnd). If only members 3 and 7
// changed, it is 3 to 8 and includes the unchanged ones between. Each call replaces the range, so
// it has to be used before the next call.
void RenderQueue::PrepareInstances(RenderBatch& b) {
    const std::size_t count = b.members.size();
    if (b.data.size() < count * kInstanceFloats) b.data.resize(count * kInstanceFloats);
    // Resizing keeps the matching front part, so members added at the end are the only ones
    // compared with null and rewritten.
    if (b.cachedRenderers.size() != count) {
        b.cachedRenderers.resize(count, nullptr);
        b.cachedStamps.resize(count, 0);
    }
    std::size_t lo = count, hi = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const RenderSlot& s = b.members[k];
        const std::uint64_t stamp = Stamp(s);
        // The comparison is by position: a renderer that moved within the batch is rewritten even
        // if its own data is the same.
        if (b.cachedRenderers[k] == s.renderer && b.cachedStamps[k] == stamp) continue;
        b.cachedRenderers[k] = s.renderer;
        b.cachedStamps[k] = stamp;
        WriteInstance(s, *b.shader, &b.data[k * kInstanceFloats]);
        lo = std::min(lo, k);
        hi = std::max(hi, k + 1);
    }
    // With no change `lo` still equals count, or both are zero in an empty batch, and the range
    // becomes 0 to 0.
    b.dirtyBegin = lo < hi ? lo : 0;
    b.dirtyEnd = lo < hi ? hi : 0;
}

// Returns a copy and leaves freed_ as it is, so names already dropped are reported again until
// ForgetGpuNames clears them.
std::vector<unsigned int> RenderQueue::GpuBuffers() const {
    std::vector<unsigned int> names = freed_;
    for (const auto& [k, b] : batches_)
        if (b->gpuBuffer) names.push_back(b->gpuBuffer);
    for (const auto& [c, list] : runs_)
        for (const auto& b : list)
            if (b->gpuBuffer) names.push_back(b->gpuBuffer);
    return names;
}

void RenderQueue::ForgetGpuNames() {
    // Zeroes the names without queueing them for deletion. Emptying the renderer cache makes the
    // next PrepareInstances mark the whole batch dirty, so a new buffer is filled completely.
    for (auto& [k, b] : batches_) b->gpuBuffer = 0, b->gpuCapacity = 0, b->cachedRenderers.clear();
    runs_.clear();
    freed_.clear();
}

// Drops the runs kept for a camera and queues their buffers; a camera that has none is ignored.
// The opaque batches are shared between cameras and stay.
void RenderQueue::Remove(const Camera* camera) {
    auto it = runs_.find(camera);
    if (it == runs_.end()) return;
    for (const auto& b : it->second)
        if (b->gpuBuffer) freed_.push_back(b->gpuBuffer);
    runs_.erase(it);
}

}  // namespace engine
