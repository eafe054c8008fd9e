#include "engine/render/StillSet.h"

#include <algorithm>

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
    std::uint64_t h = Mix(1, static_cast<std::uint64_t>(r.gameObject()->layer()));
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

bool StillSet::Moved(Renderer& r) {
    const Transform& t = *r.transform();
    if (t.version() == r.stillVersion && r.stillPose[3][3] != 0.0f) return false;
    r.stillVersion = t.version();
    const glm::mat4& m = t.localToWorldMatrix();
    const glm::mat4& was = r.stillPose;
    // How far a point of the renderer's box can have gone: the shift, plus the turn and
    // stretch of its axes over its size.
    const float size = glm::length(r.bounds().extents);
    float turn = 0;
    for (int i = 0; i < 3; ++i)
        turn = std::max(
            turn, glm::length(glm::vec3(m[i] - was[i])) / std::max(glm::length(glm::vec3(m[i])), 1e-6f));
    const float strayed = glm::length(glm::vec3(m[3] - was[3])) + turn * size;
    if (was[3][3] != 0.0f && strayed <= kPoseTolerance * size) return false;
    r.stillPose = m;
    return true;
}

bool StillSet::Casts(const Renderer& r) const {
    return r.castShadows && (casterMask_ & (1u << static_cast<unsigned>(r.gameObject()->layer())));
}

bool StillSet::MayJoin(Renderer& r) const {
    if (!region_ || !Casts(r)) return true;
    const Bounds b = r.bounds().Transformed(joinView_);
    return glm::all(glm::greaterThanEqual(b.min(), joinBox_.min())) &&
           glm::all(glm::lessThanEqual(b.max(), joinBox_.max()));
}

void StillSet::Leave(Renderer& r) {
    if (generation_ == 0 || r.stillGeneration != generation_) return;
    left_.push_back({r.stillBounds, false});
    r.stillGeneration = 0;
    --members_;
}

StillSet::Action StillSet::Update(const Camera& camera, const std::vector<Renderer*>& renderers,
                                  std::uint64_t viewKey, std::uint64_t frame) {
    const auto mask = static_cast<unsigned>(camera.cullingMask);
    auto visible = [mask](const Renderer* r) {
        return r->isActiveAndEnabled() && (mask & (1u << static_cast<unsigned>(r->gameObject()->layer())));
    };
    int present = 0, pending = 0, outside = 0;
    dirty_.swap(left_);
    left_.clear();
    for (Renderer* r : renderers) {
        if (!visible(r)) continue;
        const std::uint64_t stamp = Stamp(*r);
        const bool member = generation_ != 0 && r->stillGeneration == generation_;
        const bool changed = stamp != r->stillStamp;
        if (Moved(*r) || changed) {
            r->stillStamp = stamp;
            r->stillSince = frame;
            if (member) {
                // It leaves; where it was is drawn again without it.
                dirty_.push_back({r->stillBounds, false});
                r->stillGeneration = 0;
                --members_;
            }
            continue;
        }
        if (member)
            ++present;
        else if (frame - r->stillSince >= kStillFrames)
            ++(generation_ == 0 || MayJoin(*r) ? pending : outside);
    }
    const bool steady = viewKey == lastViewKey_;
    lastViewKey_ = viewKey;
    // A member hidden some other way (its layer, the camera's mask) is not found: redraw all.
    const bool valid = generation_ != 0 && present == members_ && viewKey == viewKey_;
    auto due = [&](int waiting) {
        return waiting >= kJoinGroup || (waiting > 0 && frame - patchedAt_ >= kJoinAfter);
    };
    const bool grown = due(pending);
    // Casters waiting outside the kept shadow fit are taken in by drawing it all again, refitted.
    const bool refit = valid && due(outside);
    if (valid && !grown && !refit && dirty_.empty()) return Action::Use;
    if (!valid && (!steady || present + pending < kMinMembers)) {
        // Nothing worth keeping, or a view that is still moving: draw live until it settles.
        Reset();
        return Action::Off;
    }
    const bool whole = !valid || refit;
    if (whole) {
        // Every renderer that has stood still long enough joins, members of the old layer too.
        generation_ = ++nextGeneration;
        members_ = 0;
        viewKey_ = viewKey;
        region_ = false;
        casterMask_ = ~0u;
        dirty_.clear();
    }
    for (Renderer* r : renderers) {
        if (!visible(r) || frame - r->stillSince < kStillFrames || r->stillGeneration == generation_)
            continue;
        if (!whole && !MayJoin(*r)) continue;
        r->stillGeneration = generation_;
        r->stillBounds = r->bounds();
        if (!whole) dirty_.push_back({r->stillBounds, Casts(*r), r});
        ++members_;
    }
    patchedAt_ = frame;
    return whole ? Action::Redraw : Action::Patch;
}

}  // namespace engine
