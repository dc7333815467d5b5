/*
 * Starts, stops and mutes sounds on one list of channels, with the stored sound setting as the
 * gate. Play, PlayUI and PlayMultiple return early unless the setting reads 1, and sounds chosen
 * by index are fetched through ClipAt. Awake publishes the controller through instance and makes
 * sure the setting exists.
 */
#include "game/feedback/Audio_Manager.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "game/save/SavedState.h"

namespace game {

void Audio_Manager::Awake() {
    instance = this;
    eng::PreferenceStore& store = SavedState::Store();
    if (!store.HasKey(SavedState::kSettingsAudio)) store.SetInt(SavedState::kSettingsAudio, 1);
}

void Audio_Manager::OnDestroy() {
    // A newer controller may already have taken instance, so only the current holder clears it.
    if (instance == this) instance = nullptr;
}

void Audio_Manager::Mute(bool b) {
    for (eng::AudioChannel* c : a_sources)
        if (c) c->SetMute(b);
    // Raised before the setting is stored: a listener that calls Is_Muted here still reads the old
    // value and must go by its argument.
    OnAudioMute.Raise(b);
    SavedState::Store().SetInt(SavedState::kSettingsAudio, b ? 0 : 1);
}

bool Audio_Manager::Is_Muted() const { return SavedState::Store().GetInt(SavedState::kSettingsAudio) != 1; }

eng::AudioClipPtr Audio_Manager::ClipAt(int i) const {
    if (i >= 0 && static_cast<std::size_t>(i) < clips.size()) return clips[static_cast<std::size_t>(i)];
    // Shared by every controller and index, so only the first bad index of the program is logged.
    static bool warned = false;
    if (!warned) {
        warned = true;
        spdlog::warn("Audio_Manager: no clip {} (the table has {}); the sound is not played", i, clips.size());
    }
    return nullptr;
}

void Audio_Manager::Play(int i, float volume) {
    if (Is_Muted()) return;
    eng::PlayOnFirstFree(a_sources, ClipAt(i), volume);
}

void Audio_Manager::PlayUI(float volume) {
    if (Is_Muted()) return;
    eng::PlayOnFirstFree(a_sources, clip_ui, volume);
}

bool Audio_Manager::IsPlaying(int _index) const {
    const eng::AudioClipPtr clip = ClipAt(_index);
    if (!clip) return false;
    return std::any_of(a_sources.begin(), a_sources.end(),
                       [&](const eng::AudioChannel* c) { return c && c->clip() == clip && c->isPlaying(); });
}

void Audio_Manager::Stop_All() {
    for (eng::AudioChannel* c : a_sources)
        if (c) c->Stop();
}

void Audio_Manager::SetGlobalPause(bool paused) {
    if (auto* audio = scene().FindSystem<eng::AudioSystem>()) audio->SetPaused(paused);
}

void Audio_Manager::Mute_GlobalAudio() { SetGlobalPause(true); }
void Audio_Manager::Resume_GlobalAudio() { SetGlobalPause(false); }

void Audio_Manager::PlayMultiple(int clipIndex, int count, float delayMin, float delayMax, float volMin, float volMax) {
    if (Is_Muted()) return;
    const eng::AudioClipPtr clip = ClipAt(clipIndex);
    if (!clip) return;
    eng::Random& rnd = eng::Random::Global();
    const int n = std::min(count, static_cast<int>(a_sources.size()));
    for (int k = 0; k < n; ++k) {
        eng::AudioChannel* c = a_sources[static_cast<std::size_t>(k)];
        const float volume = rnd.Range(volMin, volMax);
        // One draw times k, so channel 0 starts at once; with delays of 0.1 to 0.2, channel 3
        // starts after 0.3 to 0.6 s. Both draws come before the null check, so a null channel does
        // not shift the random sequence.
        const float delay = rnd.Range(delayMin, delayMax) * static_cast<float>(k);
        if (!c) continue;
        c->SetVolume(volume);
        c->SetClip(clip);
        c->PlayDelayed(delay);
    }
}

}  // namespace game
