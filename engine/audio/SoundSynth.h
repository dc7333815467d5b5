#pragma once
// Sounds made in code: layered tones and noise with pitch glides, filters and envelopes, rendered
// once into an AudioClip. The game's everyday effects (item landing, obstacle hit, button click,
// finish fanfare...) come from the named presets, so a build with no sound files still sounds right.
//
// Contract:
// - Rendering is deterministic: the same recipe gives the same samples on every run and machine
//   (noise comes from the recipe's own seed, never from the game's random source, so making sounds
//   does not change a run).
// - The clip lasts exactly `RecipeLength(recipe)` seconds, rounded to a whole sample frame; a layer
//   sounds from `offset` to `offset + duration` and is silent elsewhere.
// - The mix is scaled down when needed so that no sample exceeds 0.95 in magnitude: layering never
//   clips, whatever the gains.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng {

enum class Waveform {
    Sine,
    Square,
    Triangle,
    Saw,
    // Random values held for one period of the layer's pitch (a pitched hiss); white noise when the
    // pitch is 0 or above half the sample rate.
    Noise,
};

// Level over a layer's duration: rises linearly from 0 to 1 over `attack`, falls linearly to
// `sustain` over `decay`, holds, and fades linearly to 0 over the last `release` seconds (from
// whatever level it has reached). When attack + decay + release exceed the duration, all three are
// shortened in proportion.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.05f;
};

struct ToneLayer {
    Waveform wave = Waveform::Sine;
    // Pitch at the layer's start and end; it glides exponentially between them (a musical sweep).
    float startHz = 440.0f;
    float endHz = 440.0f;
    // Seconds from the clip's start to the layer's start, and the layer's own length.
    float offset = 0.0f;
    float duration = 0.2f;
    float gain = 1.0f;
    Envelope envelope;
    // Two-pole low-pass filter, its cutoff gliding from lowPassHz to lowPassEndHz (0: equal to
    // lowPassHz). lowPassHz 0 leaves the layer unfiltered.
    float lowPassHz = 0.0f;
    float lowPassEndHz = 0.0f;
    // Pitch wobble: rate in Hz and depth in semitones; 0 depth for none.
    float vibratoHz = 0.0f;
    float vibratoSemitones = 0.0f;
};

struct SoundRecipe {
    std::string name;
    int sampleRate = 44100;
    float gain = 1.0f;
    std::uint64_t seed = 1;
    std::vector<ToneLayer> layers;
};

// The clip's length in seconds: the latest end of any layer (0 with no layers).
float RecipeLength(const SoundRecipe& recipe);

// Renders the recipe into a mono clip named after it.
AudioClipPtr Synthesize(const SoundRecipe& recipe);

// The ready-made sounds of the game.
enum class SoundPreset {
    Coin,     // bright two-note chime: an item lands and its price counts
    Pop,      // short rising blip: an item is knocked off
    Thud,     // low knock: a soft hit
    Crash,    // noise burst over a low knock: an obstacle hit
    Whoosh,   // rising and falling air noise: fast motion, panels sliding
    Fanfare,  // rising major arpeggio into a held chord: the finish
    Fail,     // three falling notes, the last one wobbling: a lost level
    Click,    // a few milliseconds of tick: buttons
    Alarm,    // two-tone siren, three times: a watching camera has seen you
    Sparkle,  // quick rising shimmer of bells: a perfect stand
};

inline constexpr SoundPreset kAllSoundPresets[] = {SoundPreset::Coin,  SoundPreset::Pop,     SoundPreset::Thud,
                                                   SoundPreset::Crash, SoundPreset::Whoosh,  SoundPreset::Fanfare,
                                                   SoundPreset::Fail,  SoundPreset::Click,   SoundPreset::Alarm,
                                                   SoundPreset::Sparkle};

// Lower-case name of a preset ("coin", "pop", "thud", "crash", "whoosh", "fanfare", "fail", "click",
// "alarm", "sparkle"), as authored content refers to it.
std::string_view SoundPresetName(SoundPreset preset);
std::optional<SoundPreset> SoundPresetFromName(std::string_view name);

SoundRecipe PresetRecipe(SoundPreset preset);
// The same sound `semitones` higher (negative: lower): every pitch and filter cutoff is scaled by
// 2^(semitones / 12); timing, gains and white noise are unchanged.
SoundRecipe Transposed(SoundRecipe recipe, float semitones);
AudioClipPtr MakePresetClip(SoundPreset preset);

}  // namespace eng
