#pragma once
#include <string>

#include "engine/core/Component.h"

namespace game {

/// Holds the shop's page titles for the scene data; no behaviour. Our titles are captions.
class PanelSkinsTitles : public engine::Component {
public:
    std::string spriteBackgrounds = "Backgrounds";
    std::string spritePodiums = "Podiums";
    std::string spriteJars = "Jars";
    std::string spriteLids = "Lids";
    std::string spriteCandies = "Candies";
    std::string spriteFlavors = "Flavors";
};

}  // namespace game
