/*
 * Draws the candies and the jar of a loaded scene with two small shader programs and one instanced
 * call per mesh part. Capture reads the scene once, groups the candies by mesh and submesh, and
 * uploads everything to static buffers; Draw then replays those buffers without looking at the
 * scene again. Capture must therefore succeed before Draw, and candies that move later stay where
 * they were captured. With more than one sample the picture goes to an offscreen target that Draw
 * resolves into the default framebuffer. All GL objects belong to the renderer and need the same
 * context until its destructor has run.
 */
#include "bench/ReferenceRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "game/content/JarModels.h"
#include "game/content/ModelLibrary.h"
#include "game/gameplay/Candy.h"

namespace bench {

namespace {

// Locations 2 to 5 carry the model matrix by columns and 6 the colour, the order in which Capture
// packs an instance. Normals go through the model matrix itself, which keeps them perpendicular
// under rotation and uniform scale; the fragment stage normalises their length.
constexpr const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_model0;
layout(location = 3) in vec4 a_model1;
layout(location = 4) in vec4 a_model2;
layout(location = 5) in vec4 a_model3;
layout(location = 6) in vec4 a_color;
uniform mat4 u_viewProj;
out vec3 v_normal;
out vec4 v_color;
void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    v_normal = mat3(model) * a_normal;
    v_color = a_color;
    gl_Position = u_viewProj * model * vec4(a_position, 1.0);
}
)";

// The constant 0.45 keeps faces turned from the light visible. A white face lit head-on by a light
// of 1 reaches 1.45, which a normalised colour target clamps to 1.
constexpr const char* kLitFragment = R"(#version 300 es
precision mediump float;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
in vec3 v_normal;
in vec4 v_color;
out vec4 o_color;
void main() {
    float diffuse = max(dot(normalize(v_normal), u_lightDir), 0.0);
    o_color = vec4(v_color.rgb * (vec3(0.45) + u_lightColor * diffuse), 1.0);
}
)";

// There is no model matrix because BuildJar writes its vertices in world space.
constexpr const char* kGlassVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_viewProj;
out vec3 v_normal;
void main() {
    v_normal = a_normal;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// The abs lights both faces of the wall alike, as the jar is drawn without culling. Light runs
// from 0.6 to 1, and the colour is already multiplied by the 0.25 alpha, which the blend function
// in Draw relies on.
constexpr const char* kGlassFragment = R"(#version 300 es
precision mediump float;
uniform vec3 u_lightDir;
in vec3 v_normal;
out vec4 o_color;
void main() {
    float light = 0.6 + 0.4 * abs(dot(normalize(v_normal), u_lightDir));
    o_color = vec4(vec3(0.85, 0.92, 1.0) * light * 0.25, 0.25);  // premultiplied
}
)";

// Returns 0 on failure, with the driver's log in the error, cut to 511 characters; the caller owns
// a returned shader.
GLuint Compile(GLenum stage, const char* source, std::string& error) {
    const GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("reference shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// The fragment stage is compiled only after the vertex stage succeeds, so the error keeps the
// first failure.
GLuint Link(const char* vertex, const char* fragment, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, error) : 0;
    if (!fs) {
        if (vs) glDeleteShader(vs);
        return 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "reference program does not link";
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Positions and normals of a mesh, interleaved, into the bound vertex array.
void UploadVertices(GLuint vbo, const std::vector<float>& data) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    // Six floats make 24 bytes a vertex, with the normal starting at byte 12. Each pointer call
    // records the buffer bound at that moment, so the bind above has to come first.
    constexpr GLsizei stride = 6 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
}

// The index buffer binding is stored in the vertex array, so the caller must have bound the right
// one already.
void UploadIndices(GLuint ibo, const std::vector<std::uint32_t>& indices) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
}

// An override on the renderer for this submesh wins over the material's value, and white stands in
// when neither has the property.
glm::vec4 CandyColor(const engine::Renderer& r, int submesh, const engine::Material& m) {
    static const int id = engine::Shader::PropertyToID("_BaseColor");
    if (const auto* o = r.FindOverride(id, submesh)) return o->value;
    if (const auto* v = m.values().Find(id)) return v->value;
    return glm::vec4(1.0f);
}

}  // namespace

ReferenceRenderer::~ReferenceRenderer() {
    auto drop = [](Kind& k) {
        if (k.vao) glDeleteVertexArrays(1, &k.vao);
        // GL ignores zero names when deleting buffers and renderbuffers, so these need no test.
        GLuint buffers[] = {k.vertices, k.indices, k.instances};
        glDeleteBuffers(3, buffers);
    };
    for (Kind& k : kinds_) drop(k);
    drop(jar_);
    if (litProgram_) glDeleteProgram(litProgram_);
    if (glassProgram_) glDeleteProgram(glassProgram_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    GLuint buffers[] = {colorBuffer_, depthBuffer_};
    glDeleteRenderbuffers(2, buffers);
}

bool ReferenceRenderer::BuildPrograms(std::string& error) {
    litProgram_ = Link(kLitVertex, kLitFragment, error);
    glassProgram_ = litProgram_ ? Link(kGlassVertex, kGlassFragment, error) : 0;
    // The glass program is tried only once the lit one exists, so this single test covers both.
    return glassProgram_ != 0;
}

// Adds to candies_ and kinds_ without clearing them, so one object serves one capture. On failure,
// what was already made stays in the members for the destructor to free.
bool ReferenceRenderer::Capture(const engine::Camera& camera, int width, int height, int samples,
                                std::string& error) {
    if (!BuildPrograms(error)) return false;
    width_ = width;
    height_ = height;
    viewProj_ = camera.projectionMatrix() * camera.worldToCameraMatrix();
    clearColor_ = camera.backgroundColor;
    if (const engine::Light* light = engine::Light::main()) {
        // The shaders take the dot product with the normal, so they need the direction towards the
        // light, the reverse of where it points.
        lightDir_ = -light->transform()->forward();
        lightColor_ = glm::vec3(light->color) * light->intensity;
    }

    // Instances by (mesh, submesh): a column-major model matrix and a colour each.
    std::map<std::pair<const engine::Mesh*, int>, std::vector<float>> instances;
    const auto glass = game::ModelLibrary::Get().Glass();
    bool haveJar = false;
    // Starts inside out, so the first bounds met replace both corners.
    glm::vec3 jarLo(1e30f), jarHi(-1e30f);
    const auto mask = static_cast<unsigned>(camera.cullingMask);
    for (engine::Renderer* r : engine::RenderSystem::Get().renderers()) {
        if (!r->isActiveAndEnabled() || !r->renderMesh()) continue;
        // Each layer is one bit of the camera's mask: layer 3 is seen only if bit value 8 is set.
        if (!(mask & (1u << static_cast<unsigned>(r->gameObject()->layer())))) continue;
        const auto& materials = r->sharedMaterials();
        if (!materials.empty() && materials.front() == glass) {
            // The jar's glass holds the lid animator; the dispensers' glass stays out.
            if (!r->transform()->Find(game::JarModels::kLidAnimator)) continue;
            const engine::Bounds b = r->bounds();
            jarLo = glm::min(jarLo, b.min());
            jarHi = glm::max(jarHi, b.max());
            haveJar = true;
            continue;
        }
        if (!r->gameObject()->GetComponent<game::Candy>()) continue;
        // Counted once per renderer, before the split into submeshes, so a candy of two parts is
        // still one candy.
        ++candies_;
        const engine::Mesh* mesh = r->renderMesh();
        const glm::mat4& model = r->transform()->localToWorldMatrix();
        // Only submeshes with a material slot are drawn: three submeshes and two materials give
        // two.
        const int n = std::min(mesh->subMeshCount(), static_cast<int>(materials.size()));
        for (int i = 0; i < n; ++i) {
            if (!materials[static_cast<std::size_t>(i)] || mesh->GetIndices(i).empty()) continue;
            auto& list = instances[{mesh, i}];
            const float* m = glm::value_ptr(model);
            // glm stores matrices by columns, as the vertex shader expects. These 16 floats and
            // the 4 of the colour make 20 per instance.
            list.insert(list.end(), m, m + 16);
            const glm::vec4 c = CandyColor(*r, i, *materials[static_cast<std::size_t>(i)]);
            list.insert(list.end(), {c.r, c.g, c.b, c.a});
        }
    }
    if (candies_ == 0) {
        error = "the scene has no candies in view";
        return false;
    }

    // Every mesh part gets its own vertex array and a full copy of the mesh's vertices, since its
    // indices count from the start of the whole list.
    for (const auto& [key, data] : instances) {
        const auto& [mesh, submesh] = key;
        Kind k;
        glGenVertexArrays(1, &k.vao);
        glBindVertexArray(k.vao);
        GLuint buffers[3];
        glGenBuffers(3, buffers);
        k.vertices = buffers[0];
        k.indices = buffers[1];
        k.instances = buffers[2];
        std::vector<float> vertices;
        vertices.reserve(mesh->vertices().size() * 6);
        for (const auto& v : mesh->vertices())
            vertices.insert(vertices.end(),
                            {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z});
        UploadVertices(k.vertices, vertices);
        UploadIndices(k.indices, mesh->GetIndices(submesh));
        k.indexCount = static_cast<int>(mesh->GetIndices(submesh).size());
        // Attributes 0 and 1 keep the vertex buffer they were set up with; only the pointers set
        // below read from this one.
        glBindBuffer(GL_ARRAY_BUFFER, k.instances);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                     GL_STATIC_DRAW);
        constexpr GLsizei stride = 20 * sizeof(float);
        // Four matrix columns, then the colour: a = 4 is location 6 at byte 64 of the 80-byte
        // stride.
        for (GLuint a = 0; a < 5; ++a) {
            glEnableVertexAttribArray(2 + a);
            glVertexAttribPointer(
                2 + a, 4, GL_FLOAT, GL_FALSE, stride,
                reinterpret_cast<void*>(static_cast<std::uintptr_t>(a * 4 * sizeof(float))));
            // Advances once per instance instead of once per vertex.
            glVertexAttribDivisor(2 + a, 1);
        }
        k.instanceCount = static_cast<int>(data.size() / 20);
        kinds_.push_back(k);
    }
    if (haveJar) BuildJar((jarLo + jarHi) * 0.5f, (jarHi - jarLo) * 0.5f);
    glBindVertexArray(0);

    // At 0 or 1 samples no target is made, and Draw works directly in the default framebuffer.
    if (samples > 1) {
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &colorBuffer_);
        glGenRenderbuffers(1, &depthBuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
        const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // Unbound before the result is looked at, so a failure does not leave the incomplete
        // target bound either.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!ok) {
            error = "no multisampled target of " + std::to_string(samples) + " samples";
            return false;
        }
    }
    return true;
}

// An open-topped cylinder around the jar's box: sides and bottom, normals outwards.
void ReferenceRenderer::BuildJar(const glm::vec3& center, const glm::vec3& extents) {
    constexpr int kSegments = 48;
    // The wider horizontal half-size is used, so the cylinder reaches the box on both axes.
    const float radius = std::max(extents.x, extents.z);
    const float lo = center.y - extents.y, hi = center.y + extents.y;
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
    // The first column is repeated at the end: 49 columns of two vertices let the last segment use
    // i + 1 without wrapping.
    for (int i = 0; i <= kSegments; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kSegments;
        const float x = std::cos(a), z = std::sin(a);
        for (float y : {lo, hi})
            vertices.insert(vertices.end(), {center.x + radius * x, y, center.z + radius * z, x, 0, z});
    }
    // Even indices lie on the lower ring, odd on the upper. Segment 0 becomes triangles 0, 1, 2
    // and 1, 3, 2.
    for (std::uint32_t i = 0; i < kSegments; ++i) {
        const std::uint32_t a = 2 * i;
        indices.insert(indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    const auto hub = static_cast<std::uint32_t>(vertices.size() / 6);
    vertices.insert(vertices.end(), {center.x, lo, center.z, 0, -1, 0});
    // The hub is vertex 98, after the 98 of the sides. The fan reuses the lower ring with its
    // sideways normals, and brings the jar to 288 + 144 = 432 indices, or 144 triangles.
    for (std::uint32_t i = 0; i < kSegments; ++i) indices.insert(indices.end(), {hub, 2 * i, 2 * i + 2});
    glGenVertexArrays(1, &jar_.vao);
    glBindVertexArray(jar_.vao);
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    jar_.vertices = buffers[0];
    jar_.indices = buffers[1];
    UploadVertices(jar_.vertices, vertices);
    UploadIndices(jar_.indices, indices);
    jar_.indexCount = static_cast<int>(indices.size());
    jar_.instanceCount = 1;
}

// Counts what one Draw submits: a part of 300 indices with 50 instances adds 100 * 50 = 5000
// triangles. The jar counts once.
std::size_t ReferenceRenderer::triangles() const {
    std::size_t n = 0;
    for (const Kind& k : kinds_)
        n += static_cast<std::size_t>(k.indexCount / 3) * static_cast<std::size_t>(k.instanceCount);
    return n + static_cast<std::size_t>(jar_.indexCount / 3);
}

// Sets every state it depends on, because the engine's renderer shares the context and may have
// left other values.
void ReferenceRenderer::Draw() {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
    // Scissor and write masks also limit glClear, so they are reset before it.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the engine's meshes wind clockwise seen from the front

    glUseProgram(litProgram_);
    glUniformMatrix4fv(glGetUniformLocation(litProgram_, "u_viewProj"), 1, GL_FALSE,
                       glm::value_ptr(viewProj_));
    glUniform3fv(glGetUniformLocation(litProgram_, "u_lightDir"), 1, glm::value_ptr(lightDir_));
    glUniform3fv(glGetUniformLocation(litProgram_, "u_lightColor"), 1, glm::value_ptr(lightColor_));
    // One call draws all candies sharing a mesh part. Their order does not matter, as they are
    // opaque and depth-tested.
    for (const Kind& k : kinds_) {
        glBindVertexArray(k.vao);
        glDrawElementsInstanced(GL_TRIANGLES, k.indexCount, GL_UNSIGNED_INT, nullptr, k.instanceCount);
    }

    // The glass comes after the candies because it blends over what is already in the target.
    if (jar_.indexCount) {
        glUseProgram(glassProgram_);
        glUniformMatrix4fv(glGetUniformLocation(glassProgram_, "u_viewProj"), 1, GL_FALSE,
                           glm::value_ptr(viewProj_));
        glUniform3fv(glGetUniformLocation(glassProgram_, "u_lightDir"), 1, glm::value_ptr(lightDir_));
        // Both the near and the far wall show through the glass, so neither side is culled.
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // The source factor is one because the shader premultiplies; each layer at alpha 0.25
        // keeps 0.75 of what lies behind it.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Depth is still tested, so a candy in front hides the glass, but without depth writes the
        // walls cannot hide each other.
        glDepthMask(GL_FALSE);
        glBindVertexArray(jar_.vao);
        glDrawElements(GL_TRIANGLES, jar_.indexCount, GL_UNSIGNED_INT, nullptr);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);

    // Resolves the samples into the default framebuffer. GL ES requires equal source and
    // destination rectangles for a multisampled blit, so the captured size has to match the
    // surface for a full picture.
    if (fbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace bench
