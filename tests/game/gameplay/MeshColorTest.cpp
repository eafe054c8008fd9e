/*
 * Checks that MeshColor and SpecularColor tint a renderer through property blocks and leave the
 * material it shares untouched. Each test sets colours on the components, steps a frame so that
 * they are applied, and reads the block back with BlockColor. Since both components write to the
 * same renderer, the last test also makes sure that neither wipes the other's value.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "game/gameplay/MeshColor.h"
#include "game/gameplay/SpecularColor.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Color;

class MeshColorTest : public test::EngineTest {
protected:
    // A renderer with two materials (two submeshes), sharing one material.
    engine::MeshRenderer* MakeRenderer() {
        auto* go = engine::GameObject::Create("Candy");
        auto* r = go->AddComponent<engine::MeshRenderer>();
        // The last number of each entry is its submesh. The spheres are temporaries whose raw
        // pointers are valid until this statement ends, which is long enough for Combine.
        auto mesh = engine::MeshBuilder::Combine(
            {{engine::MeshBuilder::Sphere(0.2f, 8, 6).get(), glm::mat4(1), glm::vec4(1), 0},
             {engine::MeshBuilder::Sphere(0.1f, 8, 6).get(), glm::mat4(1), glm::vec4(1), 1}});
        r->SetMesh(mesh);
        // Both slots hold the same material, so a tint written to the material itself would show
        // on both submeshes.
        r->SetSharedMaterials({shared_, shared_});
        return r;
    }
    static Color BlockColor(engine::MeshRenderer* r, int index = -1, const char* name = "_BaseColor") {
        engine::MaterialPropertyBlock b;
        // A negative index reads the block of the whole renderer, 0 and up the block of that one
        // material slot.
        if (index < 0)
            r->GetPropertyBlock(b);
        else
            r->GetPropertyBlock(b, index);
        return b.GetColor(name);
    }
    std::shared_ptr<engine::Material> shared_ = engine::Material::Create("Lit");
};

TEST_F(MeshColorTest, AnAllZeroColourAppliesNothingAtStart) {
    auto* r = MakeRenderer();
    // No colour is set, and the default of all zeros counts as nothing to apply, so no block may
    // appear.
    r->gameObject()->AddComponent<game::MeshColor>();
    StepFrames(2);
    EXPECT_FALSE(r->HasPropertyBlock());
}

TEST_F(MeshColorTest, AppliesOnlyOnAChangeAndLeavesTheSharedMaterialAlone) {
    auto* r = MakeRenderer();
    auto* mc = r->gameObject()->AddComponent<game::MeshColor>();
    mc->color = Color(1, 0, 0, 1);
    StepFrames(1);
    EXPECT_EQ(BlockColor(r), Color(1, 0, 0, 1));
    // The stamp changes when the override is written, so an equal stamp three frames later means
    // no write took place.
    const auto stamp = r->OverrideStamp(-1);
    StepFrames(3);
    EXPECT_EQ(r->OverrideStamp(-1), stamp);  // unchanged colour: nothing written
    mc->SetAlpha(0.25f);
    StepFrames(1);
    EXPECT_EQ(BlockColor(r), Color(1, 0, 0, 0.25f));
    // Still plain white after two tints, so the colour went into the renderer's override.
    EXPECT_EQ(shared_->GetColor("_BaseColor"), Color(1.0f));
}

TEST_F(MeshColorTest, MeshIndexTintsOneMaterialOnly) {
    auto* r = MakeRenderer();
    auto* mc = r->gameObject()->AddComponent<game::MeshColor>();
    mc->meshIndex = 1;
    mc->color = Color(0, 0, 1, 1);
    StepFrames(1);
    EXPECT_EQ(BlockColor(r, 1), Color(0, 0, 1, 1));
    // With meshIndex 1 the colour must be in neither the renderer-wide block nor that of slot 0,
    // or the first submesh would be tinted too.
    EXPECT_FALSE(r->rendererBlock().Find(engine::Shader::PropertyToID("_BaseColor")));
    EXPECT_EQ(r->materialBlock(0), nullptr);
}

TEST_F(MeshColorTest, SpecularColorKeepsTheMeshColour) {
    auto* r = MakeRenderer();
    auto* mc = r->gameObject()->AddComponent<game::MeshColor>();
    auto* spec = r->gameObject()->AddComponent<game::SpecularColor>();
    mc->color = Color(0, 1, 0, 1);
    spec->color = Color(0.5f, 0.5f, 0.2f, 1);
    // Both components write in this one frame, so whichever comes second has to keep the value
    // already in the block.
    StepFrames(1);
    EXPECT_EQ(BlockColor(r), Color(0, 1, 0, 1));
    EXPECT_EQ(BlockColor(r, -1, "_SpecColor"), Color(0.5f, 0.5f, 0.2f, 1));
    // Now the specular colour alone changes; writing it must not drop the base colour set earlier.
    spec->color = Color(1, 0, 0, 1);
    StepFrames(1);
    EXPECT_EQ(BlockColor(r, -1, "_SpecColor"), Color(1, 0, 0, 1));
    EXPECT_EQ(BlockColor(r), Color(0, 1, 0, 1));
}

}  // namespace
