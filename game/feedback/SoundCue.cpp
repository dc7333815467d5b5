/*
 * Plays one clip at the player's first touch, using up the cue even when the sound setting is off.
 */
#include "game/feedback/SoundCue.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/feedback/Audio_Manager.h"

namespace game {

void SoundCue::OnTriggerEnter(eng::Collider& other) {
    if (played || !other.gameObject().CompareTag("Player")) return;
    played = true;
    if (Audio_Manager* audio = Audio_Manager::instance) audio->Play(clip, volume);
}

}  // namespace game
