// confetto-author render-sounds: every clip the game plays, as WAV files made from the
// authored note lists, noise recipes and music score in content/sounds.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "apps/author/Commands.h"
#include "apps/author/ProgressBar.h"
#include "apps/author/SoundSynth.h"
#include "engine/audio/SoundFile.h"
#include "engine/core/Files.h"
#include "game/services/SoundLibrary.h"

namespace author {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// Samples per second, used for the noise clips, the tonal clips and the music alike.
constexpr int kFrequency = 44100;

struct SoundOptions {
    std::string out = game::SoundLibrary::DefaultDir();
    std::string soundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
};

// Parsing runs with exceptions turned off, so malformed text comes back as a discarded value and
// is reported with the file name. The object check lets callers look up keys straight away.
json ReadJson(const std::string& file) {
    auto text = engine::Files::ReadText(file);
    if (!text) throw CommandError(1, "cannot read " + file);
    json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) throw CommandError(1, file + " is not a JSON object");
    return doc;
}

// "C4" is MIDI note 60; sharps as "F#5".
int KeyOf(const std::string& name, const std::string& where) {
    // Semitones above C, indexed by letter from A. A and B are 9 and 11 because an octave starts
    // at C.
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        throw CommandError(1, where + ": bad note '" + name + "'");
    int key = base[name[0] - 'A'];
    std::size_t i = 1;
    // The length check above guarantees that name[1] exists. After an accidental, i points at the
    // octave number.
    if (name[i] == '#')
        key += 1, ++i;
    else if (name[i] == 'b')
        key -= 1, ++i;
    // stoi throws when no number follows, as in "C#", and the catch turns that into the same
    // message as a wrong letter.
    try {
        // Key 0 is the C of octave -1, hence the + 1. For "F#5" the key is 6 + 12 * 6 = 78, and
        // for "Bb3" it is 10 + 12 * 4 = 58.
        return key + 12 * (std::stoi(name.substr(i)) + 1);
    } catch (...) {
        throw CommandError(1, where + ": bad note '" + name + "'");
    }
}

// The length is passed in frames, not samples: a stereo clip holds two samples for each frame.
void Write(const Pcm& pcm, const std::string& out, const std::string& name) {
    const auto samples = ToInt16(pcm);
    std::string error;
    if (!engine::WriteWav((fs::path(out) / (name + ".wav")).string(), pcm.frequency, pcm.channels,
                          samples.data(), static_cast<std::int64_t>(pcm.frames()), &error))
        throw CommandError(1, error);
}

// Turns a clip's parts into one note list and renders it dry. Wrongly typed or missing JSON values
// throw from at() and get(), and RenderSounds adds the clip's name to the message.
Pcm RenderTonal(const json& clip, const std::string& where, const SoundOptions& options) {
    std::vector<NoteEvent> notes;
    const json& parts = clip.at("parts");
    for (std::size_t p = 0; p < parts.size(); ++p) {
        // Each part gets a channel of its own so that it can keep its own program. Part 8 stays on
        // channel 8, part 9 moves to 10 and part 14 lands on 15, the last MIDI channel.
        const int channel = p >= 9 ? static_cast<int>(p) + 1 : static_cast<int>(p);  // 9 is the drum channel
        for (const json& n : parts[p].at("notes")) {
            if (!n.is_array() || n.size() != 4)
                throw CommandError(1, where + ": a note is [time, key, velocity, length]");
            notes.push_back({n[0].get<double>(), channel, parts[p].value("program", 0), n[1].get<int>(),
                             n[2].get<int>(), n[3].get<double>()});
        }
    }
    Pcm pcm = RenderNotes(notes, clip.at("length").get<double>(), options.soundFont, kFrequency, false);
    Finish(pcm, false);
    return pcm;
}

// The form lists section names in playing order, a section lists one chord name for each bar, and
// every track is laid over each of those bars. Score times are in beats and become seconds here.
Pcm RenderMusic(const json& score, const SoundOptions& options) {
    // At tempo 120 a beat lasts 0.5 s, so a bar of four beats lasts 2 s.
    const double beat = 60.0 / score.at("tempo").get<double>();
    const int beatsPerBar = score.value("beatsPerBar", 4);
    const double barTime = beat * beatsPerBar;
    const auto& chords = score.at("chords");
    const auto& sections = score.at("sections");
    const auto& form = score.at("form");
    std::vector<NoteEvent> notes;
    double bar0 = 0;
    for (std::size_t f = 0; f < form.size(); ++f) {
        const std::string section = form[f].get<std::string>();
        const auto& bars = sections.at(section);
        for (std::size_t b = 0; b < bars.size(); ++b) {
            // bar0 is where the current section starts and b counts bars within it.
            const double t0 = bar0 + static_cast<double>(b) * barTime;
            const auto& chord = chords.at(bars[b].get<std::string>());
            for (const json& track : score.at("tracks")) {
                const int ch = track.value("channel", 0), prog = track.value("program", 0);
                const int vel = track.value("velocity", 80), offset = track.value("offset", 0);
                if (track.contains("pattern"))
                    for (const json& step : track["pattern"]) {
                        // The index climbs through the first three chord tones and then repeats
                        // them an octave higher. With chord 60, 64, 67 and offset 0, index 4 gives
                        // 64 + 12 = 76. A chord therefore needs at least three notes.
                        const int idx = step[1].get<int>();
                        const int key =
                            chord[static_cast<std::size_t>(idx % 3)].get<int>() + 12 * (idx / 3) + offset;
                        notes.push_back({t0 + step[0].get<double>() * beat, ch, prog, key, vel,
                                         step[2].get<double>() * beat});
                    }
                if (track.contains("melody")) {
                    // A track without sectionsPlayed has its melody in every section. The listed
                    // numbers are positions in the form, not section names, so a section that
                    // comes twice can have its melody just once.
                    bool plays = !track.contains("sectionsPlayed");
                    for (const json& s : track.value("sectionsPlayed", json::array()))
                        plays = plays || s.get<std::size_t>() == f;
                    // Melodies are stored by section name, then by bar. A section without an
                    // entry, or bars past the end of its list, stay without melody. Notes are held
                    // for 95% of their length, which leaves a small gap before the next one.
                    const auto& lines = track["melody"];
                    if (plays && lines.contains(section) && b < lines[section].size())
                        for (const json& n : lines[section][b])
                            notes.push_back({t0 + n[0].get<double>() * beat, ch, prog,
                                             KeyOf(n[1].get<std::string>(), "music.json melody"), vel,
                                             n[2].get<double>() * beat * 0.95});
                }
                if (track.contains("hits")) {
                    // A hit is beat, drum key and velocity. Its length is a fixed 0.1 s and does
                    // not follow the tempo.
                    for (const json& h : track["hits"])
                        notes.push_back(
                            {t0 + h[0].get<double>() * beat, 9, 0, h[1].get<int>(), h[2].get<int>(), 0.1});
                    // The first section is left out, so there is no cymbal where the loop comes
                    // round. The strike belongs to tracks with hits; a score without them gets
                    // none.
                    if (b == 0 && f > 0)
                        notes.push_back({t0, 9, 0, 49, 70, 0.5});  // a cymbal opens each section
                }
            }
        }
        bar0 += static_cast<double>(bars.size()) * barTime;
    }
    const double tail = score.value("tail", 3.0);
    // The tail gives the last notes and the reverb time to ring out, and folding then mixes it
    // onto the start. With 64 s of bars and a 3 s tail, 67 s are rendered and 64 s are kept.
    // Finish has to come last because folding can raise the peak.
    Pcm pcm = RenderNotes(notes, bar0 + tail, options.soundFont, kFrequency, true);
    FoldLoopTail(pcm, tail);
    Finish(pcm, true);
    return pcm;
}

// Noise clips can be made in any build, while tonal clips and the music need FluidSynth and a
// SoundFont. Without those, the noise clips are still written and the command ends with exit code
// 3.
void RenderSounds(const GlobalOptions& globals, const SoundOptions& options) {
    const fs::path dir = fs::path(globals.contentDir) / "sounds";
    // Both files are read before any sound is made, so an unreadable or malformed score stops the
    // command early.
    const json clips = ReadJson((dir / "clips.json").string());
    const json score = ReadJson((dir / "music.json").string());
    if (!clips.contains("clips") || !clips["clips"].is_array())
        throw CommandError(1, (dir / "clips.json").string() + ": expected a \"clips\" array");
    std::error_code ec;
    fs::create_directories(options.out, ec);
    const bool tonal = CanRenderNotes() && fs::exists(options.soundFont);
    // The one extra step is the music.
    const int total = static_cast<int>(clips["clips"].size()) + 1;
    ProgressBar bar("Rendering sounds", total);
    int written = 0, skipped = 0, done = 0;
    for (const json& clip : clips["clips"]) {
        const std::string name = clip.value("name", std::string());
        const std::string where = (dir / "clips.json").string() + ": clip '" + name + "'";
        // The name becomes the WAV file's name inside the output folder, so it may hold neither
        // separators nor dots.
        if (name.empty() || name.find_first_of("/\\.") != std::string::npos)
            throw CommandError(1, (dir / "clips.json").string() + ": every clip needs a plain name");
        try {
            // Any other kind, or none at all, is treated as a tonal clip.
            if (clip.value("kind", std::string()) == "noise") {
                Pcm pcm = SynthesizeNoise(clip, kFrequency);
                Finish(pcm, clip.value("loop", false));
                Write(pcm, options.out, name);
                ++written;
            } else if (!tonal) {
                ++skipped;
            } else {
                Write(RenderTonal(clip, where, options), options.out, name);
                ++written;
            }
        } catch (const nlohmann::json::exception& e) {
            throw CommandError(1, where + ": " + e.what());
        } catch (const std::runtime_error& e) {
            // A CommandError already has its message and exit code, so it passes through
            // unchanged. Other runtime errors gain the clip's name. JSON exceptions need the
            // separate handler above because they do not derive from runtime_error.
            if (dynamic_cast<const CommandError*>(&e)) throw;
            throw CommandError(1, where + ": " + e.what());
        }
        // Skipped clips move the bar as well, so it still reaches its total.
        bar.Update(++done);
    }
    if (tonal) {
        try {
            Write(RenderMusic(score, options), options.out, score.value("name", std::string("Theme")));
            ++written;
        } catch (const nlohmann::json::exception& e) {
            throw CommandError(1, (dir / "music.json").string() + ": " + e.what());
        }
    } else {
        ++skipped;
    }
    bar.Update(++done);
    bar.Done();
    std::cout << "Wrote " << written << " sounds to " << options.out << "\n";
    // Thrown after the summary, when the sounds that could be made are already on disk. The reason
    // depends on the build: with FluidSynth compiled in, the SoundFont file must be what is
    // missing.
    if (skipped > 0)
        throw CommandError(3, "skipped " + std::to_string(skipped) + " tonal sounds and the music: " +
                                  (CanRenderNotes() ? "no SoundFont at " + options.soundFont
                                                    : std::string("this build has no FluidSynth")));
}

}  // namespace

void AddRenderSoundsCommand(CLI::App& app, const GlobalOptions& globals) {
    // Shared with the callback for the same reason as in the other commands: it must outlive this
    // function.
    auto options = std::make_shared<SoundOptions>();
    auto* cmd = app.add_subcommand("render-sounds", "Render every sound effect and the music as WAV files");
    cmd->add_option("--out", options->out, "Folder the WAV files go to")->capture_default_str();
    cmd->add_option("--soundfont", options->soundFont, "General MIDI SoundFont for the tonal sounds")
        ->capture_default_str();
    cmd->callback([&globals, options] { RenderSounds(globals, *options); });
}

}  // namespace author
