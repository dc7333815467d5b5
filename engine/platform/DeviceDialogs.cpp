/*
 * Supplies the default alert button, keeps alerts and their callbacks for scripted answers, and
 * reports fatal startup errors.
 */
#include "engine/platform/DeviceDialogs.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace eng {

AlertRequest DeviceDialogs::WithButtons(AlertRequest request) {
    if (request.positive.empty() && request.negative.empty() && request.neutral.empty()) request.positive = "OK";
    return request;
}

void RecordingDeviceDialogs::ShowAlert(const AlertRequest& request, AlertCallback onChoice) {
    alerts_.push_back(WithButtons(request));
    pending_.push_back(std::move(onChoice));
}

bool RecordingDeviceDialogs::Answer(AlertChoice choice) {
    if (pending_.empty()) return false;
    // Taken off the queue before it runs, so a callback that calls ShowAlert or Answer again works
    // on a queue that no longer holds it.
    AlertCallback cb = std::move(pending_.front());
    pending_.pop_front();
    if (cb) cb(choice);
    return true;
}

bool ShowFatalStartupError(const std::string& title, const std::string& message) {
    spdlog::error("{}: {}", title, message);
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

}  // namespace eng
