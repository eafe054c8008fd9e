/*
 * Answers questions about one level by following entity indices to candy models, and models to the
 * components they carry. An entity has its own model and, through aditionalCandies, names further
 * entities whose models it mixes in; that link is followed one step only. Catalogue lookups also
 * take a LevelSet, passed in or the active one, and turn models into positions in its candy list.
 * The level itself is not changed by any of this.
 */
#include "game/levels/Level.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/gameplay/Candy.h"
#include "game/gameplay/MeshColor.h"
#include "game/levels/LevelSet.h"
#include "game/levels/Levels.h"

namespace game {

namespace {

template <class T>
T* FindOnModel(const engine::Template* model) {
    // A null model gives nullptr, which GetColor turns into white and GetCandyName into an empty
    // title.
    if (!model) return nullptr;
    return model->Prototype().GetComponentInChildren<T>(true);
}

}  // namespace

engine::Color Level::LevelEntity::GetColor() const {
    const MeshColor* mesh = FindOnModel<MeshColor>(candy);
    return mesh ? mesh->color : engine::Colors::white;
}

std::vector<const engine::Template*> Level::LevelEntity::getPrefabs(const Level& level) const {
    std::vector<const engine::Template*> out{candy};
    for (int i : aditionalCandies) {
        // The index refers to `level.entities`, so `level` must be the level that owns this
        // entity.
        const engine::Template* model = level.entities[static_cast<std::size_t>(i)].candy;
        if (std::find(out.begin(), out.end(), model) == out.end()) out.push_back(model);
    }
    return out;
}

// Colour index 0 is the entity itself and k is its additional entity k - 1: with aditionalCandies
// {4, 2}, index 1 gives entity 4 and index 2 gives entity 2. Neither index is checked, so
// colorIndex must lie between 0 and the number of additional candies.
const Level::LevelEntity& Level::Chosen(int entityIndex, int colorIndex) const {
    const LevelEntity& entity = entities[static_cast<std::size_t>(entityIndex)];
    if (colorIndex == 0) return entity;
    return entities[static_cast<std::size_t>(
        entity.aditionalCandies[static_cast<std::size_t>(colorIndex - 1)])];
}

engine::Color Level::GetCandyColor(int entityIndex, int colorIndex) const {
    return Chosen(entityIndex, colorIndex).GetColor();
}

Candy* Level::GetCandy(int entityIndex, int colorIndex) const {
    return FindOnModel<Candy>(Chosen(entityIndex, colorIndex).candy);
}

std::vector<const engine::Template*> Level::GetCandiesPrefabs(int entityIndex) const {
    const LevelEntity& entity = entities[static_cast<std::size_t>(entityIndex)];
    std::vector<const engine::Template*> out{entity.candy};
    // Repeats stay so that position k here matches position k of GetCandiesIDs and colour index k
    // of Chosen.
    for (int i : entity.aditionalCandies) out.push_back(entities[static_cast<std::size_t>(i)].candy);
    return out;
}

std::vector<const engine::Template*> Level::GetCandiesPrefabs() const {
    std::vector<const engine::Template*> out;
    for (std::size_t e = 0; e < entities.size(); ++e)
        for (const engine::Template* model : GetCandiesPrefabs(static_cast<int>(e)))
            if (std::find(out.begin(), out.end(), model) == out.end()) out.push_back(model);
    return out;
}

std::vector<int> Level::GetCandiesIDs(int entityIndex) const {
    std::vector<int> out{entityIndex};
    const auto& extra = entities[static_cast<std::size_t>(entityIndex)].aditionalCandies;
    out.insert(out.end(), extra.begin(), extra.end());
    return out;
}

std::vector<int> Level::GetCandiesIndices() const {
    const LevelSet* set = Levels::ActiveLevelSet();
    return set ? GetCandiesIndices(*set) : std::vector<int>{};
}

std::vector<int> Level::GetCandiesIndices(const LevelSet& set) const {
    std::vector<int> out;
    for (std::size_t e = 0; e < entities.size(); ++e)
        for (const engine::Template* model : GetCandiesPrefabs(static_cast<int>(e))) {
            // Positions in the result are not entity indices: if the lookups give 5, -1, 5 and 2,
            // the result is {5, 2}.
            const int index = set.IndexOfCandy(model);
            if (index >= 0 && std::find(out.begin(), out.end(), index) == out.end()) out.push_back(index);
        }
    return out;
}

std::string Level::GetCandyName(int entityIndex) const {
    const Candy* c = FindOnModel<Candy>(entities[static_cast<std::size_t>(entityIndex)].candy);
    return c ? c->title : std::string();
}

int Level::GetItemIndex(ItemType type, int offset) const {
    if (type == ItemType::Candy) {
        const LevelSet* set = Levels::ActiveLevelSet();
        return set ? GetItemIndex(type, offset, *set) : -1;
    }
    // Only candies are looked up in the set; lids and jars come from the level's own fields, so an
    // empty set serves here.
    return GetItemIndex(type, offset, LevelSet{});
}

int Level::GetItemIndex(ItemType type, int offset, const LevelSet& set) const {
    switch (type) {
        case ItemType::Lead:
            return lead;
        case ItemType::Jar:
            return jar;
        case ItemType::Candy: {
            const std::vector<int> indices = GetCandiesIndices(set);
            if (offset < 0 || offset >= static_cast<int>(indices.size())) return -1;
            return indices[static_cast<std::size_t>(offset)];
        }
        default:
            return -1;
    }
}

void Level::ContextMenu_Play() const {
    Levels* levels = Levels::Instance();
    if (!levels) return;
    const int index = levels->GetLevelIndex(*this);
    if (index >= 0) Levels::SetLevelIndex(index);
}

}  // namespace game
