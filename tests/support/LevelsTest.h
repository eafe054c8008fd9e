/*
 * Builds a small synthetic catalogue in the content library and points a Levels service at the
 * library's level set. Tests shape the catalogue through the sizes, then compose levels from its
 * candy templates and append them to the same set that the service reads. The catalogue has to be
 * in place before levels are made, since each entity takes its template from the current set.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/content/Catalogue.h"
#include "game/content/ContentLibrary.h"
#include "game/levels/ItemsManager.h"
#include "game/levels/Level.h"
#include "game/levels/LevelSet.h"
#include "game/levels/Levels.h"
#include "tests/support/EngineTest.h"

namespace test {

/// A headless engine with a small catalogue loaded and a Levels service on it.
class LevelsTest : public EngineTest {
protected:
    /// Sizes of the catalogue the fixture makes.
    struct Sizes {
        int jars = 4, lids = 4, candies = 8, podiums = 2, backgrounds = 2, colors = 5;
    };

    void SetUp() override {
        // The engine has to exist first, because UseCatalogue creates a game object.
        EngineTest::SetUp();
        UseCatalogue(Sizes{});
    }

    /// Replaces the catalogue; the level list starts empty.
    void UseCatalogue(const Sizes& sizes) {
        game::Catalogue c;
        // Takes the item by value and returns the titled copy, so one generic lambda serves all
        // six kinds of item.
        auto named = [](auto item, std::string title) {
            item.title = std::move(title);
            return item;
        };
        for (int i = 0; i < sizes.jars; ++i)
            c.jars.push_back(named(game::JarModel{}, "Jar" + std::to_string(i)));
        for (int i = 0; i < sizes.lids; ++i)
            c.lids.push_back(named(game::LidModel{}, "Lid" + std::to_string(i)));
        for (int i = 0; i < sizes.candies; ++i) {
            auto kind = named(game::CandyKind{}, "Candy" + std::to_string(i));
            // Red rises by 0.1 per kind while the other channels stay fixed, so the default eight
            // candies run from 0.0 to 0.7 and can be told apart by colour.
            kind.meshColor = {0.1f * static_cast<float>(i), 0.5f, 0.25f, 1.0f};
            c.candies.push_back(kind);
        }
        for (int i = 0; i < sizes.podiums; ++i)
            c.podiums.push_back(named(game::PodiumModel{}, "Podium" + std::to_string(i)));
        for (int i = 0; i < sizes.backgrounds; ++i)
            c.backgrounds.push_back(named(game::BackgroundModel{}, "Bg" + std::to_string(i)));
        for (int i = 0; i < sizes.colors; ++i)
            c.lidColors.push_back(named(game::LidColor{}, "Colour" + std::to_string(i)));
        game::ContentLibrary::Get().SetCatalogue(std::move(c));
        // The service is created on the first call and reused by later ones; its pointer to the
        // level set is assigned again after each swap.
        if (!levels) levels = engine::GameObject::Create("Levels")->AddComponent<game::Levels>();
        levels->levels = &set();
    }

    game::LevelSet& set() { return game::ContentLibrary::Get().levelSet(); }
    // An index outside the set throws std::out_of_range instead of reading past the end.
    const engine::Template* candy(int i) { return set().candies.at(static_cast<std::size_t>(i)); }

    /// A level of pure entities with the given candies and shares.
    game::Level MakeLevel(std::vector<int> candies, int jar = 0, int lead = 0, int color = 0) {
        game::Level level;
        level.jar = jar;
        level.lead = lead;
        level.color = color;
        for (int c : candies) {
            game::Level::LevelEntity e;
            e.candy = candy(c);
            // Shares are equal and add up to about 1: four candies get 0.25 each. An empty list
            // skips the loop, so there is no division by zero and the level has no entities.
            e.count = 1.0f / static_cast<float>(candies.size());
            level.entities.push_back(e);
        }
        return level;
    }

    /// Appends `count` levels made by `make(position)`.
    template <class F>
    void AddLevels(int count, F make) {
        // The position counts levels already in the list: with three present and a count of 2,
        // make receives 3 and then 4.
        for (int i = 0; i < count; ++i) set().levels.push_back(make(static_cast<int>(set().levels.size())));
    }

    game::Levels* levels = nullptr;
};

}  // namespace test
