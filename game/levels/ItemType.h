#pragma once
#include <string>

namespace game {

/// Kinds of unlockable items, stored as integers. Also reachable as ItemsManager::ItemType.
enum class ItemType : int { Background = 0, Podium = 1, Lead = 2, Candy = 3, Jar = 4 };

/// "Background", "Podium", "Lead", "Candy", "Jar"; the number for other values (store keys use these).
inline std::string ItemTypeName(ItemType type) {
    switch (type) {
        case ItemType::Background:
            return "Background";
        case ItemType::Podium:
            return "Podium";
        case ItemType::Lead:
            return "Lead";
        case ItemType::Candy:
            return "Candy";
        case ItemType::Jar:
            return "Jar";
    }
    return std::to_string(static_cast<int>(type));
}

}  // namespace game
