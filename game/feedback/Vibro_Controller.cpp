/*
 * Passes vibration requests to the device while the player's setting allows them. The setting is
 * read from the store once, in Awake; after that the vibrate field decides, so Vibrate_ON and
 * Vibrate_OFF change both together.
 */
#include "game/feedback/Vibro_Controller.h"

#include "game/save/SavedState.h"

namespace game {

void Vibro_Controller::Awake() {
    instance = this;
    eng::PreferenceStore& store = SavedState::Store();
    if (!store.HasKey(SavedState::kSettingsVibro)) store.SetInt(SavedState::kSettingsVibro, 1);
    // Any stored value other than 1 counts as off.
    vibrate = store.GetInt(SavedState::kSettingsVibro) == 1;
}

void Vibro_Controller::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Vibro_Controller::Vibrate_Medium() {
    if (vibrate && device) device->Vibrate(kMediumStrength, kMediumSeconds);
}

void Vibro_Controller::Vibrate_High() {
    if (vibrate && device) device->Vibrate();
}

void Vibro_Controller::Vibrate_ON() {
    vibrate = true;
    SavedState::Store().SetInt(SavedState::kSettingsVibro, 1);
}

void Vibro_Controller::Vibrate_OFF() {
    vibrate = false;
    SavedState::Store().SetInt(SavedState::kSettingsVibro, 0);
}

}  // namespace game
