#include "engine/render/RenderDevice.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/GpuContext.h"

namespace engine {

// Overwrites `t` without freeing what it held, so the caller must release an old target first. On
// success the new framebuffer stays bound.
bool MakeGpuTarget(GpuTarget& t, int width, int height, int samples) {
    t = {};
    t.width = width;
    t.height = height;
    // Keeps the requested count, not the capped one, because Msaa searches by request: asking for
    // 8 where the limit is 4 allocates 4 samples but is found again as 8.
    t.samples = samples;
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const int s = std::min(samples, static_cast<int>(maxSamples));
    glGenFramebuffers(1, &t.fbo);
    glGenRenderbuffers(1, &t.color);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    DeleteGpuTarget(t);
    return false;
}

// Zeroing the names makes a second call harmless. The context that made them must be current.
void DeleteGpuTarget(GpuTarget& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteRenderbuffers(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t.fbo = t.color = t.depth = 0;
}

// Returns true when the context changed and everything cached was dropped. Nothing is deleted
// through GL here, since the old numbers could name unrelated objects in the new context.
bool RenderDevice::UseCurrentContext() {
    const std::uintptr_t ctx = gpu::CurrentContext();
    if (ctx == context_) return false;
    // Names of a context that is gone died with it.
    context_ = ctx;
    programs_.clear();
    msaa_.clear();
    for (auto& m : shadows_) m = {};
    dummyShadow_ = 0;
    return true;
}

// The zero test matters: with no context known, both sides would be 0 and compare equal.
bool RenderDevice::OwnsCurrentContext() const {
    return context_ != 0 && context_ == gpu::CurrentContext();
}

// Keeps `context_`, so objects can be made again in the same context afterwards.
void RenderDevice::DeleteAll() {
    if (!OwnsCurrentContext()) return;
    std::vector<unsigned int> ids;  // a program shared by shaders is deleted once
    for (auto& [s, p] : programs_)
        if (p.id && std::find(ids.begin(), ids.end(), p.id) == ids.end()) ids.push_back(p.id);
    for (const unsigned int id : ids) glDeleteProgram(id);
    for (auto& m : msaa_) DeleteGpuTarget(m);
    for (auto& m : shadows_) {
        if (m.fbo) glDeleteFramebuffers(1, &m.fbo);
        if (m.tex) glDeleteTextures(1, &m.tex);
        m = {};
    }
    if (dummyShadow_) glDeleteTextures(1, &dummyShadow_);
    programs_.clear();
    msaa_.clear();
    dummyShadow_ = 0;
}

void RenderDevice::DeleteBuffers(const std::vector<unsigned int>& names) {
    // In another context the same numbers may belong to other buffers, so the request is dropped.
    if (names.empty() || !OwnsCurrentContext()) return;
    glDeleteBuffers(static_cast<GLsizei>(names.size()), names.data());
}

namespace {

// Same sources and the same properties in the same order: one GL program serves both.
bool SameProgram(const Shader& a, const Shader& b) {
    if (a.vertexSource() != b.vertexSource() || a.fragmentSource() != b.fragmentSource()) return false;
    const auto &pa = a.properties(), &pb = b.properties();
    // The instance slot counts because it decides which properties ProgramFor gives a uniform
    // location. Lists of different length compare unequal.
    return std::equal(pa.begin(), pa.end(), pb.begin(), pb.end(), [](const auto& x, const auto& y) {
        return x.name == y.name && x.type == y.type && x.instanceSlot == y.instanceSlot;
    });
}

}  // namespace

// Entries are keyed by the shader's address and point into its property list, so the shader must
// stay in place and its list unchanged while cached.
GpuProgram& RenderDevice::ProgramFor(const Shader* shader) {
    auto& p = programs_[shader];
    // A failed build is remembered too, so a broken shader is compiled and reported once per
    // context and not at every draw.
    if (p.id || p.failed) return p;
    // Sprite draws with Unlit's program: building it again costs a millisecond at start-up.
    for (const auto& [other, q] : programs_) {
        if (other == shader || !q.id || !SameProgram(*other, *shader)) continue;
        p = q;
        // The copied entries still point at the other shader's properties. Subtracting the start
        // of its list gives an index, and SameProgram has ensured the same order: a pointer to its
        // third property gives 2, hence this shader's third.
        for (std::size_t i = 0; i < p.props.size(); ++i)
            p.props[i].first =
                &shader
                     ->properties()[static_cast<std::size_t>(p.props[i].first - other->properties().data())];
        return p;
    }
    p.id = gpu::BuildProgram(shader->vertexSource(), shader->fragmentSource(), shader->name());
    ++programsBuilt_;
    if (!p.id) {
        p.failed = true;
        return p;
    }
    // A uniform the program does not use gives -1, which GL ignores when a value is set, so the
    // fixed names need no check.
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
    p.liveShadowMap = loc("u_liveShadowMap");
    p.liveShadows = loc("u_liveShadows");
    p.shadowStrength = loc("u_shadowStrength");
    p.shadowTexel = loc("u_shadowTexel");
    for (const auto& prop : shader->properties()) {
        // Properties with an instance slot get no uniform location here.
        if (prop.instanceSlot >= 0) continue;
        const GLint l = loc(prop.name.c_str());
        if (l >= 0) p.props.emplace_back(&prop, l);
    }
    return p;
}

// Holds the greatest depth, 1.0. With the less-or-equal comparison every reference depth up to 1
// passes, so sampling it gives fully lit.
unsigned int RenderDevice::DummyShadow() {
    if (dummyShadow_) return dummyShadow_;
    glGenTextures(1, &dummyShadow_);
    glBindTexture(GL_TEXTURE_2D, dummyShadow_);
    const GLuint one = 0xFFFFFFFFu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, &one);
    // The default minifying filter expects mipmaps, and without them this single-level texture
    // would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    return dummyShadow_;
}

// `slot` indexes the shadow maps directly and must be in range. A kept map is returned without
// touching any binding, while making one leaves its framebuffer and texture bound, so callers
// should bind what they need themselves.
bool RenderDevice::ShadowTarget(int res, int slot) {
    ShadowMap& m = shadows_[slot];
    if (m.fbo && m.res == res) return true;
    // A changed resolution replaces the map; generating new names over the old ones first would
    // leak them.
    if (m.fbo) glDeleteFramebuffers(1, &m.fbo);
    if (m.tex) glDeleteTextures(1, &m.tex);
    glGenTextures(1, &m.tex);
    glBindTexture(GL_TEXTURE_2D, m.tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, res, res, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling returns the result of comparing depths, not the depth itself; with linear
    // filtering, neighbouring results can blend into softer edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &m.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m.tex, 0);
    const GLenum none = GL_NONE;
    // Only depth is attached, so colour writes and reads are turned off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    m.res = res;
    if (!ok) Log::Error("Shadow map {0} is incomplete; shadows are off", res);
    return ok;
}

// The pointer leads into the cached list: a later call that adds or removes a target can
// invalidate it, so use it before asking for another size.
GpuTarget* RenderDevice::Msaa(int w, int h, int samples) {
    for (auto& m : msaa_)
        if (m.width == w && m.height == h && m.samples == samples) return &m;
    GpuTarget m;
    // Made before room is cleared, so a failure leaves the cached targets alone.
    if (!MakeGpuTarget(m, w, h, samples)) {
        Log::Warning("Multisampled target {0}x{1} is not available; drawing without it", w, h);
        return nullptr;
    }
    // Keep a few sizes only (icons, screen, previews).
    if (msaa_.size() >= 4) {
        // The target made first goes, however recently it was used: a fifth size pushes out the
        // first. Its GL objects are freed before the entry, which holds their only names.
        DeleteGpuTarget(msaa_.front());
        msaa_.erase(msaa_.begin());
    }
    msaa_.push_back(m);
    return &msaa_.back();
}

}  // namespace engine
