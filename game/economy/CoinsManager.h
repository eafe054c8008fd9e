#pragma once
#include "game/core/SingletonComponent.h"

namespace game {

/// Service shell: brought up at start-up; its work arrives with its own feature.
class CoinsManager : public SingletonComponent<CoinsManager> {};

}  // namespace game
