/*
 * Checks that a jar's shape values and colour bands reach its glass through the renderer's
 * property block, while the shared material keeps its own values. The fixture builds a jar root
 * with a glass child, and the tests change the jar and read the block back.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/JarDefinition.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Color;

class JarDefinitionMaterialTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The glass child needs its renderer and material before JarDefinition is added, since
        // that component looks for them as soon as it awakes.
        auto* root = engine::GameObject::Create("Jar");
        glass_ = engine::GameObject::Create("Glass", root->transform())->AddComponent<engine::MeshRenderer>();
        glass_->SetMesh(engine::MeshBuilder::Cylinder(1, 3));
        glass_->SetSharedMaterial(engine::Material::Create("Glass"));
        jar_ = root->AddComponent<game::JarDefinition>();  // Awake pushes the values
    }
    // Returns a fresh copy, so a test can hold the state before a change and compare it with the
    // state after.
    engine::MaterialPropertyBlock Block() {
        engine::MaterialPropertyBlock b;
        glass_->GetPropertyBlock(b);
        return b;
    }
    static std::string Slot(const char* what, int n) { return what + std::to_string(n); }

    engine::MeshRenderer* glass_ = nullptr;
    game::JarDefinition* jar_ = nullptr;
};

TEST_F(JarDefinitionMaterialTest, ShapeValuesReachTheGlassWhenCreated) {
    const auto b = Block();
    EXPECT_FLOAT_EQ(b.GetFloat("_MeshHeight"), 1.0f);
    EXPECT_FLOAT_EQ(b.GetFloat("_MarkerHeight"), 0.03f);
    EXPECT_FLOAT_EQ(b.GetFloat("_HorizontalLimit"), 0.38f);
    // Booleans travel to the shader as floats, 0 or 1.
    EXPECT_FLOAT_EQ(b.GetFloat("_InvertDepthLimit"), 0.0f);
    jar_->invertDepthLimit = true;
    jar_->meshHeight = 3.0f;
    jar_->UpdateMaterial();
    EXPECT_FLOAT_EQ(Block().GetFloat("_InvertDepthLimit"), 1.0f);
    EXPECT_FLOAT_EQ(Block().GetFloat("_MeshHeight"), 3.0f);
    EXPECT_EQ(glass_->sharedMaterial()->GetFloat("_MeshHeight"), 1.0f);  // the shared glass is untouched
}

TEST_F(JarDefinitionMaterialTest, ClearThenAddFillsSlotsOneToFiveAndASixthHasNoEffect) {
    // Colours are added first so that the clear has used slots to wipe and must also send the next
    // AddColor back to slot 1.
    for (int i = 0; i < 3; ++i) jar_->AddColor(Color(1, 0, 0, 1), 0.9f);
    jar_->ClearColors();
    auto b = Block();
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(b.GetColor(Slot("_Color", n)), Color(0, 0, 0, 0)) << n;
        // A cleared slot holds a transparent colour and the position -1000.
        EXPECT_FLOAT_EQ(b.GetFloat(Slot("_Position", n)), -1000.0f) << n;
    }
    // Colour and position both carry the slot number, so slot 3 must read 0.3 and a shifted or
    // swapped slot would show.
    for (int n = 1; n <= 5; ++n)
        jar_->AddColor(Color(0.1f * static_cast<float>(n), 0, 0, 1), 0.1f * static_cast<float>(n));
    b = Block();
    for (int n = 1; n <= 5; ++n) {
        EXPECT_FLOAT_EQ(b.GetColor(Slot("_Color", n)).r, 0.1f * static_cast<float>(n)) << n;
        EXPECT_FLOAT_EQ(b.GetFloat(Slot("_Position", n)), 0.1f * static_cast<float>(n)) << n;
    }
    jar_->AddColor(Color(0, 1, 0, 1), 0.95f);
    const auto after = Block();
    // Comparing the whole block proves that the sixth colour did not overwrite one of the five
    // either.
    EXPECT_TRUE(after.values().SameValues(b.values()));
    EXPECT_FALSE(after.HasProperty("_Color6"));
}

}  // namespace
