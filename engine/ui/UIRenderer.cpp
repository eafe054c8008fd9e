/*
 * Turns a UI draw list into OpenGL ES draw calls, giving stretches of triangles a fragment shader
 * specialised to what they show. Draw creates the GL objects on first use, brings the atlas
 * texture up to date, streams vertices and indices, then walks the batches in order. Runs cuts a
 * batch by the variant that VariantOf reads from the vertices, and Variant compiles the matching
 * program on demand. UploadAtlas must come before the batches, because the texture coordinate
 * scale is derived from the atlasRows_ it sets. Apart from Runs, which is plain arithmetic, the
 * work needs a current GL context.
 */
#include "engine/ui/UIRenderer.h"

#include "engine/render/GpuContext.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Shape.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

namespace {

// Positions are pixels from the bottom-left corner, mapped to -1..1: with a 1920 wide screen, x =
// 960 gives 0. Shape, extra and clip are flat, so they come from one vertex of the triangle and
// all four corners of a quad must carry the same values. The locations 0 to 7 must match the
// attribute set-up in Init. The version directive has to stay on the first line of the string, as
// GLSL ES demands.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec2 a_local;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_color2;
layout(location = 5) in vec4 a_shape;
layout(location = 6) in vec4 a_extra;
layout(location = 7) in vec4 a_clip;
uniform vec2 u_screen;
uniform vec2 u_uvScale;
out vec2 v_uv;
out vec2 v_local;
out vec4 v_color;
out vec4 v_color2;
flat out vec4 v_shape;
flat out vec4 v_extra;
flat out vec4 v_clip;
void main() {
    v_uv = a_uv * u_uvScale;
    v_local = a_local;
    v_color = a_color;
    v_color2 = a_color2;
    v_shape = a_shape;
    v_extra = a_extra;
    v_clip = a_clip;
    gl_Position = vec4(a_pos / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Variants of one fragment shader (VariantOf): GROUP 0 draws pictures and glyphs, GROUP 1 plain
// colours, GROUP 2 to 10 one shape kind each, GROUP 99 every kind; FILL adds the partial fills. A software
// rasteriser runs every branch for every pixel, so each shape draws with the variant of just its kind (the
// compiler drops the branches a constant condition rules out).
const char* kFragment = R"(
precision highp float;
#if GROUP == 99
#define SOLID (kind == 11)
#define TEXTURED (kind <= 1)
#define SHAPE(k) (kind == k)
#else
#define SOLID (GROUP == 1)
#define TEXTURED (GROUP == 0)
#define SHAPE(k) (GROUP == k)
#endif
in vec2 v_uv;
in vec2 v_local;
in vec4 v_color;
in vec4 v_color2;
flat in vec4 v_shape;
flat in vec4 v_extra;
flat in vec4 v_clip;
uniform sampler2D u_tex;
out vec4 fragColor;

float dot2(vec2 v) { return dot(v, v); }
float sdRoundBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float sdSegment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h);
}
float sdStar5(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0, 1);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float sdHeart(vec2 p) {
    p.x = abs(p.x);
    if (p.y + p.x > 1.0) return sqrt(dot2(p - vec2(0.25, 0.75))) - sqrt(2.0) / 4.0;
    return sqrt(min(dot2(p - vec2(0.0, 1.0)), dot2(p - 0.5 * max(p.x + p.y, 0.0)))) * sign(p.x - p.y);
}
float sdGem(vec2 p, float s) {
    vec2 v[5];
    v[0] = vec2(-0.95, 0.30) * s;
    v[1] = vec2(-0.55, 0.75) * s;
    v[2] = vec2(0.55, 0.75) * s;
    v[3] = vec2(0.95, 0.30) * s;
    v[4] = vec2(0.0, -0.85) * s;
    float d = dot2(p - v[0]);
    float sg = 1.0;
    for (int i = 0, j = 4; i < 5; j = i, i++) {
        vec2 e = v[j] - v[i];
        vec2 w = p - v[i];
        vec2 b = w - e * clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
        d = min(d, dot(b, b));
        bvec3 c = bvec3(p.y >= v[i].y, p.y < v[j].y, e.x * w.y > e.y * w.x);
        if (all(c) || all(not(c))) sg *= -1.0;
    }
    return sg * sqrt(d);
}

vec4 premul(vec4 c) { return vec4(c.rgb * c.a, c.a); }

void main() {
    vec2 fc = gl_FragCoord.xy;
    if (fc.x < v_clip.x || fc.y < v_clip.y || fc.x > v_clip.z || fc.y > v_clip.w) discard;
    int kind = int(v_shape.x + 0.5);
    vec2 halfSize = v_shape.yz;
    vec2 p = v_local;
    vec4 result;
    if (SOLID) {
        result = premul(v_color);
    } else if (TEXTURED) {
        if (kind == 0) {
            result = premul(texture(u_tex, v_uv) * v_color);
        } else {
            float v = texture(u_tex, v_uv).a;
            float w = max(fwidth(v), 1e-4);
            w = max(w, v_extra.w);
            float fillA = clamp((v - 0.5) / w + 0.5, 0.0, 1.0);
            vec4 fill = premul(v_color) * fillA;
            if (v_extra.x > 0.0) {
                float outA = clamp((v - (0.5 - v_extra.x)) / w + 0.5, 0.0, 1.0);
                result = fill + premul(v_color2) * outA * (1.0 - fillA);
            } else {
                result = fill;
            }
        }
    } else {
        float m = min(halfSize.x, halfSize.y);
        float d;
        float shade = 1.0;
        if (SHAPE(2)) {
            d = sdRoundBox(p, halfSize, v_shape.w);
        } else if (SHAPE(3)) {
            d = length(p) - m;
        } else if (SHAPE(4)) {
            float rr = min(v_shape.w, m * 0.3);
            d = sdStar5(p, m * 1.02 - rr, 0.5) - rr;
        } else if (SHAPE(5)) {
            float s = min(2.0 * halfSize.x / 1.21, 2.0 * halfSize.y / 1.11);
            d = sdHeart(p / s + vec2(0.0, 0.555)) * s;
        } else if (SHAPE(6)) {
            d = length(p) - m;
            float groove = abs(length(p) - m * 0.74) - m * 0.035;
            float gm = clamp(0.5 - groove / max(fwidth(groove), 1e-4), 0.0, 1.0);
            shade = mix(1.0, 0.8, gm);
            shade *= 1.0 + 0.10 * p.y / m;
        } else if (SHAPE(7)) {
            d = sdGem(p, m);
            if (p.y > 0.30 * m) shade = 1.18;
            else if (abs(p.x) < 0.42 * m * (p.y + 0.85 * m) / (1.15 * m)) shade = 1.06;
            else if (p.x < 0.0) shade = 0.86;
        } else if (SHAPE(8)) {
            vec2 a = vec2(-0.48, 0.02) * m, b = vec2(-0.14, -0.34) * m, c = vec2(0.52, 0.36) * m;
            d = min(sdSegment(p, a, b), sdSegment(p, b, c)) - v_shape.w * 0.5;
        } else if (SHAPE(9)) {
            vec2 a = vec2(-0.22, 0.52) * m, b = vec2(0.26, 0.0) * m, c = vec2(-0.22, -0.52) * m;
            d = min(sdSegment(p, a, b), sdSegment(p, b, c)) - v_shape.w * 0.5;
        } else {
            float k = 0.42 * m;
            d = min(sdSegment(p, vec2(-k, -k), vec2(k, k)), sdSegment(p, vec2(-k, k), vec2(k, -k))) - v_shape.w * 0.5;
        }
        float w = max(fwidth(d), 1e-4);
        float soft = max(w, 2.0 * v_extra.w);
        float a = 1.0 - smoothstep(-soft * 0.5, soft * 0.5, d);
        vec4 fillColor = vec4(clamp(v_color.rgb * shade, 0.0, 1.0), v_color.a);
        if (v_extra.x > 0.0) {
            float innerA = 1.0 - smoothstep(-w * 0.5, w * 0.5, d + v_extra.x);
            result = premul(fillColor) * innerA + premul(v_color2) * a * (1.0 - innerA);
        } else {
            result = premul(fillColor) * a;
        }
    }
#if FILL
    int method = int(mod(v_extra.y + 0.5, 4.0));
    if (method != 0) {
        int origin = int((v_extra.y + 0.5) / 4.0);
        float amount = v_extra.z;
        float mask = 1.0;
        if (method == 1) {
            float fw = max(fwidth(p.x), 1e-4);
            float e = -halfSize.x + 2.0 * halfSize.x * amount;
            mask = origin == 0 ? clamp((e - p.x) / fw + 0.5, 0.0, 1.0)
                               : clamp((p.x + e) / fw + 0.5, 0.0, 1.0);
        } else if (method == 2) {
            float fw = max(fwidth(p.y), 1e-4);
            float e = -halfSize.y + 2.0 * halfSize.y * amount;
            mask = origin == 0 ? clamp((e - p.y) / fw + 0.5, 0.0, 1.0)
                               : clamp((p.y + e) / fw + 0.5, 0.0, 1.0);
        } else if (amount < 1.0) {
            float ang = atan(p.x, p.y) / 6.28318530718;
            if (ang < 0.0) ang += 1.0;
            float len = length(p) * 6.28318530718;
            float fw = max(length(fwidth(p)), 1e-4);
            mask = clamp((amount - ang) * len / fw + 0.5, 0.0, 1.0) * clamp(ang * len / fw + 0.5, 0.0, 1.0);
        }
        result *= mask;
    }
#endif
#if GROUP != 1
    // Every variant but the plain one reads every input, all of it: the driver's per-triangle
    // setup, compiled for each set of inputs a shader reads, is then one for all of them.
    float every = dot(v_uv, v_local) + dot(v_color2, v_shape) + dot(v_extra, v_clip);
    if (result.a <= 0.0 || every < -1e30) discard;
#else
    if (result.a <= 0.0) discard;
#endif
    fragColor = result;
}
)";

}  // namespace

// Makes no GL call, so the object can be built before a context exists; Init does the GL work on
// the first Draw that has batches.
UIRenderer::UIRenderer() = default;

namespace {

// The fragment shader variant a triangle needs, from its first vertex.
int VariantOf(const UIVertex& v) {
    // Kinds are whole numbers carried in a float; adding a half before the cast rounds, so 2.9999
    // still reads as 3.
    const int kind = static_cast<int>(v.shape.x + 0.5f);
    // extra.y packs the fill method in its remainder by 4 and the origin in its quotient: 6 gives
    // 6.5 mod 4 = 2.5, so method 2, and the shader reads origin 6.5 / 4 = 1.
    const int method = static_cast<int>(std::fmod(v.extra.y + 0.5f, 4.0f));
    // Tested before the kind because the fill variant is the one program built with FILL set; a
    // partly filled shape sent elsewhere would be drawn whole.
    if (method != 0) return UIRenderer::kFillVariant;
    // Has to precede the clamp below: the shader knows this kind as 11, which min would turn into
    // 10 and draw as another shape.
    if (kind == static_cast<int>(ShapeKind::Solid)) return 1;
    // Kinds 0 and 1 share one program, which still tells them apart per pixel; from 2 up the kind
    // is itself the variant number.
    return kind <= 1 ? 0 : std::min(kind, 10);
}

}  // namespace

// Needs the GL context current if Init ever succeeded. When it did not, no program, buffer or
// texture was made: Init fails just when both variant 0 and the fill variant fail to build, and
// that happens before it creates anything else.
UIRenderer::~UIRenderer() {
    if (!ready_) return;
    // A variant that failed keeps id 0 rather than a copy of the fill variant's id, so no program
    // is deleted twice.
    for (const Program& p : programs_)
        if (p.id) glDeleteProgram(p.id);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteTextures(1, &atlasTex_);
}

// Looks up the program in a cache indexed by variant number, compiling on a miss. The index is not
// checked, so v must lie in 0 to kFillVariant. The pointer refers into programs_ and stays good as
// long as the renderer lives.
const UIRenderer::Program* UIRenderer::Variant(int v) {
    Program& p = programs_[static_cast<std::size_t>(v)];
    // The failed flag keeps a broken variant from being recompiled on each draw that asks for it.
    if (!p.id && !p.failed) {
        // Made when first needed: start-up builds only the variants its first screen draws.
        const std::string source = "#version 300 es\n#define GROUP " +
                                   std::to_string(v == kFillVariant ? 99 : v) + "\n#define FILL " +
                                   std::to_string(v == kFillVariant ? 1 : 0) + "\n" + kFragment;
        // The version line and the GROUP and FILL defines go in front of kFragment, which
        // therefore has no version line of its own. The fill variant is slot 11 here but GROUP 99
        // in the shader, where the kind is tested at run time.
        p.id = gpu::BuildProgram(kVertex, source.c_str(), "Interface");
        p.failed = p.id == 0;
        p.screen = glGetUniformLocation(p.id, "u_screen");
        p.uvScale = glGetUniformLocation(p.id, "u_uvScale");
        // A uniform the linker dropped, such as the sampler in the plain-colour variant, has
        // location -1, and GL silently ignores setting it.
        p.tex = glGetUniformLocation(p.id, "u_tex");
    }
    // The recursion goes one level at most, since the fill variant itself returns nullptr on
    // failure.
    if (p.failed) return v == kFillVariant ? nullptr : Variant(kFillVariant);
    return &p;
}

// Runs its body once: later calls return the first outcome, so a failed start is not retried.
bool UIRenderer::Init() {
    if (ready_ || failed_) return ready_;
    // Serves as the test that shaders build at all. It also passes when variant 0 fails but the
    // fill variant stands in for it.
    if (!Variant(0)) {
        failed_ = true;
        return false;
    }

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The vertex array records the attribute layout and the index buffer binding, so it must be
    // bound before both are set.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const GLsizei stride = sizeof(UIVertex);
    // With a buffer bound to GL_ARRAY_BUFFER, the pointer argument is read as a byte offset into
    // it. The buffer name is captured here, so Draw can replace the contents without repeating
    // this set-up.
    auto attr = [&](GLuint loc, GLint n, GLenum type, GLboolean norm, std::size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, type, norm, stride, reinterpret_cast<const void*>(offset));
    };
    attr(0, 2, GL_FLOAT, GL_FALSE, offsetof(UIVertex, pos));
    attr(1, 2, GL_FLOAT, GL_FALSE, offsetof(UIVertex, uv));
    attr(2, 2, GL_FLOAT, GL_FALSE, offsetof(UIVertex, local));
    // Colours are four packed bytes, normalised so that 255 arrives in the shader as 1.0.
    attr(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UIVertex, color));
    attr(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UIVertex, color2));
    attr(5, 4, GL_FLOAT, GL_FALSE, offsetof(UIVertex, shape));
    attr(6, 4, GL_FLOAT, GL_FALSE, offsetof(UIVertex, extra));
    attr(7, 4, GL_FLOAT, GL_FALSE, offsetof(UIVertex, clip));
    // Unbound so that index buffer binds made elsewhere do not change the recorded one.
    glBindVertexArray(0);

    glGenTextures(1, &atlasTex_);
    glBindTexture(GL_TEXTURE_2D, atlasTex_);
    // The default minifying filter expects mipmaps; none are made here, so without this the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Read as (1, 1, 1, value): white where plain, the distance in alpha for glyphs.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    ready_ = true;
    return true;
}

// Works in two passes: first it groups neighbouring triangles of equal variant and adds up their
// areas, then it hands small groups to the fill variant and joins neighbours that now match.
// Triangles are not reordered, because blending depends on their order. Run.first counts from the
// start of the list's indices, not of the batch.
std::vector<UIRenderer::Run> UIRenderer::Runs(const UIDrawList& list, std::size_t batch) {
    const auto& b = list.batches()[batch];
    const auto& indices = list.indices();
    const auto& vertices = list.vertices();
    // Widened before adding, so the sum is not limited to 32 bits where size_t is wider.
    const std::size_t end = static_cast<std::size_t>(b.firstIndex) + b.indexCount;
    std::vector<Run> runs;
    std::vector<float> areas;
    for (std::size_t i = b.firstIndex; i + 2 < end; i += 3) {
        const glm::vec2 a = vertices[indices[i]].pos, e1 = vertices[indices[i + 1]].pos - a,
                        e2 = vertices[indices[i + 2]].pos - a;
        // Half the cross product of two edges; abs makes the winding irrelevant. A 200 x 100 quad
        // gives 10000 per triangle, 20000 in all, which is above the 16384 limit, while a 100 x
        // 100 quad alone stays below it. Clip rectangles are not taken into account.
        const float area = 0.5f * std::abs(e1.x * e2.y - e1.y * e2.x);
        const int v = VariantOf(vertices[indices[i]]);
        // runs and areas grow together, so an index means the same stretch in both.
        if (runs.empty() || runs.back().variant != v) {
            runs.push_back({i, 0, v});
            areas.push_back(0);
        }
        runs.back().count += 3;
        areas.back() += area;
    }
    std::vector<Run> merged;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        Run run = runs[r];
        // Judged on each first-pass run alone: two solid runs of 10000 pixels with text between
        // them are both small, although they total 20000.
        if (areas[r] < kOwnVariantArea) run.variant = kFillVariant;
        // Runs cover adjoining index ranges, so adding the count is enough to extend the previous
        // one. Areas 20000, 3000 and 2000 of variants 0, 2 and 3 end as two runs: variant 0, then
        // the fill variant.
        if (!merged.empty() && merged.back().variant == run.variant)
            merged.back().count += run.count;
        else
            merged.push_back(run);
    }
    // Empty when the batch holds no whole triangle.
    return merged;
}

void UIRenderer::UploadAtlas(UIAtlas& atlas) {
    glBindTexture(GL_TEXTURE_2D, atlasTex_);
    // The atlas is one byte per pixel with rows packed tightly, so no row padding may be assumed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (atlas.reservedRows() > atlasRows_) {
        // Only as tall as the areas need (a 2048-row texture is 4 MB the driver clears): made
        // anew from the whole kept picture when they outgrow it, texture coordinates scaled.
        int rows = std::max(atlasRows_, 256);
        while (rows < atlas.reservedRows()) rows *= 2;
        // Doubling from at least 256 keeps reallocations few: 600 reserved rows take 256 to 512 to
        // 1024. The cap stops the texture from growing past the atlas itself.
        atlasRows_ = std::min(rows, UIAtlas::kSize);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, UIAtlas::kSize, atlasRows_, 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas.pixels());
        // The full upload already included any changed rows, so sending them again would be
        // wasted.
        atlas.ClearDirty();
        return;
    }
    // dirtyMin is inclusive and dirtyMax exclusive: 10 and 14 send four full-width rows, starting
    // 10 * kSize bytes into the picture. Equal values mean nothing changed.
    if (atlas.dirtyMin() < atlas.dirtyMax()) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, atlas.dirtyMin(), UIAtlas::kSize,
                        atlas.dirtyMax() - atlas.dirtyMin(), GL_RED, GL_UNSIGNED_BYTE,
                        atlas.pixels() + static_cast<std::size_t>(atlas.dirtyMin()) * UIAtlas::kSize);
        atlas.ClearDirty();
    }
}

// Saves the enable flags and depth mask it changes and puts them back at the end. The framebuffer
// binding, viewport, blend function and texture binding stay as set here, so later rendering must
// set its own.
int UIRenderer::Draw(const UIDrawList& list, UIAtlas& atlas, int width, int height) {
    // An empty list returns before Init, so it neither compiles a shader nor changes GL state.
    if (list.batches().empty() || !Init()) return 0;
    UploadAtlas(atlas);

    const GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE),
                    blend = glIsEnabled(GL_BLEND), scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLboolean depthMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    // Selects the default framebuffer, whatever was bound before.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    // Overlap is settled by drawing order alone, so depth is neither tested nor written.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // The shader outputs colours already multiplied by alpha, hence GL_ONE for the source:
    // half-opaque white adds 0.5 and keeps half of what lies below. GL_SRC_ALPHA would apply alpha
    // twice and darken soft edges.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Replaces the whole store per call, which lets the driver hand out fresh memory instead of
    // waiting for an earlier draw that still reads the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(UIVertex)),
                 list.vertices().data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.indices().size() * sizeof(std::uint32_t)),
                 list.indices().data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    int calls = 0;
    // No program has id 0, so the first run binds its program and sets the uniforms.
    GLuint bound = 0;
    // The atlas's texture coordinates count its full height; its texture may be shorter.
    float uvScale = 1.0f, boundScale = 0.0f;
    // Draws one run, skipping program and uniform changes that are already in effect. It reads
    // uvScale by reference, so the batch loop must set that first.
    auto draw = [&](std::size_t first, std::size_t count, int variant) {
        if (count == 0) return;
        const Program* p = Variant(variant);
        if (!p) return;
        // Compares ids rather than variant numbers, so a variant that fell back to the fill
        // program does not cause a needless switch.
        if (p->id != bound) {
            glUseProgram(p->id);
            glUniform2f(p->screen, static_cast<float>(width), static_cast<float>(height));
            glUniform1i(p->tex, 0);
            bound = p->id;
            // Uniforms belong to a program, so the scale sent to the previous one says nothing
            // about this one. 0 is not a scale in use and forces the upload below.
            boundScale = 0.0f;
        }
        if (uvScale != boundScale) {
            glUniform2f(p->uvScale, 1.0f, uvScale);
            boundScale = uvScale;
        }
        // The last argument is a byte offset into the index buffer: a run starting at index 12
        // begins at byte 48.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(first * sizeof(std::uint32_t)));
        ++calls;
    };
    for (std::size_t i = 0; i < list.batches().size(); ++i) {
        const auto& b = list.batches()[i];
        if (b.indexCount == 0) continue;
        // Texture 0 in a batch stands for the atlas.
        glBindTexture(GL_TEXTURE_2D, b.texture ? b.texture : atlasTex_);
        // Other textures use their coordinates unchanged. For the atlas, a 2048-row picture held
        // in a 1024-row texture gives 2, so v = 0.25, row 512, is sampled at 0.5, the same row.
        uvScale = b.texture ? 1.0f : static_cast<float>(UIAtlas::kSize) / static_cast<float>(atlasRows_);
        for (const Run& r : Runs(list, i)) draw(r.first, r.count, r.variant);
    }
    glBindVertexArray(0);
    glUseProgram(0);
    glDepthMask(depthMask);
    // Depth test, culling and scissor were switched off above, so they are switched on again if
    // they were on; blending was switched on, so it is the reverse.
    if (depth) glEnable(GL_DEPTH_TEST);
    if (cull) glEnable(GL_CULL_FACE);
    if (!blend) glDisable(GL_BLEND);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    return calls;
}

}  // namespace engine
