#pragma once
#include <string>

namespace game {
class Game;
}

namespace bench {

/// Loads the game scene at its first level and pours until `candies` have landed, pressing
/// the visible dispenser buttons as a player would; nothing is drawn while it fills, and the
/// candies are given a few seconds to settle. Past the jar's capacity the rest heap over the
/// rim at rest. Needs an engine (and GL for the level's looks).
/// nullptr, with the reason in `error`, when the content is missing or the pour stalls.
game::Game* FillLevel(int candies, std::string& error);
/// Candies on show: active candy renderers, those in the dispensers too.
int CandiesShown();
/// Presses (or lets go of) every dispenser button on screen, as their keys.
void HoldButtons(game::Game& g, bool down);

}  // namespace bench
