#pragma once
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

/// Draws a mesh with its materials (material i draws submesh i).
class MeshRenderer : public Renderer {
public:
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    Mesh* renderMesh() override { return mesh_.get(); }

    /// A coarser mesh, drawn while the renderer's projected size (the mean side of its bounds) is below
    /// `maxPixels`. Levels go from finer to coarser; each has the submeshes of the main mesh.
    struct LodLevel {
        std::shared_ptr<Mesh> mesh;
        float maxPixels = 0;
    };
    void SetLods(std::vector<LodLevel> lods) { lods_ = std::move(lods); }
    const std::vector<LodLevel>& lods() const { return lods_; }
    bool HasLods() const override { return !lods_.empty(); }
    Mesh* MeshForSize(float pixels) override {
        Mesh* chosen = mesh_.get();
        for (const auto& l : lods_)
            if (pixels < l.maxPixels && l.mesh) chosen = l.mesh.get();
        return chosen;
    }
    Mesh* ShadowMesh() override {
        return lods_.empty() || !lods_.back().mesh ? mesh_.get() : lods_.back().mesh.get();
    }

private:
    std::shared_ptr<Mesh> mesh_;
    std::vector<LodLevel> lods_;
};

}  // namespace engine
