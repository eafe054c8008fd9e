#pragma once
#include "game/core/SingletonComponent.h"

namespace game {

/// Service shell: brought up at start-up; its work arrives with its own feature.
class AdManager : public SingletonComponent<AdManager> {};

}  // namespace game
