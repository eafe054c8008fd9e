#pragma once
#include <string>
#include <vector>

#include "game/services/Sfx.h"

namespace engine {
class AudioMixer;
class AudioMixerGroup;
}  // namespace engine

namespace game {

/// The game's sounds: the clips `confetto-author render-sounds` writes into the build, the
/// sound table of content/sounds/sfx.json, and the mixer with its two groups.
class SoundLibrary {
public:
    /// One row of the authored sound table: clip names instead of clips.
    struct Entry {
        Sfx::SfxID sfxID = Sfx::SfxID::Button;
        std::vector<std::string> clips;
        float volume = 1.0f, pitchStart = 1.0f, pitchEnd = 1.0f;
        bool vibrate = false;
    };

    /// `<build>/generated/sounds` next to the running program's folder.
    static std::string DefaultDir();
    /// content/sounds/sfx.json of a content folder.
    static std::string TableFile(const std::string& contentDir);

    /// Parses a sound table; false with the file and the field in `error`.
    static bool ParseTable(const std::string& text, const std::string& file, std::vector<Entry>& out,
                           std::string& error);
    /// Reads the content's sound table (none when the file is absent) and serves clips from
    /// `soundsDir`: "Sounds/<name>" in memory, "Music/<name>" streamed. False only for a
    /// table that is broken.
    static bool Install(const std::string& contentDir, const std::string& soundsDir, std::string& error);
    /// The table with its clips loaded; variants whose file is missing are left out.
    static std::vector<Sfx::SfxSound> LoadSfxSounds();

    /// The game's mixer: groups "Sfx" ("SfxAttenuation") and "Music" ("MusicAttenuation").
    static engine::AudioMixer& Mixer();
    static engine::AudioMixerGroup* SfxGroup();
    static engine::AudioMixerGroup* MusicGroup();
};

}  // namespace game
