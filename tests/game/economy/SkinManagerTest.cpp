/*
 * Checks which skins and skin types are owned, and which skins are active, against four skins
 * whose ids in the saved strings are their indices in the list. Each test calls the manager, then
 * reads the outcome from Settings, the PlayerPrefs record or the returned pointers. Those pointers
 * are compared with addresses inside the skins vector, so it must not be resized after SetUp.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "game/core/Settings.h"
#include "game/economy/SkinManager.h"
#include "tests/support/EngineTest.h"

namespace {

using game::Settings;
using game::Skin;
using game::SkinManager;
using Type = Skin::SkinType;

class SkinManagerTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        skins = engine::GameObject::Create("SkinManager")->AddComponent<SkinManager>();
        skins->skins = {{"a", Type::Jars}, {"b", Type::Lids}, {"c", Type::Colors}, {"d", Type::Jars}};
    }
    const Skin* S(int i) { return &skins->skins[static_cast<std::size_t>(i)]; }
    SkinManager* skins = nullptr;
};

TEST_F(SkinManagerTest, ListsSkipPiecesThatAreNotIntegers) {
    // Blanks around a number are ignored and empty pieces are dropped; 1.5 is dropped whole, not
    // cut to 1.
    const std::vector<std::pair<std::string, std::vector<int>>> cases = {
        {"0,1,2", {0, 1, 2}}, {" 3, x,,5 ", {3, 5}}, {"", {}}, {"1.5,2,-1", {2, -1}}, {"7", {7}}};
    for (const auto& [line, want] : cases) EXPECT_EQ(SkinManager::ParseList(line), want) << line;
    EXPECT_EQ(SkinManager::JoinList({4, 0, 2}), "4,0,2");
}

TEST_F(SkinManagerTest, EnablingMovesTheSkinToTheEndAndSaves) {
    EXPECT_EQ(skins->GetEnabledSkinIndices(Type::Jars), (std::vector<const Skin*>{S(0)}));
    EXPECT_EQ(skins->GetDisabledSkins(Type::Jars), (std::vector<const Skin*>{S(3)}));
    // Only skin 3 is a jar not yet owned, so the random pick has one possible answer.
    EXPECT_EQ(skins->GetRandomSkin(Type::Jars), S(3));
    skins->EnableSkin(S(0));
    skins->EnableSkin(S(3));
    // Enabling 0 again turns 0,1,2 into 1,2,0; enabling 3 then appends it.
    EXPECT_EQ(Settings::Instance().enabledSkins, "1,2,0,3");
    EXPECT_NE(engine::PlayerPrefs::GetString(Settings::FILE_NAME).find("\"enabledSkins\":\"1,2,0,3\""),
              std::string::npos);
    EXPECT_TRUE(skins->IsSkinEnabled(S(3)));
    EXPECT_EQ(skins->GetRandomSkin(Type::Jars), nullptr) << "every jar skin is owned";

    skins->UnlockSkinType(Type::Jars);
    EXPECT_EQ(Settings::Instance().enabledSkinTypes, "1,2,0");
    EXPECT_TRUE(skins->IsSkinTypeUnlocked(Type::Jars));
}

TEST_F(SkinManagerTest, ActiveSkinsReadTheRecordAndADamagedOneNamesNone) {
    EXPECT_EQ(skins->ActiveTileSkin(), S(0));
    EXPECT_EQ(skins->ActiveJellySkin(), S(1));
    EXPECT_EQ(skins->GetActiveSkin(Type::Colors), S(2));
    skins->SetActiveSkin(Type::Colors, 3);
    EXPECT_EQ(skins->GetActiveSkin(Type::Colors), S(3));
    EXPECT_EQ(engine::PlayerPrefs::GetString(Settings::FILE_NAME).find("[0,1,3]"), std::string::npos)
        << "the general setter does not save";

    auto& s = Settings::Instance();
    s.activeIndex = {9};
    s.enabledSkins = "9,junk";
    EXPECT_EQ(skins->ActiveTileSkin(), nullptr);
    EXPECT_EQ(skins->ActiveJellySkin(), nullptr);
    EXPECT_TRUE(skins->GetEnabledSkins().empty());
    skins->SetActiveJellyIndex(2);
    // Writing slot 1 of the one-entry list grows it to three: the 9 stays and the unset last slot
    // becomes 0.
    EXPECT_EQ(s.activeIndex, (std::vector<int>{9, 2, 0}));
    EXPECT_EQ(skins->ActiveJellySkin(), S(2));
}

}  // namespace
