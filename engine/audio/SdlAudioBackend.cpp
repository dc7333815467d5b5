/*
 * Plays voices through SDL2_mixer, whose state is global, so g_open admits one backend at a time.
 * Start hands a clip to Issue, which gets converted samples from ChunkFor and plays them on the
 * mixer channel of the same number. During a pause Start only stores the clip in held, and
 * SetPaused(false) issues it. clipId tells what a channel plays, 0 for nothing, and Advance relies
 * on it to free conversions that are no longer needed.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace eng {

namespace {

constexpr int kFrequency = 44100;
constexpr Uint16 kFormat = AUDIO_S16SYS;
constexpr int kOutChannels = 2;
constexpr int kChunkSize = 1024;  // about 23 ms per mix at 44.1 kHz

bool g_open = false;

bool OpenMixer(std::string& error) {
    if (Mix_OpenAudioDevice(kFrequency, kFormat, kOutChannels, kChunkSize, nullptr, 0) != 0) {
        error = Mix_GetError();
        return false;
    }
    return true;
}

const char* CurrentDriver() {
    const char* d = SDL_GetCurrentAudioDriver();
    return d != nullptr ? d : "";
}

// NaN fails the first comparison and gives 0. So do negative values, which Mix_Volume would take
// as a query, leaving the level as it was. A volume of 0.25 becomes 32 of 128.
int MixVolume(float volume) {
    const float v = volume > 0.0f ? (volume < 1.0f ? volume : 1.0f) : 0.0f;
    return static_cast<int>(std::lround(v * static_cast<float>(MIX_MAX_VOLUME)));
}

}  // namespace

// SDL counts subsystem starts, so each successful SDL_InitSubSystem is matched by one
// SDL_QuitSubSystem on the failure paths; after a success the destructor gives back the one that
// remains.
std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(int channels, std::string& fallbackReason) {
    fallbackReason.clear();
    if (g_open) {
        fallbackReason = "the sound output is already open";
        return nullptr;
    }

    std::string firstError;
    bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!ok) {
        firstError = SDL_GetError();
    } else if (!OpenMixer(firstError)) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ok = false;
    }

    if (!ok) {
        // The override beats an SDL_AUDIODRIVER set in the environment; it is dropped again at once
        // so it cannot leak into anything else that reads the hint later.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        std::string dummyError;
        ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!ok) dummyError = SDL_GetError();
        // Someone else kept the audio subsystem initialised on the failing driver: switch it. Safe
        // because this backend is the only code of the game that opens audio devices.
        if (ok && std::strcmp(CurrentDriver(), "dummy") != 0 && SDL_AudioInit("dummy") != 0) {
            dummyError = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            ok = false;
        }
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (ok && !OpenMixer(dummyError)) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            ok = false;
        }
        if (!ok) {
            fallbackReason = firstError + "; dummy driver: " + dummyError;
            return nullptr;
        }
        fallbackReason = firstError;
    }

    int frequency = 0, outChannels = 0;
    Uint16 format = 0;
    // ChunkFor converts to what the mixer really opened, so the values are read back and not taken
    // from the constants.
    Mix_QuerySpec(&frequency, &format, &outChannels);
    const int allocated = Mix_AllocateChannels(channels > 0 ? channels : 0);
    g_open = true;
    return std::unique_ptr<SdlAudioBackend>(
        new SdlAudioBackend(allocated, CurrentDriver(), frequency, format, outChannels));
}

SdlAudioBackend::SdlAudioBackend(int channels, std::string driver, int frequency, Uint16 format, int outChannels)
    : channels_(static_cast<std::size_t>(channels)),
      driver_(std::move(driver)),
      frequency_(frequency),
      format_(format),
      outChannels_(outChannels) {}

SdlAudioBackend::~SdlAudioBackend() {
    // Voices are halted before their data goes. Chunks are freed while the mixer is still open and
    // before converted_ drops the bytes they point to. g_open is cleared last, so Open refuses
    // until everything is closed.
    Mix_HaltChannel(-1);
    for (auto& entry : converted_) Mix_FreeChunk(entry.second.chunk);
    converted_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
}

// Converts a clip whole on its first use and finds it by id after that. A failure is not stored,
// so the next sound from the same clip tries, and warns, again.
Mix_Chunk* SdlAudioBackend::ChunkFor(const AudioClipPtr& clip) {
    if (auto it = converted_.find(clip->id()); it != converted_.end()) return it->second.chunk;

    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(clip->channels()), clip->sampleRate(),
                                                 format_, static_cast<Uint8>(outChannels_), frequency_);
    Converted c;
    c.clip = clip;
    bool ok = stream != nullptr &&
              SDL_AudioStreamPut(stream, clip->samples().data(),
                                 static_cast<int>(clip->samples().size() * sizeof(float))) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        c.bytes.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
        const int got = SDL_AudioStreamGet(stream, c.bytes.data(), static_cast<int>(c.bytes.size()));
        ok = got >= 0;
        if (ok) {
            // A 16-bit stereo frame takes 2 * 2 = 4 bytes, so 4098 bytes would be cut to 4096.
            const std::size_t frame = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format_) / 8 * outChannels_);
            c.bytes.resize(static_cast<std::size_t>(got) - static_cast<std::size_t>(got) % frame);
        }
    }
    if (stream != nullptr) SDL_FreeAudioStream(stream);
    if (ok && !c.bytes.empty()) {
        // The chunk points into c.bytes without copying them, so c is moved into the map below;
        // with a copy the chunk would be left pointing at freed memory.
        c.chunk = Mix_QuickLoad_RAW(c.bytes.data(), static_cast<Uint32>(c.bytes.size()));
        ok = c.chunk != nullptr;
    }
    if (!ok || c.chunk == nullptr) {
        spdlog::warn("Audio clip '{}' cannot be converted for the sound output: {}", clip->name(), SDL_GetError());
        return nullptr;
    }
    Mix_Chunk* chunk = c.chunk;
    converted_.emplace(clip->id(), std::move(c));
    return chunk;
}

void SdlAudioBackend::Issue(int channel, const AudioClipPtr& clip, float volume) {
    Channel& ch = channels_.at(static_cast<std::size_t>(channel));
    // Cleared first, so that each early return below leaves the channel not sounding. The
    // AudioChannel still counts down the clip's full length and stays busy for it.
    ch.clipId = 0;
    Mix_HaltChannel(channel);
    if (!clip || clip->frameCount() == 0) return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr) return;
    // Set before playing, because the mixer's thread may pick up the voice at once and would begin
    // at the previous level.
    Mix_Volume(channel, MixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, 0) < 0) {
        if (!warnedPlayFailure_) spdlog::warn("Audio: a sound could not be played: {}", Mix_GetError());
        warnedPlayFailure_ = true;
        return;
    }
    ch.clipId = clip->id();
}

void SdlAudioBackend::Start(int channel, const AudioClipPtr& clip, float volume) {
    Channel& ch = channels_.at(static_cast<std::size_t>(channel));
    ch.volume = volume;
    if (paused_) {
        Mix_HaltChannel(channel);
        ch.clipId = 0;
        // The stored pointer keeps the clip alive through the pause. A SetVolume call in the
        // meantime updates ch.volume, which is the level used when the clip is issued.
        ch.held = clip;
        return;
    }
    ch.held.reset();
    Issue(channel, clip, volume);
}

void SdlAudioBackend::Halt(int channel) {
    Channel& ch = channels_.at(static_cast<std::size_t>(channel));
    ch.held.reset();
    ch.clipId = 0;
    Mix_HaltChannel(channel);
}

void SdlAudioBackend::SetVolume(int channel, float volume) {
    channels_.at(static_cast<std::size_t>(channel)).volume = volume;
    Mix_Volume(channel, MixVolume(volume));
}

bool SdlAudioBackend::IsSounding(int channel) const {
    const Channel& ch = channels_.at(static_cast<std::size_t>(channel));
    if (ch.held) return true;
    // A paused Mix channel still counts as playing, so the pause keeps voices busy as it should.
    return ch.clipId != 0 && Mix_Playing(channel) != 0;
}

void SdlAudioBackend::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
        Mix_Pause(-1);
        return;
    }
    Mix_Resume(-1);
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        Channel& ch = channels_[i];
        if (!ch.held) continue;
        const AudioClipPtr clip = std::move(ch.held);
        ch.held.reset();
        Issue(static_cast<int>(i), clip, ch.volume);
    }
}

void SdlAudioBackend::Advance(double /*seconds*/) {
    // Ended voices are cleared first, so that a conversion only they were using can be freed in
    // the same call.
    for (std::size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].clipId != 0 && Mix_Playing(static_cast<int>(i)) == 0) channels_[i].clipId = 0;
    for (auto it = converted_.begin(); it != converted_.end();) {
        // An entry goes only when its clip has no owner left and no channel plays it. If the last
        // owner drops a clip halfway through, its conversion stays until the first Advance after
        // the voice has ended.
        bool inUse = !it->second.clip.expired();
        for (const Channel& ch : channels_) inUse = inUse || ch.clipId == it->first;
        if (inUse) {
            ++it;
            continue;
        }
        Mix_FreeChunk(it->second.chunk);
        it = converted_.erase(it);
    }
}

}  // namespace eng
