#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Camera;
}

namespace bench {

/// The least a renderer could do for a level frame, as a yardstick for ours: the live
/// scene's candies with their own meshes, transforms and colours, one instanced draw per
/// mesh, a plain lit shader without shadows, and the jar as one transparent cylinder. Its
/// own GL objects and shaders; it shares nothing with the engine's renderer but the mesh
/// data it copies once. Needs a current GL ES 3 context.
class ReferenceRenderer {
public:
    ReferenceRenderer() = default;
    ~ReferenceRenderer();
    ReferenceRenderer(const ReferenceRenderer&) = delete;
    ReferenceRenderer& operator=(const ReferenceRenderer&) = delete;

    /// Copies the candies and jar the camera sees now; false, with the reason in `error`,
    /// when there are no candies or the shaders do not build.
    bool Capture(const engine::Camera& camera, int width, int height, int samples, std::string& error);
    /// One frame into the default framebuffer (through a multisampled target if asked).
    void Draw();

    int candies() const { return candies_; }
    int drawCalls() const { return static_cast<int>(kinds_.size()) + (jar_.indexCount ? 1 : 0); }
    std::size_t triangles() const;

private:
    struct Kind {
        std::uint32_t vao = 0, vertices = 0, indices = 0, instances = 0;
        int indexCount = 0, instanceCount = 0;
    };
    bool BuildPrograms(std::string& error);
    void BuildJar(const glm::vec3& center, const glm::vec3& extents);

    std::vector<Kind> kinds_;
    Kind jar_;
    std::uint32_t litProgram_ = 0, glassProgram_ = 0;
    std::uint32_t fbo_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
    int width_ = 0, height_ = 0;
    int candies_ = 0;
    glm::mat4 viewProj_{1};
    glm::vec3 lightDir_{0, 1, 0}, lightColor_{1};
    glm::vec4 clearColor_{0};
};

}  // namespace bench
