#include "engine/render/RenderSystem.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/BatchDrawer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPasses.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/StillLayer.h"
#include "engine/render/StillSet.h"

namespace engine {

namespace {

// Folds one value into a running hash. The old hash is shifted and added in, so the same values in
// another order give another result.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

// Hashes the raw bytes of a value, so T must have no padding: stray padding bytes would change the
// key while the value stayed the same.
template <typename T>
std::uint64_t MixBytes(std::uint64_t h, const T& value) {
    const auto* p = reinterpret_cast<const unsigned char*>(&value);
    for (std::size_t i = 0; i < sizeof(T); ++i) h = Mix(h, p[i]);
    return h;
}

// Everything but the renderers that the still layer's picture depends on.
std::uint64_t ViewKey(const Camera& camera, const Light* light, const RenderSettings& settings) {
    std::uint64_t h = MixBytes(0, camera.worldToCameraMatrix());
    h = MixBytes(h, camera.projectionMatrix());
    h = MixBytes(h, camera.pixelRect());
    h = MixBytes(h, camera.backgroundColor);
    h = Mix(h, static_cast<std::uint64_t>(camera.cullingMask));
    // Width fills the upper 32 bits and height the lower: 1280x720 becomes 1280 * 2^32 + 720,
    // which differs from 720x1280.
    h = Mix(h,
            static_cast<std::uint64_t>(Screen::width()) << 32 | static_cast<std::uint32_t>(Screen::height()));
    h = MixBytes(h, settings);
    // Without a light the key covers the camera, screen and settings only.
    if (!light) return h;
    h = Mix(h, light->transform()->version());
    h = MixBytes(h, light->color);
    h = MixBytes(h, light->intensity);
    h = MixBytes(h, light->shadowStrength);
    h = Mix(h, static_cast<std::uint64_t>(light->shadows));
    h = Mix(h, static_cast<std::uint64_t>(light->shadowResolution));
    return Mix(h, static_cast<std::uint64_t>(light->shadowCasterMask));
}

constexpr int kLayerShadows = 1;
constexpr int kLiveShadows = 2;  // what moves (or has just joined) alone, in the layer's fit

// The shadows of the map `casters` drew, laid on a picture drawn by `picture`.
StillLayer::Shadows ShadowsOn(const PassState& casters, const PassState& picture) {
    return {casters.shadowMap,      casters.lightViewProj, picture.viewProj,  picture.cameraPos,
            casters.shadowStrength, casters.texel,         casters.normalBias};
}

Bounds Around(const std::vector<RenderBatch*>& batches) {
    Bounds box;
    bool any = false;
    for (const RenderBatch* b : batches)
        for (const RenderSlot& s : b->members) {
            const Bounds rb = s.renderer->bounds();
            if (any) {
                box.Encapsulate(rb);
            } else {
                box = rb;
                any = true;
            }
        }
    return box;
}

// Screen rectangles (x, y, width, height in pixels) of one camera's still layer, merged until
// none overlap, so a pass over each touches every pixel once.
class DirtyRects {
public:
    /// Shadows are swept in the light's view of `fit` (none without one).
    DirtyRects(const Camera& camera, const ShadowFit* fit, const Bounds& layer)
        : lightView_(fit ? fit->view : glm::mat4(1)),
          toWorld_(glm::inverse(lightView_)),
          viewProj_(camera.projectionMatrix() * camera.worldToCameraMatrix()),
          layer_(layer.Transformed(lightView_)),
          shadows_(fit != nullptr) {
        const Rect pr = camera.pixelRect();
        view_ = {static_cast<int>(pr.x), static_cast<int>(pr.y), static_cast<int>(pr.width),
                 static_cast<int>(pr.height)};
    }

    /// What a shadow stops at: in a heap, past two of its own sizes behind the first thing
    /// behind it, a caster's shadow falls only where that thing's already does.
    void StopAt(const std::vector<RenderBatch*>& casters) {
        for (const RenderBatch* b : casters)
            for (const RenderSlot& m : b->members)
                stoppers_.push_back(m.renderer->bounds().Transformed(lightView_));
    }

    /// Adds where `box` and its shadow on the layer show: the box swept away from the light
    /// until the shadow stops.
    void AddWithShadow(const Bounds& box) {
        const Bounds lb = box.Transformed(lightView_);
        glm::vec3 hi = glm::min(lb.max(), layer_.max());
        if (shadows_) hi.z = std::min(layer_.max().z, Reach(lb).y);
        AddLightBox(glm::max(lb.min(), layer_.min()), hi);
    }
    /// Adds only where the shadow of a live `box` lands on what casts in the layer (a backdrop
    /// far behind keeps none).
    void AddShadowOnly(const Bounds& box) {
        const Bounds lb = box.Transformed(lightView_);
        const glm::vec2 span = Reach(lb);
        if (!shadows_ || span.x >= 1e30f) return;
        glm::vec3 lo = glm::max(lb.min(), layer_.min()), hi = glm::min(lb.max(), layer_.max());
        lo.z = std::max(span.x, layer_.min().z);
        hi.z = std::min(span.y, layer_.max().z);
        AddLightBox(lo, hi);
    }

    /// Whether `box` meets what was added, in the light's view: a renderer that does not
    /// stands in no added shadow, and its pixels in the rectangles stay as they are.
    bool Reaches(const Bounds& box) const {
        const Bounds lb = box.Transformed(lightView_);
        for (const auto& [lo, hi] : boxes_)
            if (glm::all(glm::lessThanEqual(lb.min(), hi)) && glm::all(glm::greaterThanEqual(lb.max(), lo)))
                return true;
        return false;
    }

private:
    // A box in the light's view, as the camera sees it.
    void AddLightBox(const glm::vec3& lo, const glm::vec3& hi) {
        if (glm::any(glm::greaterThan(lo, hi))) return;
        boxes_.emplace_back(lo, hi);
        glm::ivec2 a(view_.x + view_.z, view_.y + view_.w), b(view_.x, view_.y);
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
            const glm::vec4 c = viewProj_ * (toWorld_ * glm::vec4(corner, 1.0f));
            if (c.w <= 1e-4f) {  // around the camera: all of it
                a = {view_.x, view_.y};
                b = {view_.x + view_.z, view_.y + view_.w};
                break;
            }
            const glm::vec2 ndc = glm::clamp(glm::vec2(c) / c.w, glm::vec2(-1), glm::vec2(1));
            const glm::vec2 px =
                glm::vec2(view_.x, view_.y) + (ndc * 0.5f + 0.5f) * glm::vec2(view_.z, view_.w);
            a = glm::min(a, glm::ivec2(glm::floor(px)) - 1);
            b = glm::max(b, glm::ivec2(glm::ceil(px)) + 1);
        }
        a = glm::max(a, glm::ivec2(view_.x, view_.y));
        b = glm::min(b, glm::ivec2(view_.x + view_.z, view_.y + view_.w));
        if (b.x > a.x && b.y > a.y) Merge({a.x, a.y, b.x - a.x, b.y - a.y});
    }

public:
    const std::vector<glm::ivec4>& rects() const { return rects_; }
    /// The share of the view the rectangles cover.
    float Coverage() const {
        double area = 0;
        for (const auto& r : rects_) area += static_cast<double>(r.z) * r.w;
        return static_cast<float>(area / std::max(1.0, static_cast<double>(view_.z) * view_.w));
    }

private:
    // Where in the light's depth the shadow of `lb` lands: from the first caster behind it to
    // two of its sizes further; without one, x is 1e30 and y as deep as the casters go.
    glm::vec2 Reach(const Bounds& lb) const {
        float first = 1e30f, depth = 0, end = lb.max().z;
        for (const Bounds& st : stoppers_) end = std::max(end, st.max().z);
        for (const Bounds& st : stoppers_) {
            if (st.min().z < lb.center.z || st.min().z >= first) continue;
            if (st.max().x < lb.min().x || st.min().x > lb.max().x || st.max().y < lb.min().y ||
                st.min().y > lb.max().y)
                continue;
            first = st.min().z;
            depth = std::min(st.size().z, lb.size().z);
        }
        return {first, first < 1e30f ? first + 2.0f * depth : end};
    }
    static glm::ivec4 Union(const glm::ivec4& a, const glm::ivec4& b) {
        const glm::ivec2 lo = glm::min(glm::ivec2(a), glm::ivec2(b));
        const glm::ivec2 hi =
            glm::max(glm::ivec2(a) + glm::ivec2(a.z, a.w), glm::ivec2(b) + glm::ivec2(b.z, b.w));
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    static long long Area(const glm::ivec4& r) { return static_cast<long long>(r.z) * r.w; }
    // Joins rectangles whose union wastes little, and any once there are many (each costs a pass
    // of draw calls). Overlaps may stay: drawing a part twice gives the same picture.
    void Merge(glm::ivec4 r) {
        for (bool grew = true; grew;) {
            grew = false;
            for (std::size_t i = 0; i < rects_.size(); ++i) {
                const glm::ivec4 u = Union(rects_[i], r);
                if (rects_.size() < kMaxRects && 4 * Area(u) > 5 * (Area(rects_[i]) + Area(r))) continue;
                r = u;
                rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
                grew = true;
                break;
            }
        }
        rects_.push_back(r);
    }
    static constexpr std::size_t kMaxRects = 6;

    glm::mat4 lightView_, toWorld_, viewProj_;
    Bounds layer_;  // in the light's view
    bool shadows_;
    std::vector<Bounds> stoppers_;                        // in the light's view
    std::vector<std::pair<glm::vec3, glm::vec3>> boxes_;  // what was added, in the light's view
    glm::ivec4 view_{0};
    std::vector<glm::ivec4> rects_;
};

// Whether what `box` holds shows inside any of `rects`, as `viewProj` sees it in `view`.
bool Meets(const Bounds& box, const glm::mat4& viewProj, const glm::ivec4& view,
           const std::vector<glm::ivec4>& rects) {
    glm::vec2 a(1e9f), b(-1e9f);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 e((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        const glm::vec4 c = viewProj * glm::vec4(box.center + e * box.extents, 1.0f);
        if (c.w <= 1e-4f) return true;
        const glm::vec2 px =
            glm::vec2(view.x, view.y) + (glm::vec2(c) / c.w * 0.5f + 0.5f) * glm::vec2(view.z, view.w);
        a = glm::min(a, px);
        b = glm::max(b, px);
    }
    for (const glm::ivec4& r : rects)
        if (a.x <= static_cast<float>(r.x + r.z) && b.x >= static_cast<float>(r.x) &&
            a.y <= static_cast<float>(r.y + r.w) && b.y >= static_cast<float>(r.y))
            return true;
    return false;
}

// A patch covering more than this share of the view costs as much as drawing the layer again.
constexpr float kPatchCoverage = 0.6f;

bool Inside(const Bounds& box, const ShadowFit& fit) {
    const Bounds lb = box.Transformed(fit.view);
    return glm::all(glm::greaterThanEqual(lb.min(), fit.lo)) &&
           glm::all(glm::lessThanEqual(lb.max(), fit.hi));
}

unsigned CasterMask(const Light* light) {
    return light ? static_cast<unsigned>(light->shadowCasterMask) : 0u;
}

}  // namespace

struct RenderSystem::Gpu {
    using Casters = RenderQueue::Casters;
    RenderDevice device;
    RenderQueue queue;
    StillSet still;
    StillLayer layer;
    const Camera* stillCamera = nullptr;
    // How the layer was lit and where its members stand: patches are drawn the same way.
    PassState baked;
    ShadowFit fit;
    bool fitted = false;
    Bounds layerBounds;

    // What the still layer does for `camera` this frame: only the main camera drawing the
    // whole screen keeps one.
    StillSet::Action StillAction(const Camera& camera, const Light* light, const RenderSystem& rs) {
        const bool clears = camera.clearFlags == CameraClearFlags::SolidColor ||
                            camera.clearFlags == CameraClearFlags::Skybox;
        if (!rs.stillLayer() || camera.targetTexture() || !clears || &camera != Camera::main())
            return StillSet::Action::Off;
        // What the still set has learned belongs to one camera, so a change of main camera starts
        // it afresh.
        if (stillCamera != &camera) {
            still.Reset();
            stillCamera = &camera;
        }
        return still.Update(camera, rs.renderers(), ViewKey(camera, light, rs.settings_),
                            static_cast<std::uint64_t>(Time::frameCount()));
    }

    // Draws the whole layer, with shadows of its own members only: a moving caster would leave
    // its shadow behind in the picture. False when its target is unavailable.
    bool DrawLayer(BatchDrawer& drawer, const Camera& camera, const Light* light, int samples,
                   RenderStats& stats) {
        ++stats.stillLayerRedraws;
        const auto casters = queue.ShadowCasters(CasterMask(light), Casters::Still);
        baked = CameraPassState(camera, light);
        // Fitted around the live casters too: they are what may join later.
        fitted = light && FitShadow(*light, queue.ShadowCasters(CasterMask(light)), fit);
        if (fitted) still.SetJoinRegion(fit.view, Bounds::FromMinMax(fit.lo, fit.hi), CasterMask(light));
        ShadowPass(device, drawer, light, casters, baked, kLayerShadows, fitted ? &fit : nullptr);
        layerBounds = Around(queue.still());
        if (!layer.BeginRedraw(device, camera, samples)) return false;
        OpaquePass(drawer, queue.still(), baked);
        layer.EndRedraw();
        return true;
    }

    // Draws the layer again where members joined or left and where their shadows fall, in the
    // shadow map's old fit so that the rest stays as it was; all of it when that is most of it.
    bool PatchLayer(BatchDrawer& drawer, const Camera& camera, const Light* light, int samples,
                    RenderStats& stats) {
        const Bounds was = layerBounds;
        layerBounds = Around(queue.still());
        Bounds reach = was;
        reach.Encapsulate(layerBounds);
        DirtyRects dirty(camera, fitted ? &fit : nullptr, reach);
        dirty.StopAt(queue.ShadowCasters(CasterMask(light), Casters::Still));
        for (const StillSet::Change& c : still.dirty()) {
            // A newcomer casting from outside the kept fit would cast nothing.
            if (fitted && c.castsIn && !Inside(c.box, fit))
                return DrawLayer(drawer, camera, light, samples, stats);
            dirty.AddWithShadow(c.box);
        }
        // Newcomers alone cost what they are, however much of the view they shade.
        const bool joining = OnlyJoined() && layer.CanShade();
        if (!joining && dirty.Coverage() > kPatchCoverage)
            return DrawLayer(drawer, camera, light, samples, stats);
        const auto newcomers = fitted ? BakeShadows(drawer, light) : std::vector<RenderBatch*>{};
        if (joining) return JoinLayer(drawer, camera, light, samples, newcomers, stats);
        const auto under = Under(drawer, camera, dirty.rects());
        if (!layer.BeginAdd(camera, samples)) return false;
        for (const glm::ivec4& r : dirty.rects()) {
            layer.Clear(camera, r);
            OpaquePass(drawer, under, baked);
            stats.stillLayerPatchPixels += r.z * r.w;
        }
        layer.EndRedraw();
        return true;
    }

    bool OnlyJoined() const {
        return std::ranges::all_of(still.dirty(), [](const StillSet::Change& c) { return c.joined; });
    }

    // Newcomers alone are drawn into the layer: what they stand in front of stays, and their
    // shadows are laid on what is already there as moving casters' shadows are on each frame.
    // `casters`: the newcomers that cast, as BakeShadows sent them.
    bool JoinLayer(BatchDrawer& drawer, const Camera& camera, const Light* light, int samples,
                   const std::vector<RenderBatch*>& casters, RenderStats& stats) {
        std::unordered_set<const Renderer*> fresh;
        DirtyRects shadows(camera, fitted ? &fit : nullptr, layerBounds);
        shadows.StopAt(queue.ShadowCasters(CasterMask(light), Casters::Still));
        for (const StillSet::Change& c : still.dirty()) {
            fresh.insert(c.joined);
            if (c.castsIn) shadows.AddShadowOnly(c.box);
        }
        const auto& rects = shadows.rects();
        auto isFresh = [&](const RenderSlot& m) { return fresh.contains(m.renderer); };
        PassState cast;
        if (fitted && baked.shadowMap && !rects.empty())
            ShadowPass(device, drawer, light, casters, cast, kLiveShadows, &fit);
        const auto newcomers = Cut(drawer, parts, queue.still(), isFresh);
        if (cast.shadowMap) layer.ShadeLayer(camera, ShadowsOn(cast, baked), rects);
        if (!layer.BeginAdd(camera, samples)) return false;
        OpaquePass(drawer, newcomers, baked);
        for (const glm::ivec4& r : rects) stats.stillLayerPatchPixels += r.z * r.w;
        layer.EndRedraw();
        return true;
    }

    // The layer's shadow map after a patch. Renderers that only joined add to it, so it is kept
    // and only they are drawn into it; one that left takes its shadow with it, so all is drawn.
    // Returns the newcomers that cast, sent to the GPU (none when something left).
    std::vector<RenderBatch*> BakeShadows(BatchDrawer& drawer, const Light* light) {
        const auto casters = queue.ShadowCasters(CasterMask(light), Casters::Still);
        std::unordered_set<const Renderer*> fresh;
        bool left = false;
        for (const StillSet::Change& c : still.dirty()) {
            left = left || !c.joined;
            if (c.joined && c.castsIn) fresh.insert(c.joined);
        }
        const auto newcomers = left ? std::vector<RenderBatch*>{}
                                    : Cut(drawer, freshParts, casters,
                                          [&](const RenderSlot& m) { return fresh.contains(m.renderer); });
        if (left || !baked.shadowMap) {
            baked.shadowMap = 0;  // unless something still casts
            ShadowPass(device, drawer, light, casters, baked, kLayerShadows, &fit);
        } else if (!newcomers.empty()) {
            ShadowPass(device, drawer, light, newcomers, baked, kLayerShadows, &fit, kLayerShadows);
        }
        return newcomers;
    }

    // Where live casters' shadows can fall on the layer (`rects`), and, when `under`, the
    // layer's renderers that stand in those shadows, to be drawn again there.
    std::vector<RenderBatch*> LiveShadows(BatchDrawer& drawer, const Camera& camera, const Light* light,
                                          const PassState& pass, std::vector<glm::ivec4>& rects, bool under) {
        rects.clear();
        if (!light || !pass.shadowMap) return {};
        const auto casters = queue.ShadowCasters(CasterMask(light), Casters::Live);
        if (casters.empty()) return {};
        ShadowFit liveFit;
        if (!FitShadow(*light, casters, liveFit)) return {};
        DirtyRects where(camera, &liveFit, layerBounds);
        where.StopAt(queue.ShadowCasters(CasterMask(light), Casters::Still));
        for (const RenderBatch* b : casters)
            for (const RenderSlot& m : b->members) where.AddShadowOnly(m.renderer->bounds());
        rects = where.rects();
        return rects.empty() || !under ? std::vector<RenderBatch*>{} : Under(drawer, camera, rects, &where);
    }

    // The layer's batches cut down to the members that show in `rects` (and that `reach`
    // reaches, when given), sent to the GPU.
    std::vector<RenderBatch*> Under(BatchDrawer& drawer, const Camera& camera,
                                    const std::vector<glm::ivec4>& rects, const DirtyRects* reach = nullptr) {
        const glm::mat4 vp = camera.projectionMatrix() * camera.worldToCameraMatrix();
        const Rect pr = camera.pixelRect();
        const glm::ivec4 view(static_cast<int>(pr.x), static_cast<int>(pr.y), static_cast<int>(pr.width),
                              static_cast<int>(pr.height));
        return Cut(drawer, parts, queue.still(), [&](const RenderSlot& m) {
            const Bounds box = m.renderer->bounds();
            return Meets(box, vp, view, rects) && (!reach || reach->Reaches(box));
        });
    }

    using Parts = std::unordered_map<const RenderBatch*, std::unique_ptr<RenderBatch>>;
    // `batches` cut down to the members `keep` keeps, each into a batch of its own in `into`,
    // sent to the GPU.
    template <typename Keep>
    static std::vector<RenderBatch*> Cut(BatchDrawer& drawer, Parts& into,
                                         const std::vector<RenderBatch*>& batches, Keep keep) {
        std::vector<RenderBatch*> out;
        for (RenderBatch* b : batches) {
            auto& part = into[b];
            if (!part) part = std::make_unique<RenderBatch>();
            part->members.clear();
            for (const RenderSlot& m : b->members)
                if (keep(m)) part->members.push_back(m);
            if (part->members.empty()) continue;
            part->key = b->key;
            part->mesh = b->mesh;
            part->shadowMesh = b->shadowMesh;
            part->material = b->material;
            part->shader = b->shader;
            drawer.Upload(*part);
            out.push_back(part.get());
        }
        return out;
    }

    // Forgets parts of batches that are gone, now and then.
    void TrimParts() {
        for (Parts* p : {&parts, &freshParts}) {
            if (p->size() <= 2 * queue.still().size() + 16) continue;
            std::vector<unsigned int> names;
            for (auto& [b, part] : *p)
                if (part->gpuBuffer) names.push_back(part->gpuBuffer);
            device.DeleteBuffers(names);
            p->clear();
        }
    }

    // Per batch of the layer, the members being drawn again (their own GPU buffers), and the
    // newcomers drawn into its shadow map.
    Parts parts, freshParts;
};

RenderSystem::RenderSystem() : gpu_(std::make_unique<Gpu>()) {
    Engine::Current().AddHooks(this);
}

RenderSystem::~RenderSystem() {
    if (Engine::Exists()) Engine::Current().RemoveHooks(this);
    for (Renderer* r : renderers_) r->registryIndex = -1;
    gpu_->device.DeleteBuffers(gpu_->queue.GpuBuffers());
    gpu_->TrimParts();
    gpu_->device.DeleteAll();
    if (gpu_->device.OwnsCurrentContext()) gpu_->layer.Delete();
}

void RenderSystem::Add(Renderer* r) {
    if (r->registryIndex >= 0) return;
    r->registryIndex = static_cast<int>(renderers_.size());
    renderers_.push_back(r);
}

void RenderSystem::Remove(Renderer* r) {
    gpu_->still.Leave(*r);
    const int i = r->registryIndex;
    if (i < 0 || i >= static_cast<int>(renderers_.size()) || renderers_[static_cast<std::size_t>(i)] != r)
        return;
    renderers_[static_cast<std::size_t>(i)] = renderers_.back();
    renderers_[static_cast<std::size_t>(i)]->registryIndex = i;
    renderers_.pop_back();
    r->registryIndex = -1;
}

void RenderSystem::Add(Camera* c) {
    if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}
void RenderSystem::Remove(Camera* c) {
    std::erase(cameras_, c);
    gpu_->queue.Remove(c);
    // The still camera is known by address alone, so it is cleared here before a new camera can
    // reuse that address.
    if (gpu_->stillCamera == c) {
        gpu_->stillCamera = nullptr;
        gpu_->still.Reset();
    }
}
void RenderSystem::Add(Light* l) {
    if (std::find(lights_.begin(), lights_.end(), l) == lights_.end()) lights_.push_back(l);
}
void RenderSystem::Remove(Light* l) {
    std::erase(lights_, l);
}

// Materials are cached by the shader found, not by the name asked for, so an unknown name gets the
// very material that "Lit" gets. Changing it affects every renderer that shares it.
std::shared_ptr<Material> RenderSystem::DefaultMaterial(std::string_view shaderName) {
    const Shader* s = Shader::Find(shaderName);
    if (!s) s = Shader::Find("Lit");
    for (auto& [k, m] : defaults_)
        if (k == s) return m;
    auto m = std::make_shared<Material>(s, "Default-" + s->name());
    defaults_.emplace_back(s, m);
    return m;
}

void RenderSystem::BeginFrame() {
    stats_ = {};
}

void RenderSystem::WaitForGpu() {
    if (Screen::graphicsAvailable()) glFinish();
}

RenderSystem::Gpu& RenderSystem::CurrentGpu() {
    Gpu& g = *gpu_;
    // A new GL context: every name made in the old one is gone.
    if (g.device.UseCurrentContext()) {
        g.queue.ForgetGpuNames();
        g.parts.clear();
        g.freshParts.clear();
        g.layer.Forget();
        g.still.Reset();
    }
    return g;
}

void RenderSystem::WarmUp() {
    if (!Screen::graphicsAvailable()) return;
    // Programs, but no draws with them: drawing out of sight cost more than it saved, as the GL
    // driver compiles its own variants at the first real draw, for the real targets and state.
    Gpu& g = CurrentGpu();
    for (const char* name : {"Hidden/Depth", "Lit", "Glass", "Unlit", "Sprite", "Text"})
        if (const Shader* s = Shader::Find(name)) g.device.ProgramFor(s);
    stats_ = {};
    // The still layer's targets and copy program. A layered frame without multisampling draws
    // its copy straight onto the screen; a multisampled one resolves its target there, done
    // once here on one texel: llvmpipe makes a shader for that which its cache does not keep,
    // and made in a level's first layered frame it stalled the frame by about 20 ms.
    if (!stillLayer_) return;
    const int samples = msaaSamples_ > 1 ? msaaSamples_ : 0;
    g.layer.Prepare(samples);
    if (const GpuTarget* frame =
            samples ? g.device.Msaa(Screen::width(), Screen::height(), samples) : nullptr) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, frame->fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, 1, 1, 0, 0, 1, 1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glFinish();
}

void RenderSystem::Render() {
    if (!Screen::graphicsAvailable()) return;
    const int built = gpu_->device.programsBuilt();
    for (Camera* c : Camera::allCameras()) RenderCamera(*c);
    stats_.programsBuilt += gpu_->device.programsBuilt() - built;
}

void RenderSystem::RenderCamera(Camera& camera) {
    if (!Screen::graphicsAvailable()) return;
    Gpu& g = CurrentGpu();
    ++stats_.camerasRendered;
    Light* light = Light::main();
    const int samples = camera.allowMSAA && msaaSamples_ > 1 ? msaaSamples_ : 0;
    const StillSet::Action still = g.StillAction(camera, light, *this);
    g.queue.Build(camera, renderers_, still == StillSet::Action::Off ? 0 : g.still.generation());
    g.device.DeleteBuffers(g.queue.TakeFreedBuffers());
    BatchDrawer drawer(g.device, stats_, settings_, instancing_);
    for (RenderBatch* b : g.queue.still()) drawer.Upload(*b);
    for (RenderBatch* b : g.queue.opaque()) drawer.Upload(*b);
    for (RenderBatch* b : g.queue.transparent()) drawer.Upload(*b);

    drawer.Begin();
    bool layered = still != StillSet::Action::Off;
    if (still == StillSet::Action::Redraw) layered = g.DrawLayer(drawer, camera, light, samples, stats_);
    if (still == StillSet::Action::Patch) layered = g.PatchLayer(drawer, camera, light, samples, stats_);
    PassState pass = CameraPassState(camera, light), liveOnly;
    const auto live = g.queue.ShadowCasters(CasterMask(light), RenderQueue::Casters::Live);
    if (layered && g.fitted && g.baked.shadowMap) {
        // The layer's map holds what stands still; what moves is drawn into a map of its own in
        // the same fit, which shades the layer's copy and which live receivers sample too.
        pass.lightViewProj = g.baked.lightViewProj;
        pass.shadowMap = g.baked.shadowMap;
        pass.shadowStrength = g.baked.shadowStrength;
        pass.texel = g.baked.texel;
        pass.normalBias = g.baked.normalBias;
        if (!live.empty()) ShadowPass(g.device, drawer, light, live, liveOnly, kLiveShadows, &g.fit);
        pass.liveShadowMap = liveOnly.shadowMap;
    } else {
        ShadowPass(g.device, drawer, light, g.queue.ShadowCasters(CasterMask(light)), pass);
    }
    // Where live shadows fall on the layer, the copy is shaded, or what stands still there is
    // drawn again over it, as it would be drawn without the layer.
    std::vector<glm::ivec4> shaded;
    std::vector<RenderBatch*> under;
    const bool shade = liveOnly.shadowMap && g.layer.CanShade();
    if (layered) under = g.LiveShadows(drawer, camera, light, pass, shaded, !shade);
    CameraTarget target;
    if (layered) layered = g.layer.BeginFrame(g.device, camera, samples, target);
    if (layered || BeginCameraTarget(g.device, camera, msaaSamples_, target)) {
        if (layered) {
            for (const RenderBatch* b : g.queue.still())
                stats_.stillLayerItems += static_cast<int>(b->members.size());
            if (shade) {
                g.layer.ShadeFrame(camera, ShadowsOn(liveOnly, pass), shaded);
            } else {
                for (const glm::ivec4& r : shaded) {
                    glScissor(r.x, r.y, r.z, r.w);
                    OpaquePass(drawer, under, pass);
                }
            }
            for (const glm::ivec4& r : shaded) stats_.stillLayerShadowPixels += r.z * r.w;
            if (!shaded.empty()) g.layer.Scissor(camera);
        } else {
            OpaquePass(drawer, g.queue.still(), pass);
        }
        OpaquePass(drawer, g.queue.opaque(), pass);
        TransparentPass(drawer, g.queue.transparent(), pass);
        EndCameraTarget(target);
    }
    if (!layered) g.still.Reset();
    g.TrimParts();
    drawer.End();
}

}  // namespace engine
