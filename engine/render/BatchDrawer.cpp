/*
 * Turns batches of renderers that share a mesh, submesh and shader into GL calls, for colour and
 * depth-only passes alike. Draws belong between Begin and End, and with instancing on a batch must
 * go through Upload before Draw. Draw takes uniforms from the PassState and the batch's first
 * member, then feeds each member's own data through six vec4 attributes. Those come from the
 * batch's buffer with instancing, or from constant attribute values set before each call without
 * it. Attribute state lives in vertex array 0 and persists between draws until End switches it
 * off.
 */
#include "engine/render/BatchDrawer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

constexpr std::size_t kInstanceBytes = RenderQueue::kInstanceFloats * sizeof(float);
// Attributes 0 to 3 belong to the mesh vertex and 4 to 9 to the instance; the shaders' locations
// must match.
constexpr GLuint kFirstInstanceAttrib = 4;
// Material textures count up from unit 0, so at most six fit below these two.
constexpr int kShadowUnit = 7, kLiveShadowUnit = 6;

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

// Each glVertexAttribPointer records the array buffer bound at that moment, so the vertex buffer
// is bound first and DrawInstances can bind another afterwards without disturbing attributes 0 to
// 3.
void BindMesh(Mesh& mesh) {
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
}

}  // namespace

BatchDrawer::BatchDrawer(RenderDevice& device, RenderStats& stats, const RenderSettings& settings,
                         bool instancing)
    : device_(device), stats_(stats), settings_(settings), instancing_(instancing) {}

// Without instancing there is no buffer to fill: Draw writes each member's data itself.
void BatchDrawer::Upload(RenderBatch& b) {
    if (!instancing_) return;
    RenderQueue::PrepareInstances(b);
    const std::size_t count = b.members.size();
    std::size_t lo = b.dirtyBegin, hi = b.dirtyEnd;
    if (!b.gpuBuffer) glGenBuffers(1, &b.gpuBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, b.gpuBuffer);
    if (b.gpuCapacity < count) {
        // At least doubling keeps reallocations rare as a batch grows: capacity 8 with 9 members
        // becomes 16, with 20 members it becomes 20.
        b.gpuCapacity = std::max(count, b.gpuCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.gpuCapacity * kInstanceBytes), nullptr,
                     GL_DYNAMIC_DRAW);
        // glBufferData with no data leaves the new storage undefined, so all instances are sent,
        // not just the changed range.
        lo = 0;
        hi = count;
    }
    if (lo < hi) {
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(lo * kInstanceBytes),
                        static_cast<GLsizeiptr>((hi - lo) * kInstanceBytes),
                        &b.data[lo * RenderQueue::kInstanceFloats]);
        stats_.instanceBytes += (hi - lo) * kInstanceBytes;
    }
}

void BatchDrawer::Begin() {
    glFrontFace(GL_CW);    // our triangles wind clockwise seen from the front (left-handed space)
    glBindVertexArray(0);  // attribute state is set per draw; leave other modules' arrays alone
    glDisable(GL_STENCIL_TEST);
}

void BatchDrawer::End() {
    // Covers the four mesh and six instance attributes. A divisor left at 1 would make the next
    // user of that attribute advance per instance instead of per vertex.
    for (GLuint a = 0; a < 10; ++a) {
        glVertexAttribDivisor(a, 0);
        glDisableVertexAttribArray(a);
    }
}

// A negative location means the program has no such uniform, and it is skipped.
void BatchDrawer::SetUniforms(const GpuProgram& p, const RenderSlot* first, bool receives,
                              const PassState& ps) {
    glUseProgram(p.id);
    if (p.viewProj >= 0) glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(ps.viewProj));
    // A depth-only draw takes just the matrix; light, shadow and material values are not set.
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
    // Receiving needs all three: a strength above zero, a batch that receives and a map. Otherwise
    // the strength is sent as 0 and DummyShadow is bound, so the sampler never keeps a map from an
    // earlier draw.
    const bool shadowed = ps.shadowStrength > 0 && receives && ps.shadowMap;
    if (p.shadowStrength >= 0) glUniform1f(p.shadowStrength, shadowed ? ps.shadowStrength : 0.0f);
    if (p.shadowTexel >= 0) glUniform2f(p.shadowTexel, ps.texel, ps.texel);
    if (p.shadowMap >= 0) {
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, shadowed ? ps.shadowMap : device_.DummyShadow());
        glUniform1i(p.shadowMap, kShadowUnit);
    }
    const bool live = shadowed && ps.liveShadowMap;
    if (p.liveShadows >= 0) glUniform1f(p.liveShadows, live ? 1.0f : 0.0f);
    if (p.liveShadowMap >= 0) {
        glActiveTexture(GL_TEXTURE0 + kLiveShadowUnit);
        glBindTexture(GL_TEXTURE_2D, live ? ps.liveShadowMap : device_.DummyShadow());
        glUniform1i(p.liveShadowMap, kLiveShadowUnit);
    }
    int unit = 0;
    // One member's values serve the whole batch, so members must agree on every property the
    // shader reads.
    for (const auto& [prop, loc] : p.props) {
        if (prop->type == PropertyType::Texture) {
            Texture* t = first ? SlotTexture(*first, *prop) : nullptr;
            if (!t) t = Texture2D::White().get();
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
            glBindTexture(GL_TEXTURE_2D, t->GpuTexture());
            glUniform1i(loc, unit);
            ++unit;
        } else {
            const glm::vec4 v = first ? SlotVector(*first, *prop) : prop->defaultValue;
            if (prop->type == PropertyType::Float)
                glUniform1f(loc, v.x);
            else
                glUniform4fv(loc, 1, glm::value_ptr(v));
        }
    }
    glActiveTexture(GL_TEXTURE0);
}

void BatchDrawer::DrawInstances(Mesh& mesh, int submesh, unsigned int instances, std::size_t n) {
    const auto count = static_cast<GLsizei>(mesh.GetIndices(submesh).size());
    const void* offset = reinterpret_cast<const void*>(mesh.gpuIndexOffset(submesh));
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    for (GLuint a = 0; a < 6; ++a) {
        glEnableVertexAttribArray(kFirstInstanceAttrib + a);
        // Six vec4s of 16 bytes each, at offsets 0 to 80, so an instance holds at least 24 floats.
        glVertexAttribPointer(kFirstInstanceAttrib + a, 4, GL_FLOAT, GL_FALSE,
                              static_cast<GLsizei>(kInstanceBytes),
                              reinterpret_cast<void*>(static_cast<std::uintptr_t>(a * 16)));
        glVertexAttribDivisor(kFirstInstanceAttrib + a, 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, offset, static_cast<GLsizei>(n));
}

void BatchDrawer::Draw(RenderBatch& b, const PassState& ps) {
    const GpuProgram& p = device_.ProgramFor(ps.depthOnly ? Shader::Find("Hidden/Depth") : b.shader);
    // The empty check also protects the members.front() call below.
    if (!p.id || b.members.empty()) return;
    // A depth-only pass keeps whatever blend, depth mask and cull state its caller set.
    if (!ps.depthOnly) {
        // An opaque shader in a transparent batch is blended as Alpha; other blend modes stay as
        // they are.
        SetBlend(b.transparent && b.shader->blend() == Shader::Blend::Opaque ? Shader::Blend::Alpha
                                                                             : b.shader->blend());
        glDepthMask(b.shader->zWrite() ? GL_TRUE : GL_FALSE);
        SetCull(b.shader->cull());
    }
    SetUniforms(p, &b.members.front(), b.key.receives, ps);
    // The shadow mesh may have fewer submeshes: with one, submesh 1 falls back to the full mesh.
    Mesh& mesh = ps.depthOnly && b.shadowMesh && b.key.submesh < b.shadowMesh->subMeshCount() ? *b.shadowMesh
                                                                                              : *b.mesh;
    BindMesh(mesh);
    const auto count = static_cast<GLsizei>(mesh.GetIndices(b.key.submesh).size());
    const void* offset = reinterpret_cast<const void*>(mesh.gpuIndexOffset(b.key.submesh));
    // Counts depth-only passes too: 36 indices and 10 members add 120 triangles.
    stats_.triangles += static_cast<std::size_t>(count / 3) * b.members.size();
    if (instancing_) {
        DrawInstances(mesh, b.key.submesh, b.gpuBuffer, b.members.size());
        ++stats_.drawCalls;
        if (ps.depthOnly) ++stats_.shadowDrawCalls;
    } else {
        float scratch[RenderQueue::kInstanceFloats];
        // GL uses the constant values from glVertexAttrib4fv only while an attribute's array is
        // disabled; an enabled one would read a buffer instead.
        for (GLuint a = 0; a < 6; ++a) glDisableVertexAttribArray(kFirstInstanceAttrib + a);
        for (const RenderSlot& s : b.members) {
            WriteInstance(s, *b.shader, scratch);
            for (GLuint a = 0; a < 6; ++a) glVertexAttrib4fv(kFirstInstanceAttrib + a, &scratch[a * 4]);
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, offset);
            ++stats_.drawCalls;
            if (ps.depthOnly) ++stats_.shadowDrawCalls;
            stats_.instanceBytes += kInstanceBytes;
        }
    }
    // Counted in colour passes only, so casting a shadow does not count a renderer again.
    if (!ps.depthOnly) stats_.itemsDrawn += static_cast<int>(b.members.size());
}

}  // namespace engine
