#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace engine {

/// Procedural meshes with smooth normals. Sizes are in world units, y is up, and shapes are
/// centred on the origin unless a builder says otherwise.
class MeshBuilder {
public:
    /// A piece for Combine: `mesh` moved by `transform`, its vertex colours multiplied by `color`.
    struct Part {
        const Mesh* mesh = nullptr;
        glm::mat4 transform{1.0f};
        glm::vec4 color{1.0f};
        /// Submesh of the result that receives every triangle of the part.
        int submesh = 0;
    };

    static std::shared_ptr<Mesh> Sphere(float radius, int segments = 32, int rings = 20);
    /// Sphere squashed to the given half sizes (normals stay correct).
    static std::shared_ptr<Mesh> Ellipsoid(const glm::vec3& radii, int segments = 32, int rings = 20);
    /// Capsule along y: total `height` including both caps.
    static std::shared_ptr<Mesh> Capsule(float radius, float height, int segments = 28, int rings = 8);
    static std::shared_ptr<Mesh> Box(const glm::vec3& size);
    /// Box with edges rounded by `radius` (clamped to half the smallest side).
    static std::shared_ptr<Mesh> RoundedBox(const glm::vec3& size, float radius, int roundSegments = 5);
    /// Cylinder along y; `caps` closes both ends.
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 40, bool caps = true);
    /// Cylinder with rims rounded by `bevel`.
    static std::shared_ptr<Mesh> RoundedCylinder(float radius, float height, float bevel, int segments = 48,
                                                 int bevelSegments = 5);
    /// Surface of revolution about y of a profile of (radius, height) points. Walk the profile
    /// with the outside on the right (bottom centre up to the top for a solid). Corners sharper
    /// than `creaseDegrees` keep hard normals.
    static std::shared_ptr<Mesh> Lathe(const std::vector<glm::vec2>& profile, int segments = 48,
                                       float creaseDegrees = 40.0f);
    /// Same with given profile normals (one per point, pointing outside in the (radius, height) plane).
    static std::shared_ptr<Mesh> Lathe(const std::vector<glm::vec2>& profile,
                                       const std::vector<glm::vec2>& normals, int segments);
    /// Ring in the xz plane.
    static std::shared_ptr<Mesh> Torus(float majorRadius, float minorRadius, int segments = 48,
                                       int sides = 20);
    /// A closed outline in the xy plane, star-shaped around its centroid, inflated to `depth`
    /// along z with round edges and faces domed by `dome`: star and heart candies, podiums.
    static std::shared_ptr<Mesh> Inflated(const std::vector<glm::vec2>& outline, float depth, float dome,
                                          int edgeSegments = 8, int faceRings = 6);
    /// A star of `points` tips with round tips, inflated to `depth`; `detail` 1 and 2 are
    /// coarser versions of the same shape.
    static std::shared_ptr<Mesh> StarPrism(int points, float outerRadius, float innerRadius, float depth,
                                           float dome = 0.0f, int detail = 0);
    /// A heart about `size` wide, inflated to `depth`; `detail` as for stars.
    static std::shared_ptr<Mesh> HeartPrism(float size, float depth, float dome = 0.0f, int detail = 0);
    /// A coin lying in the xz plane: raised rim, recessed faces.
    static std::shared_ptr<Mesh> Coin(float radius, float thickness, int segments = 48);
    /// Rectangle in the xy plane facing -z (towards a camera looking along +z), uv 0..1.
    static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
    /// Rectangle in the xz plane facing up.
    static std::shared_ptr<Mesh> Plane(float width, float depth, int segments = 1);
    /// Disc in the xz plane facing up, vertex colour from `center` to `edge`.
    static std::shared_ptr<Mesh> Disc(float radius, int segments = 64, int rings = 8,
                                      const glm::vec4& center = glm::vec4(1.0f),
                                      const glm::vec4& edge = glm::vec4(1.0f));
    /// One mesh from several, each moved and tinted; triangles keep the parts' order.
    static std::shared_ptr<Mesh> Combine(const std::vector<Part>& parts);
    /// Paints every vertex colour (e.g. alpha 0 to select the "Lit" secondary colour).
    static void SetColor(Mesh& mesh, const glm::vec4& color);
};

}  // namespace engine
