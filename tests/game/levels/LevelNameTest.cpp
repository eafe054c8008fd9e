/*
 * Checks a label that shows a level index counted from zero as a number counted from one. With
 * autoSet on, the label fills itself in when it becomes active; otherwise its text stays until
 * SetLevel puts the number into each {0} of the format.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/levels/LevelName.h"
#include "game/levels/Levels.h"
#include "tests/support/EngineTest.h"

namespace {

class LevelNameTest : public test::EngineTest {
protected:
    game::LevelName* Make(bool autoSet) {
        auto* go = engine::GameObject::Create("Label");
        // The object stays inactive until the fields are set, because activation is when they are
        // first used.
        go->SetActive(false);
        auto* text = go->AddComponent<engine::Text>();
        text->SetText("placeholder");
        auto* label = go->AddComponent<game::LevelName>();
        label->textLevel = text;
        label->format = "Level {0}";
        label->autoSet = autoSet;
        go->SetActive(true);
        return label;
    }
};

TEST_F(LevelNameTest, ShowsTheLevelNumberFromOne) {
    EXPECT_EQ(Make(true)->textLevel->text(), "Level 1");
    game::Levels::SetAbsoluteLevelIndex(41);
    EXPECT_EQ(Make(true)->textLevel->text(), "Level 42");
}

TEST_F(LevelNameTest, WithoutAutoSetKeepsItsTextUntilSet) {
    game::LevelName* label = Make(false);
    EXPECT_EQ(label->textLevel->text(), "placeholder");
    label->SetLevel(6);
    EXPECT_EQ(label->textLevel->text(), "Level 7");
    label->format = "{0} of {0}";
    label->SetLevel(0);
    EXPECT_EQ(label->textLevel->text(), "1 of 1");
}

}  // namespace
