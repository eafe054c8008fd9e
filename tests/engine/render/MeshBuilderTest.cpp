/*
 * Checks the meshes that MeshBuilder makes, without drawing them. One test body runs once for each
 * Shape in the table below it and compares triangle winding, normals and bounds with what the
 * Shape expects. A separate test joins two boxes with Combine and checks that position, tint and
 * winding come out right, also for a mirrored part.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"

namespace {

using engine::Mesh;
using engine::MeshBuilder;

struct Shape {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    std::string name;
    std::function<std::shared_ptr<Mesh>()> make;
    glm::vec3 size;          // expected bounds size
    bool starShaped = true;  // every normal faces away from the centre (not a ring, no recess)
};

class MeshBuilderShapes : public ::testing::TestWithParam<Shape> {};

// Every triangle must face where its vertex normals point (the renderer culls by winding),
// normals must be unit length and, on star-shaped solids, point away from the centre.
TEST_P(MeshBuilderShapes, WindingNormalsAndSizeAgree) {
    const auto mesh = GetParam().make();
    // An empty mesh would pass the loops below without a single check.
    ASSERT_GT(mesh->triangleCount(), 0);
    const auto& v = mesh->vertices();
    const auto& idx = mesh->GetIndices(0);
    const glm::vec3 c = mesh->bounds().center;
    int against = 0;
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const auto& a = v[idx[i]];
        const auto& b = v[idx[i + 1]];
        const auto& d = v[idx[i + 2]];
        // The order of the corners decides which way this vector points; a triangle without area
        // gives zero and counts as wrong below.
        const glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
        if (glm::dot(face, a.normal + b.normal + d.normal) <= 0) ++against;
    }
    EXPECT_EQ(against, 0);
    int inward = 0;
    for (const auto& p : v) {
        EXPECT_NEAR(glm::length(p.normal), 1.0f, 1e-3f);
        if (glm::dot(p.normal, p.position - c) < -1e-4f) ++inward;
    }
    if (GetParam().starShaped) {
        // About one vertex in 50 may break the rule: 100 vertices give a limit of 100 / 50 + 1 =
        // 3, so two may; with fewer than 50, none may.
        EXPECT_LT(inward, static_cast<int>(v.size()) / 50 + 1);
    }
    const glm::vec3 size = mesh->bounds().size();
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(size[k], GetParam().size[k], 0.02f) << "axis " << k;
}

INSTANTIATE_TEST_SUITE_P(
    All, MeshBuilderShapes,
    ::testing::Values(
        Shape{"Sphere", [] { return MeshBuilder::Sphere(0.5f); }, {1, 1, 1}},
        Shape{"Ellipsoid",
              [] {
                  return MeshBuilder::Ellipsoid({0.5f, 0.2f, 0.4f});
              },
              {1, 0.4f, 0.8f}},
        Shape{"Capsule", [] { return MeshBuilder::Capsule(0.2f, 1.0f); }, {0.4f, 1, 0.4f}},
        Shape{"Box",
              [] {
                  return MeshBuilder::Box({1, 2, 3});
              },
              {1, 2, 3}},
        Shape{"RoundedBox",
              [] {
                  return MeshBuilder::RoundedBox({1, 2, 3}, 0.2f);
              },
              {1, 2, 3}},
        Shape{"Cylinder", [] { return MeshBuilder::Cylinder(0.5f, 2.0f); }, {1, 2, 1}},
        Shape{"RoundedCylinder", [] { return MeshBuilder::RoundedCylinder(1, 0.5f, 0.1f); }, {2, 0.5f, 2}},
        Shape{"Torus", [] { return MeshBuilder::Torus(1, 0.25f); }, {2.5f, 0.5f, 2.5f}, false},
        Shape{"Star", [] { return MeshBuilder::StarPrism(5, 1, 0.5f, 0.3f); }, {1.9f, 1.81f, 0.3f}},
        Shape{"Heart", [] { return MeshBuilder::HeartPrism(1, 0.3f); }, {0.92f, 0.83f, 0.3f}},
        Shape{"Coin", [] { return MeshBuilder::Coin(0.5f, 0.1f); }, {1, 0.1f, 1}, false}),
    [](const auto& shape) { return shape.param.name; });

TEST(MeshBuilderTest, CombineMovesTintsAndKeepsWindingOfMirroredParts) {
    const auto box = MeshBuilder::Box({1, 1, 1});
    const glm::mat4 moved = glm::translate(glm::mat4(1), glm::vec3(2, 0, 0));
    // Mirroring one axis turns every triangle's winding around, so Combine has to turn it back for
    // the faces to stay outward.
    const glm::mat4 mirrored = glm::scale(glm::mat4(1), glm::vec3(-1, 1, 1));
    const auto m = MeshBuilder::Combine(
        {{box.get(), moved, glm::vec4(1, 0, 0, 1), 0}, {box.get(), mirrored, glm::vec4(1), 1}});
    EXPECT_EQ(m->subMeshCount(), 2);
    EXPECT_EQ(m->vertexCount(), 2 * box->vertexCount());
    // The unit box ends at 0.5, and moving it by 2 puts its far side at 2.5.
    EXPECT_NEAR(m->bounds().max().x, 2.5f, 1e-5f);
    EXPECT_EQ(m->vertices()[0].color, glm::vec4(1, 0, 0, 1));
    for (int s = 0; s < 2; ++s) {
        const auto& idx = m->GetIndices(s);
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            // Indices of both submeshes point into the one shared vertex list.
            const auto& v = m->vertices();
            const glm::vec3 face = glm::cross(v[idx[i + 1]].position - v[idx[i]].position,
                                              v[idx[i + 2]].position - v[idx[i]].position);
            EXPECT_GT(glm::dot(face, v[idx[i]].normal), 0.0f) << "submesh " << s;
        }
    }
}

}  // namespace
