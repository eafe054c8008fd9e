/*
 * Produces audio as float samples, either from noise recipes with its own filters and oscillators
 * or from note lists through FluidSynth, and prepares it for a WAV file. SynthesizeNoise gives one
 * channel and closes its own loops; RenderNotes gives interleaved stereo, and a looping piece then
 * needs FoldLoopTail. Finish sets the level after all mixing, and ToInt16 comes last because it
 * clips whatever lies outside -1 to 1. Recipe errors and synthesizer failures are thrown as
 * runtime_error.
 */
#include "apps/author/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>

#ifdef CONFETTO_HAVE_FLUIDSYNTH
#include <fluidsynth.h>
#endif

namespace author {

namespace {

using json = nlohmann::ordered_json;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A missing key takes the fallback, but a value of the wrong type is an error that names its
// place, such as "rain.layers[0].gain must be a number".
double Number(const json& j, const char* key, double fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) throw std::runtime_error(where + "." + key + " must be a number");
    return j[key].get<double>();
}

// RBJ cookbook biquad, direct form I.
struct Biquad {
    // With these starting coefficients the filter passes its input through unchanged. x1, x2, y1
    // and y2 hold the last two inputs and outputs.
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    // Changes only the coefficients and leaves the history alone, so a filter can be retuned in
    // the middle of a sound without restarting it.
    void Set(bool lowpass, double f, double q, double rate) {
        // Keeps the cutoff between 10 Hz and 45% of the sample rate, 19845 Hz at 44100, which
        // stays below the half-rate limit of digital filters.
        const double w = kTwoPi * std::clamp(f, 10.0, rate * 0.45) / rate;
        const double alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
        if (lowpass) {
            b0 = (1 - c) / 2 / a0;
            b1 = (1 - c) / a0;
        } else {
            b0 = (1 + c) / 2 / a0;
            b1 = -(1 + c) / a0;
        }
        // Both shapes have equal outer coefficients. All of them are divided by a0, so Run needs
        // no division.
        b2 = b0;
        a1 = -2 * c / a0;
        a2 = (1 - alpha) / a0;
    }
    double Run(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older value must be moved before the newer one overwrites it.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// A decaying sum of partials starting at `start` seconds, gliding from f to fEnd.
void AddPing(std::vector<float>& out, double rate, double start, double f, double fEnd,
             const std::vector<double>& partials, double decay, double gain, double attack, bool wrap) {
    const std::size_t n = out.size();
    const std::size_t first = static_cast<std::size_t>(start * rate);
    // After eight decay times the level is down to e^-8, about 0.0003, so the ping stops there. A
    // decay of 0.05 s at 44100 gives about 17641 samples. The cap at n means a wrapping ping goes
    // round the buffer at most once.
    const std::size_t span = std::min<std::size_t>(static_cast<std::size_t>(decay * 8 * rate) + 1, n);
    // Each partial adds up its own phase, because the frequency can change from sample to sample
    // and computing the sine from time alone would bend the pitch wrongly.
    std::vector<double> phase(partials.size(), 0.0);
    for (std::size_t i = 0; i < span; ++i) {
        const std::size_t at = first + i;
        // Without wrap the ping is cut at the end of the buffer; with it, the rest continues from
        // the start.
        if (at >= n && !wrap) break;
        const double t = static_cast<double>(i) / rate;
        // The glide moves by equal ratios, reaches fEnd after four decay times and stays there.
        // From 800 to 200 Hz it passes 400 Hz after two. An fEnd of 0 keeps the pitch steady.
        const double glide = fEnd > 0 ? f * std::pow(fEnd / f, std::min(1.0, t / (decay * 4))) : f;
        double v = 0;
        for (std::size_t k = 0; k < partials.size(); ++k) {
            phase[k] += kTwoPi * glide * partials[k] / rate;
            // A partial's strength depends on its place in the list, not on its ratio: full, then
            // a half, then a third.
            v += std::sin(phase[k]) / static_cast<double>(k + 1);
        }
        const double env = std::exp(-t / decay) * (attack > 0 ? std::min(1.0, t / attack) : 1.0);
        out[at % n] += static_cast<float>(v * env * gain);
    }
}

}  // namespace

// Layers are added one after another into the same buffer. They share one random generator, so a
// given seed repeats the same clip, but adding or moving a layer changes the random values that
// later layers draw.
Pcm SynthesizeNoise(const json& recipe, int frequency) {
    const std::string name = recipe.value("name", std::string("clip"));
    const double length = Number(recipe, "length", 0, name);
    // A missing length falls back to 0 and is refused here too.
    if (length <= 0 || length > 30) throw std::runtime_error(name + ".length must be within 0..30 s");
    const bool loop = recipe.value("loop", false);
    if (!recipe.contains("layers") || !recipe["layers"].is_array())
        throw std::runtime_error(name + ".layers must be an array");
    const double rate = frequency;
    // A loop is made a little longer and its end cross-faded onto its start.
    const double fold = loop ? 0.05 : 0.0;
    Pcm pcm;
    pcm.frequency = frequency;
    // A 1 s loop at 44100 holds about 46305 samples at this point, of which 44100 remain after the
    // cross-fade.
    pcm.samples.assign(static_cast<std::size_t>((length + fold) * rate), 0.0f);
    std::mt19937 rng(static_cast<std::uint32_t>(Number(recipe, "seed", 1, name)));
    std::uniform_real_distribution<double> uni(0.0, 1.0);
    for (std::size_t li = 0; li < recipe["layers"].size(); ++li) {
        const json& layer = recipe["layers"][li];
        const std::string where = name + ".layers[" + std::to_string(li) + "]";
        const std::string type = layer.value("type", std::string());
        const double gain = Number(layer, "gain", 1, where);
        if (type == "noise") {
            const double hp = Number(layer, "highpass", 0, where),
                         lp = Number(layer, "lowpass", rate * 0.45, where);
            const double sweep = Number(layer, "sweepTo", 0, where);
            const double attack = Number(layer, "attack", 0, where), decay = Number(layer, "decay", 0, where);
            // Two low-pass filters in a row cut twice as steeply as one. Each needs its own object
            // because each has its own history.
            Biquad high, low1, low2;
            if (hp > 0) high.Set(false, hp, 0.707, rate);
            low1.Set(true, lp, 0.707, rate);
            low2.Set(true, lp, 0.707, rate);
            const std::size_t n = pcm.samples.size();
            for (std::size_t i = 0; i < n; ++i) {
                const double t = static_cast<double>(i) / rate;
                // The cutoff is renewed every 64 samples, about 1.5 ms at 44100, which spares the
                // pow, sin and cos calls for each sample. It arrives at sweepTo when t reaches
                // length and holds there through a loop's extra end.
                if (sweep > 0 && i % 64 == 0) {
                    const double f = lp * std::pow(sweep / lp, std::min(1.0, t / length));
                    low1.Set(true, f, 0.707, rate);
                    low2.Set(true, f, 0.707, rate);
                }
                double v = uni(rng) * 2 - 1;
                if (hp > 0) v = high.Run(v);
                v = low2.Run(low1.Run(v));
                double env = attack > 0 ? std::min(1.0, t / attack) : 1.0;
                // The decay is counted from the end of the attack, so the two do not overlap. A
                // decay of 0 holds the level.
                if (decay > 0 && t > attack) env *= std::exp(-(t - attack) / decay);
                pcm.samples[i] += static_cast<float>(v * env * gain);
            }
        } else if (type == "ping") {
            std::vector<double> partials;
            if (layer.contains("partials") && layer["partials"].is_array())
                for (const auto& p : layer["partials"])
                    partials.push_back(p.is_number() ? p.get<double>() : 1.0);
            // Without a list the ping is a single sine at the base frequency.
            if (partials.empty()) partials = {1.0};
            // The frequency has no usable default: leaving it out gives 0, which is refused.
            // AddPing divides by it when gliding.
            const double f = Number(layer, "frequency", 0, where);
            if (f <= 0) throw std::runtime_error(where + ".frequency must be above 0");
            // The decay is kept above zero because AddPing divides by it. In a loop the ping
            // wraps, so its ringing is not cut at the end.
            AddPing(pcm.samples, rate, Number(layer, "start", 0, where), f,
                    Number(layer, "sweepTo", 0, where), partials,
                    std::max(1e-4, Number(layer, "decay", 0.05, where)), gain,
                    Number(layer, "attackTime", 0, where), loop);
        } else if (type == "grains") {
            // Read first because it is also the default for rateStart; with only rate given, the
            // density stays constant.
            const double rateEnd = Number(layer, "rate", 20, where);
            const double rateStart = Number(layer, "rateStart", rateEnd, where);
            const double fMin = Number(layer, "frequencyMin", 2000, where),
                         fMax = Number(layer, "frequencyMax", 4000, where);
            const double dMin = Number(layer, "decayMin", 0.01, where),
                         dMax = Number(layer, "decayMax", 0.02, where);
            const double gMin = Number(layer, "gainMin", 0.5, where),
                         gMax = Number(layer, "gainMax", 1, where);
            // Poisson arrivals whose rate ramps from rateStart to rate over the clip.
            for (double t = 0; t < length;) {
                // Going from 10 to 30 grains a second, the rate halfway through is 20. The floor
                // of 0.5 keeps the divisor below positive.
                const double r = std::max(0.5, rateStart + (rateEnd - rateStart) * (t / length));
                // Turns a uniform number into the random gap of a Poisson process: 0.5 at 20
                // grains a second gives 0.693 / 20, about 0.035 s. The 1e-9 keeps the logarithm
                // finite when the generator returns 0.
                t += -std::log(std::max(1e-9, uni(rng))) / r;
                if (t >= length) break;
                const double f = fMin + (fMax - fMin) * uni(rng);
                // Each grain is a short ping with no glide and no attack ramp. Its second partial,
                // at 2.7 times the frequency, has half the strength of the first.
                AddPing(pcm.samples, rate, t, f, 0, {1.0, 2.7}, dMin + (dMax - dMin) * uni(rng),
                        gain * (gMin + (gMax - gMin) * uni(rng)), 0, loop);
            }
        } else {
            throw std::runtime_error(where + ".type must be noise, ping or grains");
        }
    }
    if (loop) {
        // Cross-fade the extra end onto the start, then drop it.
        const std::size_t len = static_cast<std::size_t>(length * rate), xf = pcm.samples.size() - len;
        // The first sample becomes the one that followed the last kept sample, so the loop point
        // runs on without a jump. Square roots keep the power even, since a and 1 - a add up to 1;
        // straight weights would dip in the middle for unrelated noise.
        for (std::size_t i = 0; i < xf; ++i) {
            const double a = static_cast<double>(i) / static_cast<double>(xf);
            pcm.samples[i] =
                static_cast<float>(pcm.samples[i] * std::sqrt(a) + pcm.samples[len + i] * std::sqrt(1 - a));
        }
        pcm.samples.resize(len);
    }
    return pcm;
}

// Lets a caller find out beforehand whether RenderNotes can work, since it throws in a build
// without FluidSynth.
bool CanRenderNotes() {
#ifdef CONFETTO_HAVE_FLUIDSYNTH
    return true;
#else
    return false;
#endif
}

// Splits each note into a strike and a release, sorts them by sample position and alternates
// between rendering audio and sending the next event. The result is interleaved stereo of exactly
// the requested length, at the synthesizer's own level.
Pcm RenderNotes(const std::vector<NoteEvent>& notes, double seconds, const std::string& soundFont,
                int frequency, bool reverb) {
#ifdef CONFETTO_HAVE_FLUIDSYNTH
    // FluidSynth's own warnings about the SoundFont's quirks are not ours to show.
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_settings_t* settings = new_fluid_settings();
    // The settings are filled in before the synthesizer is created from them, and are deleted
    // after it.
    fluid_settings_setnum(settings, "synth.sample-rate", frequency);
    fluid_settings_setnum(settings, "synth.gain", 0.4);
    fluid_settings_setint(settings, "synth.reverb.active", reverb ? 1 : 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_settings_setint(settings, "synth.polyphony", 128);
    fluid_synth_t* synth = new_fluid_synth(settings);
    // Either the synthesizer or the SoundFont may have failed, so only what exists is deleted
    // before throwing.
    if (!synth || fluid_synth_sfload(synth, soundFont.c_str(), 1) == FLUID_FAILED) {
        if (synth) delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        throw std::runtime_error("cannot load the SoundFont " + soundFont);
    }
    struct Ev {
        std::int64_t at;
        bool on;
        NoteEvent n;
    };
    std::vector<Ev> events;
    for (const NoteEvent& n : notes) {
        // Times become sample positions: 1.5 s at 44100 is 66150.
        events.push_back({static_cast<std::int64_t>(n.time * frequency), true, n});
        events.push_back({static_cast<std::int64_t>((n.time + n.length) * frequency), false, n});
    }
    // When a key is repeated without a gap, a release sorted after the new strike would silence
    // it. The stable sort keeps notes that start together in the order they were given.
    std::stable_sort(events.begin(), events.end(), [](const Ev& a, const Ev& b) {
        return a.at != b.at ? a.at < b.at : (!a.on && b.on);  // a release before a new strike
    });
    const std::int64_t total = static_cast<std::int64_t>(seconds * frequency);
    Pcm pcm;
    pcm.frequency = frequency;
    pcm.channels = 2;
    pcm.samples.assign(static_cast<std::size_t>(total * 2), 0.0f);
    std::vector<float> left, right;
    std::int64_t done = 0;
    // done counts the frames rendered so far. The target is limited to total, so events past the
    // end never write outside the buffer, and a target already reached does nothing. Blocks of at
    // most 4096 frames keep the two side buffers small.
    auto renderTo = [&](std::int64_t to) {
        to = std::min(to, total);
        while (done < to) {
            const int n = static_cast<int>(std::min<std::int64_t>(to - done, 4096));
            left.assign(static_cast<std::size_t>(n), 0.0f);
            right.assign(static_cast<std::size_t>(n), 0.0f);
            fluid_synth_write_float(synth, n, left.data(), 0, 1, right.data(), 0, 1);
            for (int i = 0; i < n; ++i) {
                pcm.samples[static_cast<std::size_t>((done + i) * 2)] = left[static_cast<std::size_t>(i)];
                pcm.samples[static_cast<std::size_t>((done + i) * 2 + 1)] =
                    right[static_cast<std::size_t>(i)];
            }
            done += n;
        }
    };
    // The -1 matches no program, so the first note on a channel sends its program change; later
    // ones do so only when the program differs. Channel 9 is left alone, as it plays the drum kit.
    std::vector<int> programOf(16, -1);
    for (const Ev& e : events) {
        // The audio before the event is rendered first; sending the event earlier would make it
        // sound too soon.
        renderTo(e.at);
        if (e.on) {
            if (e.n.channel != 9 && programOf[static_cast<std::size_t>(e.n.channel)] != e.n.program) {
                fluid_synth_program_change(synth, e.n.channel, e.n.program);
                programOf[static_cast<std::size_t>(e.n.channel)] = e.n.program;
            }
            fluid_synth_noteon(synth, e.n.channel, e.n.key, e.n.velocity);
        } else {
            fluid_synth_noteoff(synth, e.n.channel, e.n.key);
        }
    }
    // Renders what still rings after the last event, up to the requested length.
    renderTo(total);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return pcm;
#else
    (void)notes;
    (void)seconds;
    (void)soundFont;
    (void)frequency;
    (void)reverb;
    throw std::runtime_error("this build has no FluidSynth (install libfluidsynth-dev and configure again)");
#endif
}

// Mixes the last tailSeconds onto the beginning and shortens the clip by as much, so ringing notes
// carry over the loop point. The tail is a whole number of frames times the channels, which keeps
// left and right in their places: 3 s of stereo at 44100 is 264600 samples.
void FoldLoopTail(Pcm& pcm, double tailSeconds) {
    const std::size_t tail =
        static_cast<std::size_t>(tailSeconds * pcm.frequency) * static_cast<std::size_t>(pcm.channels);
    // A tail of zero, or one that would leave nothing of the clip, changes nothing.
    if (tail == 0 || tail >= pcm.samples.size()) return;
    const std::size_t len = pcm.samples.size() - tail;
    // The modulo wraps a tail that is longer than the part being kept.
    for (std::size_t i = 0; i < tail; ++i) pcm.samples[i % len] += pcm.samples[len + i];
    pcm.samples.resize(len);
}

// Scales the clip so that its loudest sample sits at peakDb. A looping clip gets no fades, because
// they would leave a dip at every repeat.
void Finish(Pcm& pcm, bool loops, float peakDb) {
    if (!loops) {
        // Fades first, so the peak is measured on what is kept.
        const std::size_t ch = static_cast<std::size_t>(pcm.channels), frames = pcm.frames();
        // The fade in lasts 1 ms, 44 frames at 44100, and the fade out below 20 ms, 882 frames.
        // The limits of a quarter and a half of the clip keep the two from overlapping in very
        // short sounds.
        const std::size_t in =
            std::min<std::size_t>(frames / 4, static_cast<std::size_t>(pcm.frequency / 1000));
        const std::size_t out =
            std::min<std::size_t>(frames / 2, static_cast<std::size_t>(pcm.frequency / 50));
        for (std::size_t f = 0; f < in; ++f)
            for (std::size_t c = 0; c < ch; ++c)
                pcm.samples[f * ch + c] *= static_cast<float>(f) / static_cast<float>(in);
        for (std::size_t f = 0; f < out; ++f) {
            // f counts back from the end, so the last frame gets a gain of 0.
            const float g = static_cast<float>(f) / static_cast<float>(out);
            for (std::size_t c = 0; c < ch; ++c) pcm.samples[(frames - 1 - f) * ch + c] *= g;
        }
    }
    float peak = 0;
    for (float s : pcm.samples) peak = std::max(peak, std::abs(s));
    // An empty or silent clip has no peak to divide by and stays as it is.
    if (peak <= 0) return;
    // Decibels become a factor first: -20 dB is 0.1, so a clip with a peak of 0.5 is scaled by
    // 0.2.
    const float scale = std::pow(10.0f, peakDb / 20.0f) / peak;
    for (float& s : pcm.samples) s *= scale;
}

// Samples are clamped and then rounded to the nearest step, so 0.5 becomes 16384. Scaling by 32767
// on both sides makes -1 come out as -32767 and keeps 1 within the type.
std::vector<std::int16_t> ToInt16(const Pcm& pcm) {
    std::vector<std::int16_t> out(pcm.samples.size());
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(pcm.samples[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}

}  // namespace author
