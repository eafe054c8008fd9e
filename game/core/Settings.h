#pragma once
#include <string>
#include <vector>

namespace game {

/// The player's switches and skins, stored as one JSON text under "settings.json".
struct Settings {
    static constexpr const char* FILE_NAME = "settings.json";
    static constexpr const char* DEFAULT_SKIN_LINE = "0,1,2";
    static constexpr const char* DEFAULT_SKIN_TYPES_LINE = "0,1,2";

    bool audio = true;
    bool music = true;
    bool vibration = true;
    bool rated = false;
    /// Active skin per skin type (jars, lids, colours).
    std::vector<int> activeIndex{0, 1, 2};
    /// Comma-separated indices of owned skins.
    std::string enabledSkins = DEFAULT_SKIN_LINE;
    /// Comma-separated unlocked skin types.
    std::string enabledSkinTypes = DEFAULT_SKIN_TYPES_LINE;

    template <class V>
    void Fields(V& v) {
        v("audio", audio);
        v("music", music);
        v("vibration", vibration);
        v("rated", rated);
        v("activeIndex", activeIndex);
        v("enabledSkins", enabledSkins);
        v("enabledSkinTypes", enabledSkinTypes);
    }

    /// The one record of this run: read from the store on first use, or made and written.
    static Settings& Instance();
    /// Writes the record and flushes the store.
    void Save();
};

}  // namespace game
