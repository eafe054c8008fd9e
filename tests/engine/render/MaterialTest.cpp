/*
 * Checks how a colour or number reaches a renderer: from the shader's default, from a material, or
 * from a property block laid over it. The tests write at one level and read at another, to show
 * that a block or a renderer's own material leaves the shared one as it was. The last test covers
 * the version number that tells whether a block's values changed.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Color;

class MaterialTest : public test::EngineTest {};

TEST_F(MaterialTest, PropertyBlocksLeaveTheSharedMaterialUnchanged) {
    auto shared = engine::Material::Create("Lit");
    shared->SetColor("_BaseColor", Color(0.5f, 0.5f, 0.5f, 1));
    std::vector<engine::MeshRenderer*> renderers;
    for (int i = 0; i < 3; ++i) {
        auto* r = engine::GameObject::Create("R")->AddComponent<engine::MeshRenderer>();
        r->SetMesh(engine::MeshBuilder::Sphere(0.5f, 8, 6));
        r->SetSharedMaterial(shared);
        engine::MaterialPropertyBlock b;
        b.SetColor("_BaseColor", Color(0.1f * static_cast<float>(i), 0, 0, 1));
        r->SetPropertyBlock(b);
        renderers.push_back(r);
    }
    EXPECT_EQ(shared->GetColor("_BaseColor"), Color(0.5f, 0.5f, 0.5f, 1));
    for (auto* r : renderers) {
        EXPECT_EQ(r->sharedMaterial(), shared);
        engine::MaterialPropertyBlock read;
        r->GetPropertyBlock(read);
        EXPECT_TRUE(read.HasProperty("_BaseColor"));
    }
    engine::MaterialPropertyBlock read;
    renderers[2]->GetPropertyBlock(read);
    // The third renderer got 0.1 * 2 = 0.2, so the blocks do not overwrite each other.
    EXPECT_FLOAT_EQ(read.GetColor("_BaseColor").r, 0.2f);
}

TEST_F(MaterialTest, MaterialInstanceStopsSharing) {
    auto shared = engine::Material::Create("Lit");
    auto* r = engine::GameObject::Create("R")->AddComponent<engine::MeshRenderer>();
    r->SetSharedMaterial(shared);
    // The first call gives the renderer a material of its own, so later writes through this
    // pointer miss the shared one.
    engine::Material* own = r->material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(r->material(), own);  // made once
    own->SetColor("_BaseColor", Color(0, 1, 0, 1));
    EXPECT_EQ(shared->GetColor("_BaseColor"), Color(1.0f));
}

TEST_F(MaterialTest, ValuesFallBackToShaderDefaults) {
    auto glass = engine::Material::Create("Glass");
    // Nothing was set on this material, so the number comes from the shader.
    EXPECT_FLOAT_EQ(glass->GetFloat("_Position3"), -1000.0f);
    EXPECT_EQ(glass->GetColor("_Color5"), Color(0.0f));
    EXPECT_TRUE(glass->HasProperty("_InvertDepthLimit"));
    EXPECT_FALSE(glass->HasProperty("_Color6"));
    // A name the shader does not declare reads as zeros instead of failing.
    EXPECT_EQ(glass->GetColor("_NoSuchColor"), Color(0.0f));
    // An unknown shader name falls back to Lit, so the material still has a shader.
    EXPECT_EQ(engine::Material::Create("NoSuchShader")->shader(), engine::Shader::Find("Lit"));
    for (const char* name : {"Lit", "Glass", "Unlit", "Sprite", "Text"})
        EXPECT_NE(engine::Shader::Find(name), nullptr) << name;
}

TEST_F(MaterialTest, WritingAnEqualValueIsNotAChange) {
    engine::MaterialPropertyBlock b;
    b.SetColor("_BaseColor", Color(1, 0, 0, 1));
    const auto v = b.values().version();
    b.SetColor("_BaseColor", Color(1, 0, 0, 1));
    EXPECT_EQ(b.values().version(), v);
    // Only alpha differs, and that is enough to count as a change.
    b.SetColor("_BaseColor", Color(1, 0, 0, 0.5f));
    EXPECT_NE(b.values().version(), v);
}

}  // namespace
