#pragma once
// SoundCue: an authored sound binding on a trigger volume: the first time a collider tagged
// "Player" enters, Audio_Manager plays clip `clip` at `volume` (the sound setting decides, as for
// every sound). Copies made by Instantiate each play once.
#include "engine/scene/Component.h"

namespace game {

class SoundCue : public eng::Component {
public:
    int clip = 0;
    float volume = 1.0f;
    bool played = false;

    void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace game
