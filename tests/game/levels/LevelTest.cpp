/*
 * Checks how a level resolves its entities to candy models, colors and catalogue indices, and how
 * the level set answers for icons and item counts. An entity has its own candy and may list
 * additional ones, given as positions in the level's entity list and not as catalogue indices.
 * Queries that take an entity look at that one and its additions; those without cover the whole
 * level and list a shared model once.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Template.h"
#include "engine/render/Texture.h"
#include "game/gameplay/Candy.h"
#include "tests/support/LevelsTest.h"

namespace {

using game::ItemType;
using game::Level;
using ::testing::ElementsAre;

// Gives the icon tests distinct texture objects without uploading anything to a GPU.
struct FakeTexture : engine::Texture {
    FakeTexture() : Texture(1, 1) {}
    std::uint32_t GpuTexture() override { return 0; }
};

class LevelTest : public test::LevelsTest {};

TEST_F(LevelTest, PureEntitiesListTheirModelsInOrder) {
    Level level = MakeLevel({0, 1, 2});
    EXPECT_THAT(level.GetCandiesPrefabs(), ElementsAre(candy(0), candy(1), candy(2)));
    EXPECT_THAT(level.GetCandiesIDs(1), ElementsAre(1));
    EXPECT_EQ(level.GetCandyName(2), "Candy2");
    ASSERT_NE(level.GetCandy(1, 0), nullptr);
    EXPECT_EQ(level.GetCandy(1, 0)->title, "Candy1");
}

TEST_F(LevelTest, AdditionalCandiesMixInAnotherEntity) {
    Level level = MakeLevel({0, 1, 2});
    level.entities[0].aditionalCandies = {2};
    EXPECT_THAT(level.GetCandiesPrefabs(0), ElementsAre(candy(0), candy(2)));
    EXPECT_THAT(level.GetCandiesIDs(0), ElementsAre(0, 2));
    // The second argument counts within the entity: 0 is its own candy, 1 the first additional
    // one. Here that is entity 2, whose color is used.
    EXPECT_EQ(level.GetCandyColor(0, 1), level.entities[2].GetColor());
    EXPECT_EQ(level.GetCandyColor(0, 0), level.entities[0].GetColor());
    EXPECT_NE(level.GetCandyColor(0, 0), level.GetCandyColor(0, 1));
    EXPECT_EQ(level.GetCandy(0, 1)->title, "Candy2");
}

TEST_F(LevelTest, SharedModelsAreListedOnce) {
    // An additional entity with the entity's own model: twice in the raw list, once in getPrefabs.
    Level same = MakeLevel({3, 3});
    same.entities[0].aditionalCandies = {1};
    EXPECT_THAT(same.GetCandiesPrefabs(0), ElementsAre(candy(3), candy(3)));
    EXPECT_THAT(same.entities[0].getPrefabs(same), ElementsAre(candy(3)));
    EXPECT_THAT(same.GetCandiesPrefabs(), ElementsAre(candy(3)));
    EXPECT_THAT(same.GetCandiesIndices(), ElementsAre(3));
}

TEST_F(LevelTest, ItemIndexByKind) {
    Level level = MakeLevel({5, 2}, /*jar*/ 3, /*lead*/ 1);
    EXPECT_EQ(level.GetItemIndex(ItemType::Candy, 0), 5);
    EXPECT_EQ(level.GetItemIndex(ItemType::Candy, 1), 2);
    // For Candy the second argument is a position in the entity list, and one outside it on either
    // side gives -1.
    EXPECT_EQ(level.GetItemIndex(ItemType::Candy, 2), -1);
    EXPECT_EQ(level.GetItemIndex(ItemType::Candy, -1), -1);
    EXPECT_EQ(level.GetItemIndex(ItemType::Podium, 0), -1);
    EXPECT_EQ(level.GetItemIndex(ItemType::Background, 0), -1);
    // A level has a single lead and a single jar, so the position is ignored and even 7 gives the
    // lead.
    EXPECT_EQ(level.GetItemIndex(ItemType::Lead, 7), 1);
    EXPECT_EQ(level.GetItemIndex(ItemType::Jar, 0), 3);

    // A model outside the catalogue is skipped.
    engine::Template stranger("Stranger", [](engine::GameObject&) {});
    level.entities[0].candy = &stranger;
    EXPECT_THAT(level.GetCandiesIndices(), ElementsAre(2));
}

TEST_F(LevelTest, IconsAndCountsByKind) {
    auto icon = [] { return std::make_shared<FakeTexture>(); };
    set().icons = {icon(), icon(), icon()};
    // There are four leads but three icons, so index 3 is a valid lead without an icon and gives
    // null.
    EXPECT_EQ(set().GetIconFor(ItemType::Lead, 3), nullptr);
    EXPECT_EQ(set().GetIconFor(ItemType::Lead, 2), set().icons[2]);
    EXPECT_EQ(set().GetIconFor(ItemType::Lead, -1), nullptr);
    EXPECT_EQ(set().GetIconFor(ItemType::Jar, 0), nullptr);  // no jar icons
    // A value outside the known kinds gives null here and a count of 0 below.
    EXPECT_EQ(set().GetIconFor(static_cast<ItemType>(9), 0), nullptr);

    EXPECT_EQ(set().GetItemsCount(ItemType::Lead), 4);  // the models count, not the icons
    EXPECT_EQ(set().GetItemsCount(ItemType::Jar), 4);
    EXPECT_EQ(set().GetItemsCount(ItemType::Candy), 8);
    EXPECT_EQ(set().GetItemsCount(ItemType::Podium), 2);
    EXPECT_EQ(set().GetItemsCount(ItemType::Background), 2);
    EXPECT_EQ(set().GetItemsCount(static_cast<ItemType>(9)), 0);
}

TEST_F(LevelTest, PlayCommandSelectsOnlyLevelsOfTheActiveSet) {
    // Added to the set so that the play command can find the level's position, here 2.
    AddLevels(3, [&](int) { return MakeLevel({0}); });
    set().levels[2].ContextMenu_Play();
    EXPECT_EQ(game::Levels::LevelIndex(), 2);
    // A local level that is not an element of the set's list, so playing it leaves the selection
    // at 2.
    Level foreign = MakeLevel({1});
    foreign.ContextMenu_Play();
    EXPECT_EQ(game::Levels::LevelIndex(), 2);
}

}  // namespace
