/*
 * Turns level numbers into named progression reports, passing each to the service when there is
 * one and recording it in `sent`.
 */
#include "game/services/Analytics.h"

namespace game {

void Analytics::Awake() {
    instance = this;
    if (service) service->Initialize();
}

void Analytics::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Analytics::Send(Status s, int _level) {
    std::string name = "Level " + std::to_string(_level);
    if (service) service->ProgressionEvent(s, name);
    // Comes last because the move gives up `name`, which the service call still needs.
    sent.push_back({s, std::move(name)});
}

}  // namespace game
