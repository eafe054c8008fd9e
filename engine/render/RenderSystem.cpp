#include "engine/render/RenderSystem.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuContext.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

constexpr int kInstanceFloats = 24;  // 3 matrix rows + 3 per-instance vectors
constexpr std::size_t kInstanceBytes = kInstanceFloats * sizeof(float);
constexpr GLuint kFirstInstanceAttrib = 4;
constexpr int kShadowUnit = 7;
constexpr std::uint64_t kBatchKeepPasses = 240;

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

// Materials that differ only in per-instance values (a tinted copy of a shared material)
// still draw together: the key holds the shader and the other values, not the material.
struct BatchKey {
    const Mesh* mesh = nullptr;
    int submesh = 0;
    std::uint64_t material = 0;
    int layer = 0;
    std::uint64_t overrides = 0;  // hash of the non-instanced overrides
    bool casts = false;
    bool receives = false;
    bool operator==(const BatchKey&) const = default;
};
struct KeyHash {
    std::size_t operator()(const BatchKey& k) const {
        std::uint64_t h = reinterpret_cast<std::uintptr_t>(k.mesh);
        h = Mix(h, static_cast<std::uint64_t>(k.submesh));
        h = Mix(h, k.material);
        h = Mix(h, static_cast<std::uint64_t>(k.layer));
        h = Mix(h, k.overrides);
        h = Mix(h, (k.casts ? 1u : 0u) | (k.receives ? 2u : 0u));
        return static_cast<std::size_t>(h);
    }
};

struct Slot {
    Renderer* renderer;
    int index;  // material index
    Material* material;
};

// Renderers drawn by one call, with their per-instance data kept from the last pass so that
// only renderers that changed are sent again.
struct Batch {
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
    std::vector<Slot> members;
    std::vector<Renderer*> cachedRenderers;
    std::vector<std::uint64_t> cachedStamps;
    std::vector<float> data;
    GLuint vbo = 0;
    std::size_t capacity = 0;  // instances the buffer holds
    std::uint64_t lastPass = 0;
};

struct TransparentItem {
    Slot slot;
    BatchKey key;
    Material* material;
    Mesh* mesh;
    float depth;
    int queue;
    int order;
};

struct Program {
    GLuint id = 0;
    bool failed = false;
    std::vector<std::pair<const Shader::Property*, GLint>> props;
    GLint viewProj = -1, cameraPos = -1, view = -1, lightViewProj = -1, normalBias = -1, lightDir = -1,
          lightColor = -1, ambSky = -1, ambEq = -1, ambGround = -1, shadowMap = -1, shadowStrength = -1,
          shadowTexel = -1;
};

struct MsaaTarget {
    int width = 0, height = 0, samples = 0;
    GLuint fbo = 0, color = 0, depth = 0;
};

struct PassState {
    glm::mat4 viewProj{1};
    glm::mat4 view{1};
    glm::vec3 cameraPos{0};
    glm::mat4 lightViewProj{1};
    glm::vec3 lightDir{0, 1, 0};
    glm::vec3 lightColor{0};
    float shadowStrength = 0;
    float normalBias = 0;
    float texel = 0;
    bool depthOnly = false;
};

}  // namespace

struct RenderSystem::Gpu {
    std::uintptr_t context = 0;
    std::unordered_map<const Shader*, Program> programs;
    std::unordered_map<BatchKey, std::unique_ptr<Batch>, KeyHash> batches;
    std::unordered_map<const Camera*, std::vector<std::unique_ptr<Batch>>> runs;
    // Material -> (values version, key); cleared now and then, as materials come and go.
    std::unordered_map<const Material*, std::pair<std::uint64_t, std::uint64_t>> materialKeys;
    std::vector<MsaaTarget> msaa;
    GLuint shadowFbo = 0, shadowTex = 0, dummyShadow = 0;
    int shadowRes = 0;
    std::uint64_t pass = 0;
    std::vector<float> scratch = std::vector<float>(kInstanceFloats);

    // Forgets names of a context that is gone (they died with it).
    void Reset(std::uintptr_t ctx) {
        context = ctx;
        programs.clear();
        for (auto& [k, b] : batches) b->vbo = 0, b->capacity = 0, b->cachedRenderers.clear();
        runs.clear();
        msaa.clear();
        shadowFbo = shadowTex = dummyShadow = 0;
        shadowRes = 0;
    }

    void DeleteAll() {
        if (context == 0 || context != gpu::CurrentContext()) return;
        for (auto& [s, p] : programs)
            if (p.id) glDeleteProgram(p.id);
        for (auto& [k, b] : batches)
            if (b->vbo) glDeleteBuffers(1, &b->vbo);
        for (auto& [c, list] : runs)
            for (auto& b : list)
                if (b->vbo) glDeleteBuffers(1, &b->vbo);
        for (auto& m : msaa) {
            glDeleteFramebuffers(1, &m.fbo);
            glDeleteRenderbuffers(1, &m.color);
            glDeleteRenderbuffers(1, &m.depth);
        }
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        if (shadowTex) glDeleteTextures(1, &shadowTex);
        if (dummyShadow) glDeleteTextures(1, &dummyShadow);
    }

    Program& ProgramFor(const Shader* shader) {
        auto& p = programs[shader];
        if (p.id || p.failed) return p;
        p.id = gpu::BuildProgram(shader->vertexSource(), shader->fragmentSource(), shader->name());
        if (!p.id) {
            p.failed = true;
            return p;
        }
        auto loc = [&](const char* n) { return glGetUniformLocation(p.id, n); };
        p.viewProj = loc("u_viewProj");
        p.cameraPos = loc("u_cameraPos");
        p.view = loc("u_view");
        p.lightViewProj = loc("u_lightViewProj");
        p.normalBias = loc("u_shadowNormalBias");
        p.lightDir = loc("u_lightDir");
        p.lightColor = loc("u_lightColor");
        p.ambSky = loc("u_ambientSky");
        p.ambEq = loc("u_ambientEquator");
        p.ambGround = loc("u_ambientGround");
        p.shadowMap = loc("u_shadowMap");
        p.shadowStrength = loc("u_shadowStrength");
        p.shadowTexel = loc("u_shadowTexel");
        for (const auto& prop : shader->properties()) {
            if (prop.instanceSlot >= 0) continue;
            const GLint l = loc(prop.name.c_str());
            if (l >= 0) p.props.emplace_back(&prop, l);
        }
        return p;
    }

    GLuint DummyShadow() {
        if (dummyShadow) return dummyShadow;
        glGenTextures(1, &dummyShadow);
        glBindTexture(GL_TEXTURE_2D, dummyShadow);
        const GLuint one = 0xFFFFFFFFu;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     &one);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        return dummyShadow;
    }

    bool ShadowTarget(int res) {
        if (shadowFbo && shadowRes == res) return true;
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        if (shadowTex) glDeleteTextures(1, &shadowTex);
        glGenTextures(1, &shadowTex);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, res, res, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        shadowRes = res;
        if (!ok) Log::Error("Shadow map {0} is incomplete; shadows are off", res);
        return ok;
    }

    MsaaTarget* Msaa(int w, int h, int samples) {
        for (auto& m : msaa)
            if (m.width == w && m.height == h && m.samples == samples) return &m;
        GLint maxSamples = 1;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        MsaaTarget m;
        m.width = w;
        m.height = h;
        m.samples = samples;
        const int s = std::min(samples, static_cast<int>(maxSamples));
        glGenFramebuffers(1, &m.fbo);
        glGenRenderbuffers(1, &m.color);
        glGenRenderbuffers(1, &m.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, m.color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, m.depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m.color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m.depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("Multisampled target {0}x{1} is not available; drawing without it", w, h);
            glDeleteFramebuffers(1, &m.fbo);
            glDeleteRenderbuffers(1, &m.color);
            glDeleteRenderbuffers(1, &m.depth);
            return nullptr;
        }
        // Keep a few sizes only (icons, screen, previews).
        if (msaa.size() >= 4) {
            auto& old = msaa.front();
            glDeleteFramebuffers(1, &old.fbo);
            glDeleteRenderbuffers(1, &old.color);
            glDeleteRenderbuffers(1, &old.depth);
            msaa.erase(msaa.begin());
        }
        msaa.push_back(m);
        return &msaa.back();
    }
};

namespace {

// The value a renderer slot gives a property: its overrides, else the material, else the
// shader's default.
glm::vec4 VectorValue(const Slot& s, const Material& m, const Shader::Property& prop) {
    if (const auto* o = s.renderer->FindOverride(prop.id, s.index)) return o->value;
    if (const auto* v = m.values().Find(prop.id)) return v->value;
    return prop.defaultValue;
}

Texture* TextureValue(const Slot& s, const Material& m, const Shader::Property& prop) {
    if (const auto* o = s.renderer->FindOverride(prop.id, s.index))
        if (o->type == PropertyType::Texture) return o->texture.get();
    if (const auto* v = m.values().Find(prop.id))
        if (v->type == PropertyType::Texture) return v->texture.get();
    return nullptr;
}

void WriteInstance(const Slot& s, const Shader& shader, float* out) {
    const Material& m = *s.material;
    const glm::mat4& w = s.renderer->transform()->localToWorldMatrix();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) out[r * 4 + c] = w[c][r];
    for (int k = 0; k < 12; ++k) out[12 + k] = 1.0f;
    for (const auto& prop : shader.properties()) {
        if (prop.instanceSlot < 0 || prop.instanceSlot >= Shader::kInstanceSlots) continue;
        const glm::vec4 v = VectorValue(s, m, prop);
        std::memcpy(out + 12 + prop.instanceSlot * 4, glm::value_ptr(v), sizeof(float) * 4);
    }
}

std::uint64_t Stamp(const Slot& s) {
    std::uint64_t h = s.renderer->transform()->version();
    h = Mix(h, s.renderer->OverrideStamp(s.index));
    h = Mix(h, s.material->values().version());
    return h;
}

// What of a material decides whether two renderers can share a draw.
std::uint64_t MaterialKey(const Material& m) {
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

void SetBlend(Shader::Blend blend) {
    if (blend == Shader::Blend::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    // Shaders write premultiplied colour.
    if (blend == Shader::Blend::Additive)
        glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void SetCull(Shader::Cull cull) {
    if (cull == Shader::Cull::Off) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(cull == Shader::Cull::Back ? GL_BACK : GL_FRONT);
}

}  // namespace

RenderSystem::RenderSystem() : gpu_(std::make_unique<Gpu>()) {
    Engine::Current().AddHooks(this);
}

RenderSystem::~RenderSystem() {
    if (Engine::Exists()) Engine::Current().RemoveHooks(this);
    for (Renderer* r : renderers_) r->registryIndex = -1;
    gpu_->DeleteAll();
}

void RenderSystem::Add(Renderer* r) {
    if (r->registryIndex >= 0) return;
    r->registryIndex = static_cast<int>(renderers_.size());
    renderers_.push_back(r);
}

void RenderSystem::Remove(Renderer* r) {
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
    gpu_->runs.erase(c);  // its names stay with the context; runs are small
}
void RenderSystem::Add(Light* l) {
    if (std::find(lights_.begin(), lights_.end(), l) == lights_.end()) lights_.push_back(l);
}
void RenderSystem::Remove(Light* l) {
    std::erase(lights_, l);
}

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

void RenderSystem::Render() {
    if (!Screen::graphicsAvailable()) return;
    for (Camera* c : Camera::allCameras()) RenderCamera(*c);
}

namespace {
// Size in pixels of what `b` holds as `camera` sees it: its width taken as the geometric mean
// of the box's sides, which turning the object changes little.
float ProjectedPixels(const Camera& camera, const glm::mat4& view, const Bounds& b) {
    const glm::vec3 e = glm::max(b.extents, glm::vec3(1e-6f));
    const float diameter = 2.0f * std::cbrt(e.x * e.y * e.z);
    if (camera.orthographic)
        return diameter / (2.0f * camera.orthographicSize) * static_cast<float>(camera.pixelHeight());
    const float z = (view * glm::vec4(b.center, 1.0f)).z;
    if (z <= 1e-3f) return 1e9f;
    return diameter / (2.0f * z * std::tan(glm::radians(camera.fieldOfView) * 0.5f)) *
           static_cast<float>(camera.pixelHeight());
}
}  // namespace

void RenderSystem::RenderCamera(Camera& camera) {
    if (!Screen::graphicsAvailable()) return;
    Gpu& g = *gpu_;
    const std::uintptr_t ctx = gpu::CurrentContext();
    if (ctx != g.context) g.Reset(ctx);
    const std::uint64_t pass = ++g.pass;
    ++stats_.camerasRendered;

    // --- Gather the camera's renderer slots into batches -------------------------------------
    const auto mask = static_cast<unsigned>(camera.cullingMask);
    const glm::mat4 view = camera.worldToCameraMatrix();
    std::vector<Batch*> opaque;
    std::vector<TransparentItem> transparent;
    for (Renderer* r : renderers_) {
        if (!r->isActiveAndEnabled()) continue;
        const int layer = r->gameObject()->layer();
        if (!(mask & (1u << static_cast<unsigned>(layer)))) continue;
        Mesh* mesh = r->renderMesh();
        if (!mesh || mesh->vertexCount() == 0) continue;
        const float pixels = r->HasLods() ? ProjectedPixels(camera, view, r->bounds()) : 0.0f;
        const auto& mats = r->sharedMaterials();
        const int n = std::min(mesh->subMeshCount(), static_cast<int>(mats.size()));
        for (int i = 0; i < n; ++i) {
            Material* m = mats[static_cast<std::size_t>(i)].get();
            if (!m || mesh->GetIndices(i).empty()) continue;
            const Shader* sh = m->shader();
            const Slot slot{r, i, m};
            bool isTransparent = m->renderQueue() > 2500 || sh->transparent();
            if (!isTransparent && sh->alphaSlot() >= 0) {
                for (const auto& p : sh->properties())
                    if (p.instanceSlot == 0 && VectorValue(slot, *m, p).a < 0.999f) isTransparent = true;
            }
            auto& mk = g.materialKeys[m];
            if (mk.first != m->values().version() || mk.second == 0)
                mk = {m->values().version(), MaterialKey(*m)};
            BatchKey key{mesh,
                         i,
                         mk.second,
                         layer,
                         OverrideHash(*r, i, *sh),
                         r->castShadows && !isTransparent,
                         r->receiveShadows};
            if (isTransparent) {
                const glm::vec3 c = r->bounds().center;
                // An opaque material made see-through by its alpha sorts with the transparent ones.
                const int queue = m->renderQueue() > 2500 ? m->renderQueue() : Shader::kTransparentQueue;
                transparent.push_back(
                    {slot, key, m, mesh, (view * glm::vec4(c, 1.0f)).z, queue, r->sortingOrder});
                continue;
            }
            auto& b = g.batches[key];
            if (!b) {
                b = std::make_unique<Batch>();
                b->key = key;
            }
            if (b->lastPass != pass) {
                b->mesh = mesh;
                b->lodSource = r->HasLods() ? r : nullptr;
                b->maxPixels = 0;
                b->material = m;
                b->shader = sh;
                b->lastPass = pass;
                b->members.clear();
                b->depth = (view * glm::vec4(r->transform()->position(), 1.0f)).z;
                opaque.push_back(b.get());
            }
            b->members.push_back(slot);
            b->maxPixels = std::max(b->maxPixels, pixels);
        }
    }
    // A batch draws the level of detail its largest member needs, so coarser levels never
    // split a kind into more draw calls.
    for (Batch* b : opaque) {
        b->shadowMesh = nullptr;
        if (!b->lodSource) continue;
        if (Mesh* lod = b->lodSource->MeshForSize(b->maxPixels); lod && b->key.submesh < lod->subMeshCount())
            b->mesh = lod;
        b->shadowMesh = b->lodSource->ShadowMesh();
    }

    // Transparent slots back to front, then runs of equal keys become one instanced draw.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const TransparentItem& a, const TransparentItem& b) {
                         if (a.queue != b.queue) return a.queue < b.queue;
                         if (a.depth != b.depth) return a.depth > b.depth;
                         return a.order < b.order;
                     });
    auto& runs = g.runs[&camera];
    std::vector<Batch*> transparentRuns;
    for (std::size_t i = 0; i < transparent.size();) {
        std::size_t j = i + 1;
        while (j < transparent.size() && transparent[j].key == transparent[i].key) ++j;
        const std::size_t runIndex = transparentRuns.size();
        if (runs.size() <= runIndex) runs.push_back(std::make_unique<Batch>());
        Batch* b = runs[runIndex].get();
        if (!(b->key == transparent[i].key)) b->cachedRenderers.clear();
        b->key = transparent[i].key;
        b->mesh = transparent[i].mesh;
        b->material = transparent[i].material;
        b->shader = b->material->shader();
        b->transparent = true;
        b->lastPass = pass;
        b->members.clear();
        for (std::size_t k = i; k < j; ++k) b->members.push_back(transparent[k].slot);
        transparentRuns.push_back(b);
        i = j;
    }

    // Front to back for the opaque passes, so the depth test saves shading.
    std::sort(opaque.begin(), opaque.end(), [](const Batch* a, const Batch* b) {
        const int qa = a->material->renderQueue(), qb = b->material->renderQueue();
        if (qa != qb) return qa < qb;
        return a->depth < b->depth;
    });
    // Inside a large batch too: a heap of candies is mostly hidden behind its front layer, and
    // drawing that layer first spares shading the rest. An unchanged order uploads nothing.
    for (Batch* b : opaque) {
        if (b->members.size() < 16) continue;
        std::vector<std::pair<float, Slot>> byDepth;
        byDepth.reserve(b->members.size());
        for (const Slot& m : b->members)
            byDepth.emplace_back((view * glm::vec4(m.renderer->transform()->position(), 1.0f)).z, m);
        std::stable_sort(byDepth.begin(), byDepth.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        for (std::size_t k = 0; k < byDepth.size(); ++k) b->members[k] = byDepth[k].second;
    }

    // --- Per-instance data: only changed renderers are sent --------------------------------
    auto update = [&](Batch& b) {
        const std::size_t count = b.members.size();
        if (!instancing_) return;
        if (b.data.size() < count * kInstanceFloats) b.data.resize(count * kInstanceFloats);
        if (b.cachedRenderers.size() != count) {
            b.cachedRenderers.resize(count, nullptr);
            b.cachedStamps.resize(count, 0);
        }
        std::size_t lo = count, hi = 0;
        for (std::size_t k = 0; k < count; ++k) {
            const Slot& s = b.members[k];
            const std::uint64_t stamp = Stamp(s);
            if (b.cachedRenderers[k] == s.renderer && b.cachedStamps[k] == stamp) continue;
            b.cachedRenderers[k] = s.renderer;
            b.cachedStamps[k] = stamp;
            WriteInstance(s, *b.shader, &b.data[k * kInstanceFloats]);
            lo = std::min(lo, k);
            hi = std::max(hi, k + 1);
        }
        if (!b.vbo) glGenBuffers(1, &b.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        if (b.capacity < count) {
            b.capacity = std::max(count, b.capacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.capacity * kInstanceBytes), nullptr,
                         GL_DYNAMIC_DRAW);
            lo = 0;
            hi = count;
        }
        if (lo < hi) {
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(lo * kInstanceBytes),
                            static_cast<GLsizeiptr>((hi - lo) * kInstanceBytes),
                            &b.data[lo * kInstanceFloats]);
            stats_.instanceBytes += (hi - lo) * kInstanceBytes;
        }
    };
    for (Batch* b : opaque) update(*b);
    for (Batch* b : transparentRuns) update(*b);

    // --- Draw helpers ---------------------------------------------------------------------
    glFrontFace(GL_CW);    // our triangles wind clockwise seen from the front (left-handed space)
    glBindVertexArray(0);  // attribute state is set per draw; leave other modules' arrays alone
    glDisable(GL_STENCIL_TEST);
    auto bindMesh = [&](Mesh& mesh) {
        mesh.Upload();
        glBindBuffer(GL_ARRAY_BUFFER, mesh.gpuVertexBuffer());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.gpuIndexBuffer());
        const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    };
    auto setUniforms = [&](Program& p, const Batch& b, const PassState& ps) {
        glUseProgram(p.id);
        if (p.viewProj >= 0) glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(ps.viewProj));
        if (ps.depthOnly) return;
        if (p.view >= 0) glUniformMatrix4fv(p.view, 1, GL_FALSE, glm::value_ptr(ps.view));
        if (p.cameraPos >= 0) glUniform3fv(p.cameraPos, 1, glm::value_ptr(ps.cameraPos));
        if (p.lightViewProj >= 0)
            glUniformMatrix4fv(p.lightViewProj, 1, GL_FALSE, glm::value_ptr(ps.lightViewProj));
        if (p.normalBias >= 0) glUniform1f(p.normalBias, ps.normalBias);
        if (p.lightDir >= 0) glUniform3fv(p.lightDir, 1, glm::value_ptr(ps.lightDir));
        if (p.lightColor >= 0) glUniform3fv(p.lightColor, 1, glm::value_ptr(ps.lightColor));
        if (p.ambSky >= 0) glUniform3fv(p.ambSky, 1, glm::value_ptr(glm::vec3(settings_.ambientSkyColor)));
        if (p.ambEq >= 0) glUniform3fv(p.ambEq, 1, glm::value_ptr(glm::vec3(settings_.ambientEquatorColor)));
        if (p.ambGround >= 0)
            glUniform3fv(p.ambGround, 1, glm::value_ptr(glm::vec3(settings_.ambientGroundColor)));
        const bool shadowed = ps.shadowStrength > 0 && b.key.receives && g.shadowTex;
        if (p.shadowStrength >= 0) glUniform1f(p.shadowStrength, shadowed ? ps.shadowStrength : 0.0f);
        if (p.shadowTexel >= 0) glUniform2f(p.shadowTexel, ps.texel, ps.texel);
        if (p.shadowMap >= 0) {
            glActiveTexture(GL_TEXTURE0 + kShadowUnit);
            glBindTexture(GL_TEXTURE_2D, shadowed ? g.shadowTex : g.DummyShadow());
            glUniform1i(p.shadowMap, kShadowUnit);
        }
        int unit = 0;
        const Slot& first = b.members.front();
        for (const auto& [prop, loc] : p.props) {
            if (prop->type == PropertyType::Texture) {
                Texture* t = TextureValue(first, *b.material, *prop);
                if (!t) t = Texture2D::White().get();
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
                glBindTexture(GL_TEXTURE_2D, t->GpuTexture());
                glUniform1i(loc, unit);
                ++unit;
            } else {
                const glm::vec4 v = VectorValue(first, *b.material, *prop);
                if (prop->type == PropertyType::Float)
                    glUniform1f(loc, v.x);
                else
                    glUniform4fv(loc, 1, glm::value_ptr(v));
            }
        }
        glActiveTexture(GL_TEXTURE0);
    };
    auto drawBatch = [&](Batch& b, const PassState& ps) {
        Program& p = g.ProgramFor(ps.depthOnly ? Shader::Find("Hidden/Depth") : b.shader);
        if (!p.id || b.members.empty()) return;
        if (!ps.depthOnly) {
            SetBlend(b.transparent && b.shader->blend() == Shader::Blend::Opaque ? Shader::Blend::Alpha
                                                                                 : b.shader->blend());
            glDepthMask(b.shader->zWrite() ? GL_TRUE : GL_FALSE);
            SetCull(b.shader->cull());
        }
        setUniforms(p, b, ps);
        Mesh& mesh = ps.depthOnly && b.shadowMesh && b.key.submesh < b.shadowMesh->subMeshCount()
                         ? *b.shadowMesh
                         : *b.mesh;
        bindMesh(mesh);
        const auto count = static_cast<GLsizei>(mesh.GetIndices(b.key.submesh).size());
        const void* offset = reinterpret_cast<const void*>(mesh.gpuIndexOffset(b.key.submesh));
        stats_.triangles += static_cast<std::size_t>(count / 3) * b.members.size();
        if (instancing_) {
            glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
            for (GLuint a = 0; a < 6; ++a) {
                glEnableVertexAttribArray(kFirstInstanceAttrib + a);
                glVertexAttribPointer(kFirstInstanceAttrib + a, 4, GL_FLOAT, GL_FALSE,
                                      static_cast<GLsizei>(kInstanceBytes),
                                      reinterpret_cast<void*>(static_cast<std::uintptr_t>(a * 16)));
                glVertexAttribDivisor(kFirstInstanceAttrib + a, 1);
            }
            glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, offset,
                                    static_cast<GLsizei>(b.members.size()));
            ++stats_.drawCalls;
            if (ps.depthOnly) ++stats_.shadowDrawCalls;
        } else {
            for (GLuint a = 0; a < 6; ++a) glDisableVertexAttribArray(kFirstInstanceAttrib + a);
            for (const Slot& s : b.members) {
                WriteInstance(s, *b.shader, g.scratch.data());
                for (GLuint a = 0; a < 6; ++a) glVertexAttrib4fv(kFirstInstanceAttrib + a, &g.scratch[a * 4]);
                glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, offset);
                ++stats_.drawCalls;
                if (ps.depthOnly) ++stats_.shadowDrawCalls;
                stats_.instanceBytes += kInstanceBytes;
            }
        }
        if (!ps.depthOnly) stats_.itemsDrawn += static_cast<int>(b.members.size());
    };

    // --- Shadow pass ----------------------------------------------------------------------
    PassState ps;
    ps.view = view;
    ps.viewProj = camera.projectionMatrix() * view;
    ps.cameraPos = camera.transform()->position();
    Light* light = Light::main();
    if (light) {
        ps.lightDir = -light->transform()->forward();
        ps.lightColor = glm::vec3(light->color) * light->intensity;
    } else {
        ps.lightColor = glm::vec3(0.0f);
    }
    std::vector<Batch*> casters;
    const auto casterMask = light ? static_cast<unsigned>(light->shadowCasterMask) : 0u;
    for (Batch* b : opaque)
        if (b->key.casts && (casterMask & (1u << static_cast<unsigned>(b->key.layer)))) casters.push_back(b);
    if (light && light->shadows != LightShadows::None && light->shadowStrength > 0 && !casters.empty()) {
        const glm::vec3 f = light->transform()->forward();
        const glm::vec3 up = std::abs(f.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        const glm::mat4 lview = glm::lookAtLH(glm::vec3(0), f, up);
        glm::vec3 lo(1e30f), hi(-1e30f);
        for (Batch* b : casters)
            for (const Slot& s : b->members) {
                const Bounds wb = s.renderer->bounds();
                const Bounds lb = wb.Transformed(lview);
                lo = glm::min(lo, lb.min());
                hi = glm::max(hi, lb.max());
            }
        const float pad = 0.05f * std::max(hi.x - lo.x, hi.y - lo.y) + 0.05f;
        lo -= glm::vec3(pad, pad, pad);
        hi += glm::vec3(pad, pad, pad);
        const int res = std::clamp(light->shadowResolution, 256, 4096);
        if (g.ShadowTarget(res)) {
            PassState sp;
            sp.depthOnly = true;
            sp.viewProj = glm::orthoLH_NO(lo.x, hi.x, lo.y, hi.y, lo.z, hi.z + 20.0f) * lview;
            glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFbo);
            glViewport(0, 0, res, res);
            glDisable(GL_SCISSOR_TEST);
            glDepthMask(GL_TRUE);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glDisable(GL_BLEND);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glClear(GL_DEPTH_BUFFER_BIT);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(1.5f, 3.0f);
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            for (Batch* b : casters) drawBatch(*b, sp);
            glDisable(GL_POLYGON_OFFSET_FILL);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            // From clip space to shadow-map texture space happens in the shader.
            ps.lightViewProj = sp.viewProj;
            ps.shadowStrength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
            ps.texel = light->shadows == LightShadows::Hard ? 0.0f : 1.0f / static_cast<float>(res);
            ps.normalBias = std::max(hi.x - lo.x, hi.y - lo.y) / static_cast<float>(res) * 3.5f;
        }
    }

    // --- Target ---------------------------------------------------------------------------
    const auto& target = camera.targetTexture();
    const int tw = target ? target->width() : Screen::width();
    const int th = target ? target->height() : Screen::height();
    const GLuint destFbo = target ? target->GpuFramebuffer() : 0;
    if (target && !destFbo) return;
    MsaaTarget* ms = (camera.allowMSAA && msaaSamples_ > 1) ? g.Msaa(tw, th, msaaSamples_) : nullptr;
    glBindFramebuffer(GL_FRAMEBUFFER, ms ? ms->fbo : destFbo);
    const Rect pr = camera.pixelRect();
    const auto px = static_cast<GLint>(pr.x), py = static_cast<GLint>(pr.y);
    const auto pw = static_cast<GLsizei>(pr.width), ph = static_cast<GLsizei>(pr.height);
    glViewport(px, py, pw, ph);
    glEnable(GL_SCISSOR_TEST);
    glScissor(px, py, pw, ph);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (camera.clearFlags == CameraClearFlags::SolidColor || camera.clearFlags == CameraClearFlags::Skybox) {
        const Color c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    for (Batch* b : opaque) drawBatch(*b, ps);
    for (Batch* b : transparentRuns) drawBatch(*b, ps);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    if (ms) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, ms->fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destFbo);
        glBlitFramebuffer(px, py, px + pw, py + ph, px, py, px + pw, py + ph, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    for (GLuint a = 0; a < 10; ++a) {
        glVertexAttribDivisor(a, 0);
        glDisableVertexAttribArray(a);
    }

    // Forget batches nothing has drawn for a while.
    if (pass % 60 == 0) {
        g.materialKeys.clear();
        for (auto it = g.batches.begin(); it != g.batches.end();) {
            if (pass - it->second->lastPass > kBatchKeepPasses) {
                if (it->second->vbo) glDeleteBuffers(1, &it->second->vbo);
                it = g.batches.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (runs.size() > transparentRuns.size() + 8) {
        for (std::size_t k = transparentRuns.size(); k < runs.size(); ++k)
            if (runs[k]->vbo) glDeleteBuffers(1, &runs[k]->vbo);
        runs.resize(transparentRuns.size());
    }
}

}  // namespace engine
