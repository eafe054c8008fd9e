#include "game/ui/PanelLevelCompleted.h"

#include <cmath>
#include <string>

#include "engine/ui/Text.h"
#include "game/core/Game.h"

namespace game {

void PanelLevelCompleted::SetScore(float score) {
    _score = score;
    if (textScore) textScore->SetText(std::to_string(static_cast<int>(std::lround(score * 100))) + "% MATCH");
}

void PanelLevelCompleted::OnContinue() {
    if (Game* game = Game::Instance()) game->MoveToNextLevel();
}

}  // namespace game
