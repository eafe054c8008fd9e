/*
 * Keeps triangle geometry in CPU arrays and copies it into one vertex and one index buffer on
 * demand. Changes raise version_, and Upload sends everything again when that differs from
 * uploadedVersion_, so several edits between two uploads cost one transfer. Buffer names mean
 * something only in the context recorded in context_, which Upload and ReleaseGpu compare with the
 * current one first.
 */
#include "engine/render/Mesh.h"

#include <GLES3/gl3.h>

#include <map>
#include <tuple>

#include "engine/render/GpuContext.h"

namespace engine {

Mesh::Mesh(std::string name) : name_(std::move(name)) {
    // A mesh has at least one submesh from the start; SetSubMeshCount and Clear keep it so.
    submeshes_.resize(1);
}

Mesh::~Mesh() {
    ReleaseGpu();
}

void Mesh::ReleaseGpu() {
    // Names of another (usually destroyed) context are not ours to delete.
    if ((vbo_ || ibo_) && context_ == gpu::CurrentContext() && context_ != 0) {
        GLuint names[2] = {vbo_, ibo_};
        glDeleteBuffers(2, names);
    }
    vbo_ = ibo_ = 0;
    // version_ starts at 1 and grows, so 0 marks the buffers as stale.
    uploadedVersion_ = 0;
}

void Mesh::Touch() {
    ++version_;
}

void Mesh::SetVertices(std::vector<MeshVertex> vertices) {
    vertices_ = std::move(vertices);
    RecalculateBounds();
    Touch();
}

// The version rises before the caller writes, so edits must be finished before the next Upload.
// The bounds are left as they were; call RecalculateBounds after moving vertices.
std::vector<MeshVertex>& Mesh::EditVertices() {
    Touch();
    return vertices_;
}

void Mesh::SetSubMeshCount(int count) {
    submeshes_.resize(static_cast<std::size_t>(count < 1 ? 1 : count));
    Touch();
}

const std::vector<std::uint32_t>& Mesh::GetIndices(int submesh) const {
    static const std::vector<std::uint32_t> none;
    if (submesh < 0 || submesh >= subMeshCount()) return none;
    return submeshes_[static_cast<std::size_t>(submesh)];
}

void Mesh::SetIndices(std::vector<std::uint32_t> indices, int submesh) {
    if (submesh < 0) return;
    // Skipped submeshes are left empty: setting submesh 3 on a new mesh makes four, with 0 to 2
    // empty.
    if (submesh >= subMeshCount()) submeshes_.resize(static_cast<std::size_t>(submesh) + 1);
    submeshes_[static_cast<std::size_t>(submesh)] = std::move(indices);
    Touch();
}

int Mesh::triangleCount() const {
    std::size_t n = 0;
    for (const auto& s : submeshes_) n += s.size() / 3;
    return static_cast<int>(n);
}

void Mesh::Clear() {
    vertices_.clear();
    submeshes_.assign(1, {});
    bounds_ = {};
    Touch();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    glm::vec3 lo = vertices_[0].position, hi = lo;
    for (const auto& v : vertices_) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    using Key = std::tuple<float, float, float>;
    std::map<Key, glm::vec3> sums;
    auto key = [](const glm::vec3& p) { return Key{p.x, p.y, p.z}; };
    for (const auto& s : submeshes_) {
        // Leftover indices are ignored: 8 indices give triangles at 0 and 3. Each index must be
        // below the vertex count.
        for (std::size_t i = 0; i + 2 < s.size(); i += 3) {
            const glm::vec3& a = vertices_[s[i]].position;
            const glm::vec3& b = vertices_[s[i + 1]].position;
            const glm::vec3& c = vertices_[s[i + 2]].position;
            const glm::vec3 n = glm::cross(b - a, c - a);  // length = twice the area
            // Positions are matched by exact float value, so vertices doubled at a seam share one
            // sum.
            for (auto idx : {s[i], s[i + 1], s[i + 2]}) sums[key(vertices_[idx].position)] += n;
        }
    }
    for (auto& v : vertices_) {
        const glm::vec3 n = sums[key(v.position)];
        const float len = glm::length(n);
        // A vertex without a triangle of any area keeps its old normal.
        if (len > 1e-12f) v.normal = n / len;
    }
    Touch();
}

std::size_t Mesh::gpuIndexOffset(int submesh) const {
    return (submesh >= 0 && submesh < static_cast<int>(offsets_.size()))
               ? offsets_[static_cast<std::size_t>(submesh)]
               : 0;
}

bool Mesh::Upload() {
    const std::uintptr_t ctx = gpu::CurrentContext();
    if (ctx != context_) {
        vbo_ = ibo_ = 0;  // belonged to another context
        uploadedVersion_ = 0;
        context_ = ctx;
    }
    if (uploadedVersion_ == version_ && vbo_) return true;
    if (!vbo_) {
        GLuint names[2] = {0, 0};
        glGenBuffers(2, names);
        vbo_ = names[0];
        ibo_ = names[1];
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(MeshVertex)),
                 vertices_.data(), GL_STATIC_DRAW);
    std::vector<std::uint32_t> all;
    offsets_.clear();
    for (const auto& s : submeshes_) {
        // The offset is taken before appending: submeshes of 6 and 3 indices start at bytes 0 and
        // 24.
        offsets_.push_back(all.size() * sizeof(std::uint32_t));
        all.insert(all.end(), s.begin(), s.end());
    }
    // This binding is stored in the vertex array object bound at the time.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(std::uint32_t)),
                 all.data(), GL_STATIC_DRAW);
    uploadedVersion_ = version_;
    return vbo_ != 0;
}

}  // namespace engine
