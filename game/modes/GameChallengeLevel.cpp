#include "game/modes/GameChallengeLevel.h"

namespace game {

namespace {
struct ChallengeFlags {
    bool lastSceneIsGame = false;
};
}  // namespace

bool GameChallengeLevel::LastSceneIsGame() { return engine::Engine::Current().Get<ChallengeFlags>().lastSceneIsGame; }

void GameChallengeLevel::SetLastSceneIsGame(bool value) {
    engine::Engine::Current().Get<ChallengeFlags>().lastSceneIsGame = value;
}

}  // namespace game
