#pragma once

namespace game {

/// Switches for players who cannot hold a button or tell the candies apart by colour. Kept
/// apart from "settings.json", whose stored form other builds of the game read.
struct AccessibilitySettings {
    static constexpr const char* FILE_NAME = "accessibility.json";

    /// A tap on a candy button starts pouring and a second tap stops it.
    bool tapToTogglePouring = false;
    /// Each candy button also shows its candy's shape, so colour is never the only cue.
    bool shapesOnButtons = false;

    template <class V>
    void Fields(V& v) {
        v("tapToTogglePouring", tapToTogglePouring);
        v("shapesOnButtons", shapesOnButtons);
    }

    /// The one record of this run, read from the store on first use (defaults when absent).
    static AccessibilitySettings& Instance();
    /// Writes the record and flushes the store.
    void Save();
};

}  // namespace game
