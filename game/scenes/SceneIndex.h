#pragma once

namespace game {

/// Build indices of the game's scenes.
struct SceneIndex {
    static constexpr int MainMenu = 0;
    static constexpr int Game = 1;
    static constexpr int Bonus = 2;
    static constexpr int Challenge = 3;
    static constexpr int ChallengeSelect = 4;
    /// Development scenes, reached by name with --scene.
    static constexpr int Showcase = 100;
    static constexpr int Dialogs = 101;
    static constexpr int AdCanvasTest = 102;
    static constexpr int AdRequestTest = 103;
};

}  // namespace game
