#pragma once
// The game's sound set, generated in code (no sound files), and its authored bindings: which run
// moment, trigger volume and button plays which sound, through Audio_Manager so that the sound
// setting governs every one.
//
// The clips, by index of Audio_Manager::clips:
//   knock 0..4     an item knocked off; each quick follow-up (within kComboWindow) steps one note
//                  up a pentatonic run, which starts again at the bottom after its fifth note (a
//                  shelf swept clean plays runs of a xylophone); a pause starts again from the first
//   land 0..4      a knocked-off item's price counts; the pitch rises with the price band
//   hit            an obstacle touched
//   alarm          a watching camera saw the hand
//   perfect        the hand pulled a perfect stand's lever
//   finish         the finish tape crossed
//   fail           the fail or second-chance screen comes up
// and clip_ui, the click of every button.
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng {
class AudioDevice;
class GameObject;
class Scene;
}  // namespace eng

namespace game {
class Audio_Manager;
}

namespace content {

enum class GameSound : int {
    Knock = 0,  // .. Knock + kSteps - 1
    Land = 5,   // .. Land + kSteps - 1
    Hit = 10,
    Alarm,
    Perfect,
    Finish,
    Fail,
    Count
};

struct SoundSetInfo {
    static constexpr int kSteps = 5;
    static constexpr float kComboWindow = 0.4f;  // seconds between knocks that still step up
};

constexpr int SoundIndex(GameSound s, int step = 0) { return static_cast<int>(s) + step; }

struct SoundSet {
    std::vector<eng::AudioClipPtr> clips;  // by SoundIndex
    eng::AudioClipPtr ui;
};

// Generated once per process (a few milliseconds per clip) and shared.
const SoundSet& GameSoundSet();

// The clips and, with a device, its channels. Call before the controller wakes.
void AuthorAudio(game::Audio_Manager& audio, eng::AudioDevice* device);

// The perfect stand's lever volume sounds once when the hand pulls it.
void AddPerfectSound(eng::GameObject& volume);

// Once the run controller, the hand and the sound controller exist: the run's moments play their
// sounds. The bindings live as long as the sound controller.
void BindRunSounds();
// Once the screen controller and its screens exist: every button of the scene clicks, and the fail
// and second-chance screens play the fail tune.
void BindScreenSounds(eng::Scene& scene);

}  // namespace content
