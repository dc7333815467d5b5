/*
 * Turns layered recipes into mono float clips, with no audio device involved. A preset is first
 * expanded into a recipe of layers, optionally transposed, and then rendered: the recipe's length
 * sizes one mix buffer, each layer is added into it, and a final pass applies the gain and peak
 * limit. Layers share nothing but that buffer, because each one has its own noise generator, phase
 * and filter state. Preset names are mapped both ways through a single switch and the preset list.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Random.h"

namespace eng {

namespace {

constexpr double kTwoPi = 6.283185307179586476925;
constexpr float kPeakLimit = 0.95f;

// The negated comparison also sends NaN to zero, so a bad duration never reaches the rounding. For
// example, 0.07 s at 44100 Hz gives 3087 frames.
std::size_t ToFrames(double seconds, int sampleRate) {
    if (!(seconds > 0.0)) return 0;
    return static_cast<std::size_t>(std::llround(seconds * static_cast<double>(sampleRate)));
}

// Envelope level at t seconds into a layer of `duration` seconds.
double EnvelopeAt(const Envelope& e, double t, double duration) {
    // Negative times count as zero. Each division by a or d below is reached only when that stage
    // has a positive length.
    double a = std::max(0.0, static_cast<double>(e.attack));
    double d = std::max(0.0, static_cast<double>(e.decay));
    double r = std::max(0.0, static_cast<double>(e.release));
    const double sustain = std::clamp(static_cast<double>(e.sustain), 0.0, 1.0);
    // Example with the strike envelope on a 0.28 s layer: the stages total 10.002 s, so they
    // shrink by about 0.028, leaving an attack of some 0.06 ms and a decay that fills the rest.
    // This is how a single envelope fits layers of any length.
    if (a + d + r > duration && a + d + r > 0.0) {
        const double s = duration / (a + d + r);
        a *= s;
        d *= s;
        r *= s;
    }
    double level;
    if (t < a)
        level = t / a;
    else if (t < a + d)
        level = 1.0 - (1.0 - sustain) * (t - a) / d;
    else
        level = sustain;
    // The release multiplies the level instead of replacing it, so the fade starts from wherever
    // the decay or sustain stands.
    if (r > 0.0 && t > duration - r) level *= std::max(0.0, (duration - t) / r);
    return level;
}

// Exponential glide from a to b at fraction u; linear when either end is not positive.
double Glide(double a, double b, double u) {
    // Equal time steps give equal pitch ratios: halfway from 130 to 42 Hz is about 74 Hz, not 86.
    // The ratio needs two positive ends, so a layer at 0 Hz takes the linear path and stays at 0.
    if (a > 0.0 && b > 0.0) return a * std::pow(b / a, u);
    return a + (b - a) * u;
}

// Adds one layer to the mix and never resizes it. Pitch, waveform, filter and envelope are worked
// out anew for each frame, in that order.
void RenderLayer(const ToneLayer& layer, int sampleRate, std::uint64_t seed, std::vector<double>& mix) {
    const double sr = static_cast<double>(sampleRate);
    const double duration = static_cast<double>(layer.duration);
    const std::size_t first = ToFrames(static_cast<double>(layer.offset), sampleRate);
    const std::size_t count = ToFrames(duration, sampleRate);
    if (count == 0 || first >= mix.size()) return;

    Random noise(seed);
    double phase = 0.0;
    // Drawn before the loop so that pitched noise has a value to hold during its first period.
    double held = static_cast<double>(noise.Range(-1.0f, 1.0f));
    double lp1 = 0.0, lp2 = 0.0;
    const double cutoffStart = static_cast<double>(layer.lowPassHz);
    const double cutoffEnd = layer.lowPassEndHz > 0.0f ? static_cast<double>(layer.lowPassEndHz) : cutoffStart;
    const double gain = static_cast<double>(layer.gain);

    // The bound on the mix size matters even for valid layers: offset and duration are rounded
    // separately, so 10.5 + 10.5 frames become 11 + 11 while the buffer holds 21.
    for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
        const double t = static_cast<double>(i) / sr;
        const double u = duration > 0.0 ? t / duration : 0.0;
        double hz = Glide(static_cast<double>(layer.startHz), static_cast<double>(layer.endHz), u);
        if (layer.vibratoSemitones != 0.0f)
            hz *= std::pow(2.0, static_cast<double>(layer.vibratoSemitones) / 12.0 *
                                    std::sin(kTwoPi * static_cast<double>(layer.vibratoHz) * t));
        hz = std::max(0.0, hz);

        double v = 0.0;
        switch (layer.wave) {
            case Waveform::Sine: v = std::sin(kTwoPi * phase); break;
            case Waveform::Square: v = phase < 0.5 ? 1.0 : -1.0; break;
            case Waveform::Triangle: v = 1.0 - 4.0 * std::fabs(phase - 0.5); break;
            case Waveform::Saw: v = 2.0 * phase - 1.0; break;
            case Waveform::Noise:
                // At these pitches a new value is drawn for every frame. Otherwise the value is
                // held until the phase wraps, which at 2200 Hz and 44100 frames per second is
                // about every 20 frames.
                if (hz <= 0.0 || hz >= sr / 2.0) held = static_cast<double>(noise.Range(-1.0f, 1.0f));
                v = held;
                break;
        }
        // Phase is accumulated, not computed as pitch times time, so the wave stays continuous
        // while glide and vibrato change the pitch.
        phase += hz / sr;
        if (phase >= 1.0) {
            // The waveforms read phase as a fraction of one cycle, so it must return to the range
            // 0 to 1. Taking off the floor also covers steps longer than a whole cycle.
            phase -= std::floor(phase);
            if (layer.wave == Waveform::Noise) held = static_cast<double>(noise.Range(-1.0f, 1.0f));
        }

        if (cutoffStart > 0.0) {
            // The cap keeps the cutoff below half the sample rate: at 8000 Hz, a 6000 Hz cutoff
            // becomes 3600.
            const double fc = std::min(Glide(cutoffStart, cutoffEnd, u), sr * 0.45);
            const double alpha = 1.0 - std::exp(-kTwoPi * fc / sr);
            // Two one-pole smoothers in series, the second fed by the first. Both carry their
            // state between frames and start at silence. At 500 Hz and 44100 frames per second
            // alpha is about 0.069.
            lp1 += alpha * (v - lp1);
            lp2 += alpha * (lp1 - lp2);
            v = lp2;
        }
        mix[first + i] += v * gain * EnvelopeAt(layer.envelope, t, duration);
    }
}

ToneLayer Note(Waveform wave, float hz, float offset, float duration, float gain, Envelope env) {
    ToneLayer l;
    l.wave = wave;
    l.startHz = hz;
    l.endHz = hz;
    l.offset = offset;
    l.duration = duration;
    l.gain = gain;
    l.envelope = env;
    return l;
}

ToneLayer Sweep(Waveform wave, float fromHz, float toHz, float offset, float duration, float gain, Envelope env) {
    ToneLayer l = Note(wave, fromHz, offset, duration, gain, env);
    l.endHz = toHz;
    return l;
}

// A struck sound: instant attack, then a fall to silence over the whole layer.
constexpr Envelope kStrike{0.002f, 10.0f, 0.0f, 0.0f};

}  // namespace

// Negative offsets and durations count as zero, matching how the renderer places layers. A layer
// with no duration still extends the clip up to its offset.
float RecipeLength(const SoundRecipe& recipe) {
    float end = 0.0f;
    for (const auto& l : recipe.layers) end = std::max(end, std::max(0.0f, l.offset) + std::max(0.0f, l.duration));
    return end;
}

AudioClipPtr Synthesize(const SoundRecipe& recipe) {
    const int sampleRate = recipe.sampleRate > 0 ? recipe.sampleRate : 44100;
    std::vector<double> mix(ToFrames(static_cast<double>(RecipeLength(recipe)), sampleRate), 0.0);
    // Mixing in the index gives each layer its own noise sequence. Appending a layer leaves the
    // noise of earlier ones unchanged, but reordering layers changes it. Unsigned overflow simply
    // wraps.
    for (std::size_t i = 0; i < recipe.layers.size(); ++i)
        RenderLayer(recipe.layers[i], sampleRate, recipe.seed * 0x9E3779B97F4A7C15ULL + i, mix);

    double peak = 0.0;
    for (double& s : mix) {
        s *= static_cast<double>(recipe.gain);
        peak = std::max(peak, std::fabs(s));
    }
    // The limit is applied after the recipe gain and only ever lowers the level: a peak of 1.9
    // halves the whole mix, while a quiet mix is left as it is. One factor for all samples keeps
    // the balance between layers.
    const double scale = peak > static_cast<double>(kPeakLimit) ? static_cast<double>(kPeakLimit) / peak : 1.0;
    std::vector<float> samples(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) samples[i] = static_cast<float>(mix[i] * scale);
    return std::make_shared<const AudioClip>(recipe.name, sampleRate, 1, std::move(samples));
}

// The views point at string literals, so they stay valid for the whole run.
std::string_view SoundPresetName(SoundPreset preset) {
    switch (preset) {
        case SoundPreset::Coin: return "coin";
        case SoundPreset::Pop: return "pop";
        case SoundPreset::Thud: return "thud";
        case SoundPreset::Crash: return "crash";
        case SoundPreset::Whoosh: return "whoosh";
        case SoundPreset::Fanfare: return "fanfare";
        case SoundPreset::Fail: return "fail";
        case SoundPreset::Click: return "click";
        case SoundPreset::Alarm: return "alarm";
        case SoundPreset::Sparkle: return "sparkle";
    }
    return "";
}

// The match is exact and case-sensitive. A new preset must be added to the preset list as well as
// to the name switch, or it cannot be found here.
std::optional<SoundPreset> SoundPresetFromName(std::string_view name) {
    for (SoundPreset p : kAllSoundPresets)
        if (SoundPresetName(p) == name) return p;
    return std::nullopt;
}

// Sample rate, gain and seed keep the recipe defaults. A value outside the enum yields a recipe
// without layers, which renders to an empty clip.
SoundRecipe PresetRecipe(SoundPreset preset) {
    SoundRecipe r;
    r.name = std::string(SoundPresetName(preset));
    switch (preset) {
        case SoundPreset::Coin: {
            // B5 then E6, square and slightly filtered: the classic pick-up chime.
            ToneLayer a = Note(Waveform::Square, 987.77f, 0.0f, 0.08f, 0.35f, {0.002f, 0.0f, 1.0f, 0.01f});
            // Starts at 0.07 s, just as the first note begins its 0.01 s release, so the two notes
            // cross over without a gap.
            ToneLayer b = Note(Waveform::Square, 1318.51f, 0.07f, 0.33f, 0.35f, {0.002f, 0.33f, 0.0f, 0.0f});
            a.lowPassHz = b.lowPassHz = 6000.0f;
            r.layers = {a, b, Note(Waveform::Sine, 2637.02f, 0.07f, 0.2f, 0.15f, kStrike)};
            break;
        }
        case SoundPreset::Pop:
            r.layers = {Sweep(Waveform::Sine, 280.0f, 950.0f, 0.0f, 0.09f, 0.9f, {0.002f, 0.085f, 0.0f, 0.0f}),
                        Note(Waveform::Noise, 0.0f, 0.0f, 0.012f, 0.25f, kStrike)};
            break;
        case SoundPreset::Thud: {
            ToneLayer knock = Note(Waveform::Noise, 0.0f, 0.0f, 0.07f, 0.6f, kStrike);
            knock.lowPassHz = 500.0f;
            r.layers = {Sweep(Waveform::Sine, 130.0f, 42.0f, 0.0f, 0.28f, 1.0f, kStrike), knock};
            break;
        }
        case SoundPreset::Crash: {
            ToneLayer burst = Note(Waveform::Noise, 0.0f, 0.0f, 0.65f, 0.8f, kStrike);
            burst.lowPassHz = 7000.0f;
            // The falling cutoff dulls the burst while its level decays.
            burst.lowPassEndHz = 1200.0f;
            ToneLayer rattle = Note(Waveform::Noise, 2200.0f, 0.03f, 0.25f, 0.35f, kStrike);
            r.layers = {burst, rattle, Sweep(Waveform::Sine, 110.0f, 38.0f, 0.0f, 0.3f, 0.9f, kStrike)};
            break;
        }
        case SoundPreset::Whoosh: {
            // Attack and release total 0.43 s of the 0.45 s, leaving only a brief hold at full
            // level. The cutoff keeps rising during the fade.
            ToneLayer air = Note(Waveform::Noise, 0.0f, 0.0f, 0.45f, 0.9f, {0.18f, 0.0f, 1.0f, 0.25f});
            air.lowPassHz = 250.0f;
            air.lowPassEndHz = 3200.0f;
            r.layers = {air};
            break;
        }
        case SoundPreset::Fanfare: {
            // C5 E5 G5 C6, then the C major chord held under the top note.
            const Envelope brass{0.01f, 0.08f, 0.7f, 0.05f};
            const Envelope held{0.02f, 0.3f, 0.6f, 0.35f};
            const float notes[] = {523.25f, 659.25f, 783.99f};
            for (int i = 0; i < 3; ++i) {
                // Notes start 0.13 s apart but last 0.14 s, so each overlaps the next by 0.01 s.
                // The third ends at 0.40 s, just after the chord enters at 0.39 s.
                ToneLayer n = Note(Waveform::Saw, notes[i], 0.13f * static_cast<float>(i), 0.14f, 0.3f, brass);
                n.lowPassHz = 3000.0f;
                r.layers.push_back(n);
            }
            for (float hz : {523.25f, 659.25f, 783.99f, 1046.5f}) {
                // The threshold singles out the 1046.5 Hz top note, which gets nearly twice the
                // gain of the other three.
                ToneLayer n = Note(Waveform::Saw, hz, 0.39f, 0.75f, hz > 1000.0f ? 0.3f : 0.16f, held);
                n.lowPassHz = 3500.0f;
                n.lowPassEndHz = 1500.0f;
                n.vibratoHz = 5.5f;
                n.vibratoSemitones = 0.08f;
                r.layers.push_back(n);
            }
            break;
        }
        case SoundPreset::Fail: {
            const Envelope step{0.01f, 0.05f, 0.8f, 0.06f};
            ToneLayer a = Sweep(Waveform::Triangle, 392.0f, 380.0f, 0.0f, 0.28f, 0.8f, step);
            ToneLayer b = Sweep(Waveform::Triangle, 349.23f, 338.0f, 0.3f, 0.28f, 0.8f, step);
            // The last note slides down by five semitones, from 311.13 to 233.08 Hz, and has a
            // longer release than the first two.
            ToneLayer c = Sweep(Waveform::Triangle, 311.13f, 233.08f, 0.6f, 0.7f, 0.8f, {0.01f, 0.1f, 0.8f, 0.3f});
            c.vibratoHz = 6.0f;
            c.vibratoSemitones = 0.35f;
            r.layers = {a, b, c};
            break;
        }
        case SoundPreset::Click: {
            ToneLayer tick = Note(Waveform::Noise, 0.0f, 0.0f, 0.006f, 0.5f, kStrike);
            tick.lowPassHz = 5000.0f;
            r.layers = {Note(Waveform::Square, 1800.0f, 0.0f, 0.018f, 0.5f, {0.0005f, 0.017f, 0.0f, 0.0f}), tick};
            break;
        }
        case SoundPreset::Alarm: {
            // A5 / E5 three times, square through a soft filter: urgent but not harsh.
            const Envelope beep{0.004f, 0.02f, 0.85f, 0.02f};
            for (int i = 0; i < 3; ++i) {
                // Each pair takes 0.24 s, two beeps of 0.12 s back to back. The short release
                // brings every beep to silence before the next begins.
                const float at = 0.24f * static_cast<float>(i);
                ToneLayer hi = Note(Waveform::Square, 880.0f, at, 0.12f, 0.4f, beep);
                ToneLayer lo = Note(Waveform::Square, 659.25f, at + 0.12f, 0.12f, 0.4f, beep);
                hi.lowPassHz = lo.lowPassHz = 3500.0f;
                r.layers.push_back(hi);
                r.layers.push_back(lo);
            }
            break;
        }
        case SoundPreset::Sparkle: {
            // E6 G#6 B6 E7 struck in quick succession, each ringing on, over a rising breath of air.
            const float notes[] = {1318.51f, 1661.22f, 1975.53f, 2637.02f};
            for (int i = 0; i < 4; ++i)
                r.layers.push_back(Note(Waveform::Sine, notes[i], 0.05f * static_cast<float>(i), 0.4f, 0.35f, kStrike));
            ToneLayer air = Note(Waveform::Noise, 0.0f, 0.0f, 0.3f, 0.12f, {0.08f, 0.0f, 1.0f, 0.2f});
            air.lowPassHz = 2000.0f;
            air.lowPassEndHz = 9000.0f;
            r.layers.push_back(air);
            break;
        }
    }
    return r;
}

// Works on its own copy, so the caller's recipe is untouched. Scaling keeps zeros at zero, which
// preserves their special meanings: white noise, no filter, and an end cutoff equal to the start.
// Twelve semitones give a factor of 2. The name is kept, so clips of different pitch share it.
SoundRecipe Transposed(SoundRecipe recipe, float semitones) {
    const float k = std::pow(2.0f, semitones / 12.0f);
    for (ToneLayer& l : recipe.layers) {
        l.startHz *= k;
        l.endHz *= k;
        l.lowPassHz *= k;
        l.lowPassEndHz *= k;
    }
    return recipe;
}

AudioClipPtr MakePresetClip(SoundPreset preset) { return Synthesize(PresetRecipe(preset)); }

}  // namespace eng
