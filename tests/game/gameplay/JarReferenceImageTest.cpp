/*
 * Checks which picture a level number selects and what happens when there is none. Make puts the
 * component and its RawImage on one rectangle, and a single test then walks through found and
 * missing pictures for normal and challenge levels.
 */
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/render/Texture2D.h"
#include "game/gameplay/JarReferenceImage2.h"
#include "tests/support/UiTest.h"

namespace {

class JarReferenceImageTest : public test::UiTest {
protected:
    game::JarReferenceImage2* Make() {
        auto* canvas = MakeCanvas();
        auto* rt = MakeRect(canvas, "Reference", {0, 0}, {300, 300});
        auto* ref = rt->gameObject()->AddComponent<game::JarReferenceImage2>();
        // The image has to be assigned before an index is set, because the picture is put into it.
        ref->levelImage = rt->gameObject()->AddComponent<engine::RawImage>();
        return ref;
    }
};

TEST_F(JarReferenceImageTest, PicturesComeFromTheLevelResourcesAndAMissingChallengeOneHides) {
    auto picture = std::make_shared<engine::Texture2D>(8, 8);
    // The number is part of the resource name, so level 3 and challenge level 1 exist while 4 and
    // 2 do not.
    engine::Resources::Add<engine::Texture2D>("Levels/Level3", picture);
    engine::Resources::Add<engine::Texture2D>("ChallengeLevels/Level1", picture);
    auto* ref = Make();
    ref->SetLevelIndex(3);
    EXPECT_EQ(ref->levelImage->texture(), picture);
    ref->SetLevelIndex(4);
    EXPECT_EQ(ref->levelImage->texture(), nullptr) << "a missing picture shows an empty image";
    EXPECT_TRUE(ref->gameObject()->activeSelf());
    ref->SetChallengeLevelIndex(1);
    // The image was empty before this call, so the picture must come from the challenge folder.
    EXPECT_EQ(ref->levelImage->texture(), picture);
    ref->SetChallengeLevelIndex(2);
    EXPECT_FALSE(ref->gameObject()->activeSelf());
}

}  // namespace
