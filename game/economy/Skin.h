#pragma once
#include <string>

#include "engine/core/Color.h"

namespace engine {
class Template;
}

namespace game {

/// A skin of the catalogue kept by SkinManager: a titled look of one skin type.
struct Skin {
    enum class SkinType : int { Jars = 0, Lids = 1, Colors = 2 };

    std::string title;
    SkinType type = SkinType::Jars;
    engine::Color backgroundColor{1, 1, 1, 1};
    engine::Color lightColor{1, 1, 1, 1};
    engine::Color directLightColor{1, 1, 1, 1};
    const engine::Template* playerPrefab = nullptr;
    const engine::Template* obstaclePrefab = nullptr;
    const engine::Template* tilePrefab = nullptr;
    const engine::Template* goalPrefab = nullptr;
};

}  // namespace game
