/*
 * Decides which renderers a cached picture can stand in for by hashing how each one looks and
 * counting the frames since that hash last changed. Update takes a first pass over the visible
 * renderers to see whether the current layer still holds and how many still ones wait outside it,
 * then a second pass to enlist members when a redraw is due. Membership is not a list here: it is
 * a generation number written on each renderer, which counts only while it equals generation_.
 */
#include "engine/render/StillSet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

// Generations of every layer in the process, so a renderer never matches a layer it was not in.
std::uint64_t nextGeneration = 0;

}  // namespace

std::uint64_t StillSet::Stamp(const Renderer& r) {
    std::uint64_t h = Mix(r.transform()->version(), static_cast<std::uint64_t>(r.gameObject()->layer()));
    // May rebuild the mesh, as TextMesh does, so it must come before version() is read: the stamp
    // then covers the rebuilt mesh.
    Mesh* mesh = const_cast<Renderer&>(r).renderMesh();
    h = Mix(h, reinterpret_cast<std::uintptr_t>(mesh));
    if (mesh) h = Mix(h, mesh->version());
    h = Mix(h, (r.castShadows ? 1u : 0u) | (r.receiveShadows ? 2u : 0u));
    const auto& mats = r.sharedMaterials();
    for (std::size_t i = 0; i < mats.size(); ++i) {
        h = Mix(h, reinterpret_cast<std::uintptr_t>(mats[i].get()));
        if (mats[i]) h = Mix(h, mats[i]->values().version());
        h = Mix(h, r.OverrideStamp(static_cast<int>(i)));
    }
    return h;
}

StillSet::Action StillSet::Update(const Camera& camera, const std::vector<Renderer*>& renderers,
                                  std::uint64_t viewKey, std::uint64_t frame) {
    const auto mask = static_cast<unsigned>(camera.cullingMask);
    int present = 0, pending = 0;
    bool changed = false;
    for (Renderer* r : renderers) {
        if (!r->isActiveAndEnabled() || !(mask & (1u << static_cast<unsigned>(r->gameObject()->layer()))))
            continue;
        const std::uint64_t stamp = Stamp(*r);
        const bool member = generation_ != 0 && r->stillGeneration == generation_;
        // Any change restarts the wait, and one in a member spoils the whole layer.
        if (stamp != r->stillStamp) {
            r->stillStamp = stamp;
            r->stillSince = frame;
            if (member) changed = true;
            continue;
        }
        if (member)
            ++present;
        else if (frame - r->stillSince >= kStillFrames)
            ++pending;
    }
    const bool steady = viewKey == lastViewKey_;
    lastViewKey_ = viewKey;
    // Comparing present with members_ catches members that were disabled, removed or masked out,
    // since those never reach the stamp check.
    const bool valid = generation_ != 0 && !changed && present == members_ && viewKey == viewKey_;
    // Twelve waiting renderers trigger a redraw at once; a single one waits until 90 frames after
    // the last redraw.
    const bool grown = pending >= kRedrawGroup || (pending > 0 && frame - redrawnAt_ >= kRedrawAfter);
    if (valid && !grown) return Action::Use;
    if (!steady || present + pending < kMinMembers) {
        // Nothing worth keeping, or a view that is still moving: draw live until it settles.
        if (!valid) Reset();
        return valid ? Action::Use : Action::Off;
    }
    // Every renderer that has stood still long enough joins, members of the old layer too.
    generation_ = ++nextGeneration;
    // The new generation has already voided every old mark, so nobody needs clearing.
    members_ = 0;
    for (Renderer* r : renderers) {
        if (!r->isActiveAndEnabled() || !(mask & (1u << static_cast<unsigned>(r->gameObject()->layer()))))
            continue;
        if (frame - r->stillSince < kStillFrames) continue;
        r->stillGeneration = generation_;
        ++members_;
    }
    viewKey_ = viewKey;
    redrawnAt_ = frame;
    return Action::Redraw;
}

}  // namespace engine
