/*
 * Builds clips from raw samples or a WAV file, measures them and writes them out as 16-bit WAV.
 * LoadWav decodes through SDL and ends in the constructor, which checks the format and gives the
 * clip its id, so both ways of making a clip obey the same rules. The measuring methods scan the
 * samples anew on each call.
 */
#include "engine/audio/AudioClip.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/core/Log.h"

namespace eng {

namespace {

// Counts up before returning, so the first id is 1 and 0 stays free; the SDL backend uses 0 for a
// channel that plays nothing. The counter is atomic, so clips made on several threads still get
// different ids.
std::uint64_t NextClipId() {
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)), id_(NextClipId()) {
    // The channel count is tested before the modulo, which would divide by zero for 0 channels.
    // Three samples in two channels fail here, since the second frame is incomplete.
    if (sampleRate < 1 || (channels != 1 && channels != 2) ||
        samples.size() % static_cast<std::size_t>(channels) != 0) {
        spdlog::error("Audio clip '{}': bad format ({} Hz, {} channels, {} samples); the clip is empty", name_,
                      sampleRate, channels, samples.size());
        // A valid rate and channel count keep later divisions by them defined for the empty clip.
        sampleRate_ = 44100;
        channels_ = 1;
        return;
    }
    sampleRate_ = sampleRate;
    channels_ = channels;
    samples_ = std::move(samples);
}

float AudioClip::length() const {
    if (sampleRate_ <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(frameCount()) / static_cast<double>(sampleRate_));
}

float AudioClip::Peak() const {
    float peak = 0.0f;
    for (float s : samples_) peak = std::max(peak, std::fabs(s));
    return peak;
}

float AudioClip::Rms() const {
    if (samples_.empty()) return 0.0f;
    double sum = 0.0;
    // For samples 0.6 and -0.8 the squares add up to 1.0, their mean is 0.5 and the result is
    // about 0.707.
    for (float s : samples_) sum += static_cast<double>(s) * static_cast<double>(s);
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples_.size())));
}

float AudioClip::Mean() const {
    if (samples_.empty()) return 0.0f;
    double sum = 0.0;
    for (float s : samples_) sum += static_cast<double>(s);
    return static_cast<float>(sum / static_cast<double>(samples_.size()));
}

std::size_t AudioClip::ClippedCount() const {
    return static_cast<std::size_t>(std::count_if(samples_.begin(), samples_.end(), [](float s) { return std::fabs(s) >= 1.0f; }));
}

bool AudioClip::SaveWav(const std::string& path, std::string* error) const {
    // RIFF/WAVE with one "fmt " chunk (PCM, 16 bits) and one "data" chunk, little-endian.
    std::vector<unsigned char> bytes;
    const auto put = [&bytes](std::uint32_t v, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFFu));
    };
    const auto tag = [&bytes](const char* t) { bytes.insert(bytes.end(), t, t + 4); };
    const auto dataBytes = static_cast<std::uint32_t>(samples_.size() * 2);
    const auto blockAlign = static_cast<std::uint32_t>(channels_ * 2);
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the fmt chunk and 8
    // for the data header make 36. A clip of 100 mono samples gives 236 here and a file of 244
    // bytes.
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(static_cast<std::uint32_t>(channels_), 2);
    put(static_cast<std::uint32_t>(sampleRate_), 4);
    put(static_cast<std::uint32_t>(sampleRate_) * blockAlign, 4);
    put(blockAlign, 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    for (float s : samples_) {
        const float c = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
        // A sample of -0.5 scales to -16383.5, rounds away from zero to -16384 and is stored as
        // the bytes 00 C0.
        put(static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.0f)))), 2);
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    // The flush forces buffered bytes out, so a full disk is noticed here, while the result can
    // still be false.
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() || std::fflush(file.get()) != 0) {
        if (error) *error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

AudioClipPtr AudioClip::LoadWav(const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) {
        spdlog::warn("Audio clip '{}' cannot be opened: {}", path, SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec wav{};
    Uint8* raw = nullptr;
    Uint32 rawBytes = 0;
    // The argument 1 makes SDL close the file, on failure too, so nothing below has to.
    if (SDL_LoadWAV_RW(file, 1, &wav, &raw, &rawBytes) == nullptr) {
        spdlog::warn("Audio clip '{}' is not a readable WAV file: {}", path, SDL_GetError());
        return nullptr;
    }

    // Convert to float at the file's own rate; more than two channels are folded to stereo.
    const int outChannels = wav.channels >= 2 ? 2 : 1;
    SDL_AudioStream* stream = SDL_NewAudioStream(wav.format, wav.channels, wav.freq, AUDIO_F32SYS,
                                                 static_cast<Uint8>(outChannels), wav.freq);
    std::vector<float> samples;
    bool ok = stream != nullptr && SDL_AudioStreamPut(stream, raw, static_cast<int>(rawBytes)) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        const int available = SDL_AudioStreamAvailable(stream);
        samples.resize(static_cast<std::size_t>(available) / sizeof(float));
        const int got = SDL_AudioStreamGet(stream, samples.data(), available);
        ok = got >= 0;
        if (ok) samples.resize(static_cast<std::size_t>(got) / sizeof(float));
    }
    // Read before the clean-up calls, which could replace SDL's error text.
    const std::string error = ok ? std::string() : SDL_GetError();
    if (stream != nullptr) SDL_FreeAudioStream(stream);
    SDL_FreeWAV(raw);
    if (!ok) {
        spdlog::warn("Audio clip '{}' cannot be converted: {}", path, error);
        return nullptr;
    }
    // A stream may hand back a partial last frame on odd input; keep whole frames only.
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(outChannels));

    std::string name = path;
    if (const auto slash = name.find_last_of('/'); slash != std::string::npos) name.erase(0, slash + 1);
    // The test dot > 0 keeps a name such as ".wav" whole; "sounds/step.left.wav" becomes
    // "step.left".
    if (const auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.erase(dot);
    return std::make_shared<const AudioClip>(std::move(name), wav.freq, outChannels, std::move(samples));
}

}  // namespace eng
