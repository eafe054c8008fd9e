#pragma once
#include <memory>

#include "engine/render/Renderer.h"

namespace engine {

/// Draws a mesh with its materials (material i draws submesh i).
class MeshRenderer : public Renderer {
public:
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    Mesh* renderMesh() override { return mesh_.get(); }

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
