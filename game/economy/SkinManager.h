#pragma once
#include "game/core/SingletonComponent.h"

namespace game {

/// Service shell: brought up at start-up; its work arrives with its own feature.
class SkinManager : public SingletonComponent<SkinManager> {};

}  // namespace game
