#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace author {

/// Samples in -1..1, interleaved when stereo.
struct Pcm {
    int frequency = 44100;
    int channels = 1;
    std::vector<float> samples;
    std::size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
};

/// Builds a noisy clip from its recipe: layers of filtered noise, pings (decaying partials)
/// and grains (many tiny pings). Throws std::runtime_error naming the field that is wrong.
Pcm SynthesizeNoise(const nlohmann::ordered_json& recipe, int frequency);

/// One note of a General MIDI program.
struct NoteEvent {
    double time = 0;  // seconds
    int channel = 0, program = 0, key = 60, velocity = 100;
    double length = 0.1;
};

/// Plays notes through FluidSynth with the given SoundFont into `seconds` of stereo. Throws
/// std::runtime_error when the SoundFont cannot be loaded or FluidSynth is not built in.
Pcm RenderNotes(const std::vector<NoteEvent>& notes, double seconds, const std::string& soundFont,
                int frequency, bool reverb);
/// True when this build can render notes.
bool CanRenderNotes();

/// Folds the `tailSeconds` after the end of a loop onto its start, so it repeats seamlessly.
void FoldLoopTail(Pcm& pcm, double tailSeconds);
/// Peak to `peakDb` dBFS; a short fade at both ends unless the clip loops (no clicks).
void Finish(Pcm& pcm, bool loops, float peakDb = -1.0f);
/// To 16-bit with rounding and clipping.
std::vector<std::int16_t> ToInt16(const Pcm& pcm);

}  // namespace author
