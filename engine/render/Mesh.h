#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Bounds.h"

namespace engine {

/// One vertex. For the "Lit" shader, `color.rgb` tints and `color.a` picks the material
/// colour (colour and alpha): 1 takes _BaseColor, 0 takes _SecondaryColor.
struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

/// Triangle geometry in submeshes (one per material), uploaded to the GPU when first drawn
/// and again after a change. Triangles wind clockwise seen from their front, as the
/// engine's left-handed space expects.
class Mesh {
public:
    explicit Mesh(std::string name = "Mesh");
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    void SetVertices(std::vector<MeshVertex> vertices);
    /// Mutable access; counts as a change.
    std::vector<MeshVertex>& EditVertices();
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
    void SetSubMeshCount(int count);
    /// Triangle list of a submesh (empty for an unknown index).
    const std::vector<std::uint32_t>& GetIndices(int submesh = 0) const;
    /// Replaces a submesh's triangle list, adding submeshes as needed.
    void SetIndices(std::vector<std::uint32_t> indices, int submesh = 0);
    int triangleCount() const;
    void Clear();

    /// Recomputes the box around the vertices (SetVertices does this too).
    void RecalculateBounds();
    /// Local-space box around the vertices.
    const Bounds& bounds() const { return bounds_; }
    /// Area-weighted smooth normals, shared across vertices at the same position.
    void RecalculateNormals();
    /// Changes whenever the geometry changes.
    std::uint64_t version() const { return version_; }

    // For the renderer: uploads when stale and returns the GPU buffer names (0 without GL).
    bool Upload();
    std::uint32_t gpuVertexBuffer() const { return vbo_; }
    std::uint32_t gpuIndexBuffer() const { return ibo_; }
    /// Byte offset of a submesh's indices in the index buffer.
    std::size_t gpuIndexOffset(int submesh) const;

private:
    void Touch();
    void ReleaseGpu();
    std::string name_;
    std::vector<MeshVertex> vertices_;
    std::vector<std::vector<std::uint32_t>> submeshes_;
    Bounds bounds_;
    std::uint64_t version_ = 1;
    std::uint64_t uploadedVersion_ = 0;
    std::uint32_t vbo_ = 0, ibo_ = 0;
    std::uintptr_t context_ = 0;
    std::vector<std::size_t> offsets_;
};

}  // namespace engine
