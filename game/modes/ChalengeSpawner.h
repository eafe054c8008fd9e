#pragma once
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class CandySpawner;

/// A place high on a puzzle board where the candies of one entity are made at the start.
class ChalengeSpawner : public engine::Component {
public:
    /// Room between the largest candies of the catalogue at scale 1.
    static constexpr float kSlot = 0.385f;
    /// Candies side by side in depth (the board is a shallow box).
    static constexpr int kLayers = 2;

    /// The entity whose candies it spawns.
    int entityIndex = 0;
    engine::Ref<CandySpawner> candySpawner;
    /// Share of that candy kind's total this spawner produces.
    float ratio = 1.0f;
    /// Width of the block the candies start in, world units; rows grow upwards.
    float width = 1.0f;

    /// Where candy `n` starts, from the spawner: rows of the block's width, two deep, from the
    /// bottom up, so the candies start apart.
    glm::vec3 SlotOffset(int n, float scale) const {
        const float slot = kSlot * scale;
        const int across = std::max(1, static_cast<int>(std::floor(width / slot)));
        const int perRow = across * kLayers;
        const int row = n / perRow, inRow = n % perRow;
        const int col = inRow / kLayers, layer = inRow % kLayers;
        const float x = (static_cast<float>(col) - static_cast<float>(across - 1) * 0.5f) * slot;
        const float z = (static_cast<float>(layer) - 0.5f) * slot;
        // Odd rows shift by half a slot so they nest into the row below.
        const float shift = (row % 2 == 1 && across > 1) ? slot * 0.25f : 0.0f;
        return {x + shift, static_cast<float>(row) * slot, z};
    }
};

}  // namespace game
