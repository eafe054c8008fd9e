/*
 * Turns the authored JSON sound table into sound rows with loaded clips, and sets up the mixer
 * groups. Install must come first: it fills the engine-held state with the table and the clip
 * folder, then registers the clip loader. LoadSfxSounds later walks that table and asks the
 * resource system for each clip, which leads back into the loader. The mixer part is independent
 * of this and builds its groups on first request.
 */
#include "game/services/SoundLibrary.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace game {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

// Kept by the current Engine rather than in a static, so the table, folder and warning flag belong
// to one engine instance.
struct LibraryState {
    std::vector<SoundLibrary::Entry> table;
    std::string dir;
    bool warnedMissing = false;
};
LibraryState& State() {
    return engine::Engine::Current().Get<LibraryState>();
}

// An absent key is not an error: `out` keeps the default the Entry was built with. The contains
// check also has to come first because indexing a const JSON object needs an existing key.
bool ReadNumber(const json& row, const char* key, float& out, const std::string& where, std::string& error) {
    if (!row.contains(key)) return true;
    if (!row[key].is_number()) {
        error = where + "." + key + " must be a number";
        return false;
    }
    out = row[key].get<float>();
    return true;
}

}  // namespace

// A program at /b/bin/game gives /b/bin/../generated/sounds, normalised to /b/generated/sounds.
// Where the link cannot be read, the error code avoids an exception and the compiled-in source
// folder or a relative path is used.
std::string SoundLibrary::DefaultDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) return (exe.parent_path() / ".." / "generated" / "sounds").lexically_normal().string();
#ifdef CONFETTO_SOURCE_DIR
    return (fs::path(CONFETTO_SOURCE_DIR) / "build" / "generated" / "sounds").string();
#else
    return "generated/sounds";
#endif
}

std::string SoundLibrary::TableFile(const std::string& contentDir) {
    return (fs::path(contentDir) / "sounds" / "sfx.json").string();
}

bool SoundLibrary::ParseTable(const std::string& text, const std::string& file, std::vector<Entry>& out,
                              std::string& error) {
    // With exceptions off, malformed text comes back as a discarded value, so syntax errors and a
    // wrong top-level shape share one message.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("sounds") || !doc["sounds"].is_array()) {
        error = file + ": expected an object with a \"sounds\" array";
        return false;
    }
    std::vector<Entry> table;
    for (std::size_t i = 0; i < doc["sounds"].size(); ++i) {
        const json& row = doc["sounds"][i];
        const std::string where = file + ": sounds[" + std::to_string(i) + "]";
        if (!row.is_object()) {
            error = where + " must be an object";
            return false;
        }
        Entry e;
        bool known = false;
        // Names are matched by trying each identifier below kSfxCount against NameOf, so the table
        // follows the enum without a second list. Two rows may name the same identifier; both are
        // kept.
        if (row.contains("sfxID") && row["sfxID"].is_string())
            for (int id = 0; id < Sfx::kSfxCount && !known; ++id)
                if (Sfx::NameOf(static_cast<Sfx::SfxID>(id)) == row["sfxID"].get<std::string>()) {
                    e.sfxID = static_cast<Sfx::SfxID>(id);
                    known = true;
                }
        if (!known) {
            error = where + ".sfxID must name a sound identifier (\"Button\", \"CandyCollided\"...)";
            return false;
        }
        if (!row.contains("clips") || !row["clips"].is_array()) {
            error = where + ".clips must be an array of clip names";
            return false;
        }
        for (const json& c : row["clips"]) {
            // The loader builds a file path from this name and adds ".wav" itself, so separators
            // and dots are refused: "pop" passes, "pop.wav" and "../pop" do not.
            if (!c.is_string() || c.get<std::string>().empty() ||
                c.get<std::string>().find_first_of("/\\.") != std::string::npos) {
                error = where + ".clips holds something that is not a plain clip name";
                return false;
            }
            e.clips.push_back(c.get<std::string>());
        }
        if (!ReadNumber(row, "volume", e.volume, where, error) ||
            !ReadNumber(row, "pitchStart", e.pitchStart, where, error) ||
            !ReadNumber(row, "pitchEnd", e.pitchEnd, where, error))
            return false;
        // Checked after the defaults are merged, so a row with only pitchStart 1.2 fails, because
        // pitchEnd is still 1.
        if (e.volume < 0 || e.volume > 1 || e.pitchStart <= 0 || e.pitchEnd < e.pitchStart ||
            e.pitchEnd > 4) {
            error = where + ": volume must be within 0..1 and 0 < pitchStart <= pitchEnd <= 4";
            return false;
        }
        if (row.contains("vibrate")) {
            if (!row["vibrate"].is_boolean()) {
                error = where + ".vibrate must be true or false";
                return false;
            }
            e.vibrate = row["vibrate"].get<bool>();
        }
        table.push_back(std::move(e));
    }
    // Replaced only after each row has passed; on failure the caller's vector is untouched.
    out = std::move(table);
    return true;
}

// Clears the previous table first, so a missing file or a broken table leaves it empty. A broken
// table also returns before the loader is registered.
bool SoundLibrary::Install(const std::string& contentDir, const std::string& soundsDir, std::string& error) {
    auto& state = State();
    state.dir = soundsDir;
    state.table.clear();
    const std::string file = TableFile(contentDir);
    if (auto text = engine::Files::ReadText(file)) {
        if (!ParseTable(*text, file, state.table, error)) return false;
    } else {
        engine::Log::Info("Sounds: no sound table at {0}", file);
    }
    engine::Resources::SetLoader<engine::AudioClip>(
        [](const std::string& path) -> std::shared_ptr<engine::AudioClip> {
            // Looked up on each load instead of captured, so a later Install with another folder
            // takes effect.
            auto& s = State();
            const bool music = path.rfind("Music/", 0) == 0;
            if (!music && path.rfind("Sounds/", 0) != 0) return nullptr;
            // Both prefixes lead to the same folder: "Sounds/Pop" and "Music/Pop" each open
            // Pop.wav, and the prefix decides only how it is loaded.
            const std::string name = path.substr(path.find('/') + 1);
            const std::string wav = (fs::path(s.dir) / (name + ".wav")).string();
            if (!engine::Files::Exists(wav)) {
                // Said once: a build without the rendered sounds plays silent.
                if (!s.warnedMissing)
                    engine::Log::Info("Sounds: {0} is missing; the game plays without it", wav);
                s.warnedMissing = true;
                return nullptr;
            }
            std::string why;
            auto clip = engine::AudioClip::Load(wav,
                                                music ? engine::AudioClip::LoadType::Streaming
                                                      : engine::AudioClip::LoadType::DecompressOnLoad,
                                                &why);
            if (!clip) engine::Log::Warning("Sounds: {0}", why);
            return clip;
        });
    return true;
}

// A row whose clips all fail to load is still returned, with an empty clip list.
std::vector<Sfx::SfxSound> SoundLibrary::LoadSfxSounds() {
    std::vector<Sfx::SfxSound> sounds;
    for (const Entry& e : State().table) {
        Sfx::SfxSound s;
        s.sfxID = e.sfxID;
        s.volume = e.volume;
        s.pitchStart = e.pitchStart;
        s.pitchEnd = e.pitchEnd;
        s.vibrate = e.vibrate;
        for (const std::string& name : e.clips)
            if (auto clip = engine::Resources::Load<engine::AudioClip>("Sounds/" + name))
                s.clips.push_back(clip);
        sounds.push_back(std::move(s));
    }
    return sounds;
}

engine::AudioMixer& SoundLibrary::Mixer() {
    engine::AudioMixer& mixer = engine::AudioSystem::Get().Mixer("Main");
    // "Sfx" stands for both groups, since they are added together; repeated calls neither
    // duplicate them nor reset the music volume.
    if (!mixer.FindGroup("Sfx")) {
        mixer.AddGroup("Sfx", "SfxAttenuation");
        mixer.AddGroup("Music", "MusicAttenuation")->volume = 0.5f;  // under the effects
    }
    return mixer;
}

// Goes through Mixer() so the group exists before it is looked up, whichever accessor is called
// first.
engine::AudioMixerGroup* SoundLibrary::SfxGroup() {
    return Mixer().FindGroup("Sfx");
}
engine::AudioMixerGroup* SoundLibrary::MusicGroup() {
    return Mixer().FindGroup("Music");
}

}  // namespace game
