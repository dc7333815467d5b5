#pragma once
// Audio_Manager: plays the game's sounds on a fixed set of audio channels and keeps the sound
// setting ("Settings.audio": 1 on, anything else muted; written as 1 at creation when missing).
//
// Every play operation reads the stored setting first: with sound off nothing starts, whatever the
// channels' own mute flags say (they follow Mute() only). The controller never takes a channel
// from a sound that is still playing except in PlayMultiple, which is told which channels to use.
// The game's code calls none of the sound operations: authored bindings of buttons, animations and
// run events do (content/SoundSet.h).
#include <vector>

#include "engine/audio/AudioChannel.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace game {

using AudioDel = eng::Event<bool>;

class Audio_Manager : public eng::Component {
public:
    static inline Audio_Manager* instance = nullptr;

    eng::AudioClipPtr clip_ui;                  // authored: the interface sound
    std::vector<eng::AudioClipPtr> clips;       // authored: the game's sounds, by index
    std::vector<eng::AudioChannel*> a_sources;  // authored: the channels (the program's sound device
                                                // owns them and outlives the scene)
    // Raised by Mute with its argument: true when sound was muted, false when unmuted.
    AudioDel OnAudioMute;

    void Awake() override;
    void OnDestroy() override;

    void Mute(bool b);
    bool Is_Muted() const;
    // Plays clips[i] (or clip_ui) at `volume` on the first free channel; dropped when all are busy.
    void Play(int i, float volume);
    void PlayUI(float volume);
    bool IsPlaying(int _index) const;
    void Stop_All();
    // The global audio pause: every sound of the program holds (these channels included).
    void Mute_GlobalAudio();
    void Resume_GlobalAudio();
    // clips[clipIndex] on channels 0 .. count - 1, busy or not: channel k after k random delays in
    // [delayMin, delayMax], each at a random volume in [volMin, volMax].
    void PlayMultiple(int clipIndex, int count, float delayMin, float delayMax, float volMin, float volMax);

private:
    // clips[i], or null (and one warning) for an index outside the authored table.
    eng::AudioClipPtr ClipAt(int i) const;
    void SetGlobalPause(bool paused);
};

}  // namespace game
