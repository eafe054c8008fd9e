#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "game/levels/ItemType.h"

namespace engine {
class Template;
}

namespace game {

class Candy;
struct LevelSet;

/// One level: the candy kinds with their shares, the layer script of the reference picture,
/// and the jar, lid and lid colour it shows. Entity indices are trusted authoring data.
struct Level {
    /// One candy kind of the level; its position in `entities` is its entity index.
    struct LevelEntity {
        /// Share of the jar, 0..1; the shares of a level add up to 1.
        float count = 0;
        /// Entity indices of further entities whose candy models this entity mixes in.
        std::vector<int> aditionalCandies;
        /// The candy model; never null in loaded content.
        const engine::Template* candy = nullptr;
        /// Spare integer; challenge levels keep the target jar here.
        int extraInt = 0;

        /// The colour of the candy model (its MeshColor).
        engine::Color GetColor() const;
        /// Own model, then the models of the additional entities, each model once.
        std::vector<const engine::Template*> getPrefabs(const Level& level) const;
    };

    /// One layer of the layer script.
    struct Ratio {
        int entityIndex = 0;
        /// Part of the entity's share poured in this layer.
        float ratio = 0;
    };

    std::vector<LevelEntity> entities;
    /// May be empty: the reference picture is then poured entity by entity.
    std::vector<Ratio> ratios;
    /// Index in LevelSet::jars.
    int jar = 0;
    /// Index in LevelSet::colors.
    int color = 0;
    /// Index in LevelSet::caps.
    int lead = 0;

    /// Colour of the entity's own candy (colorIndex 0) or of its additional candy colorIndex - 1.
    engine::Color GetCandyColor(int entityIndex, int colorIndex) const;
    /// Candy component of the model chosen as by GetCandyColor; nullptr when it has none.
    Candy* GetCandy(int entityIndex, int colorIndex) const;
    /// The entity's model followed by its additional entities' models, repeats kept.
    std::vector<const engine::Template*> GetCandiesPrefabs(int entityIndex) const;
    /// The distinct candy models of the level in entity order.
    std::vector<const engine::Template*> GetCandiesPrefabs() const;
    /// `entityIndex` followed by the entity's additional entity indices.
    std::vector<int> GetCandiesIDs(int entityIndex) const;
    /// Catalogue indices of the level's candies in the active level set; missing models skipped.
    std::vector<int> GetCandiesIndices() const;
    /// Same, looked up in `set`.
    std::vector<int> GetCandiesIndices(const LevelSet& set) const;
    /// Title of the entity's candy; empty when the model has no Candy component.
    std::string GetCandyName(int entityIndex) const;
    /// The level's item of a kind: lid, jar, or candy `offset` of GetCandiesIndices; -1 otherwise.
    int GetItemIndex(ItemType type, int offset) const;
    /// Same, with candies looked up in `set`.
    int GetItemIndex(ItemType type, int offset, const LevelSet& set) const;
    /// Authoring: makes this level the next one played, if it belongs to the active set.
    void ContextMenu_Play() const;

private:
    const LevelEntity& Chosen(int entityIndex, int colorIndex) const;
};

}  // namespace game
