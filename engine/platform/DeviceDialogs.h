#pragma once
// DeviceDialogs: the dialogs a phone's system offers an app: an alert with a title, a message and up
// to three buttons, and the busy indicator (a spinner over the interface).
//
// Contract:
// - Nothing here blocks the frame loop. ShowAlert returns at once; the callback runs later, on the
//   main thread, once the player has pressed a button (and the dialog is already gone by then, so
//   the callback may show another alert). While one alert is up, further alerts wait their turn and
//   show in the order asked.
// - A button exists only when its label is not empty. An alert with no label at all gets one "OK"
//   (positive) button, so it can always be closed.
// - The busy indicator is either shown or not: Start twice and Stop once hides it. It does not take
//   touches.
// - The game draws these in its own interface (UiDeviceDialogs, engine/ui): SDL's message box blocks
//   the game loop and fails without a desktop, so it serves only ShowFatalStartupError.
// - RecordingDeviceDialogs shows nothing and keeps what was asked, for headless runs and tests; it
//   answers an alert only when told to (Answer).
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace eng {

struct AlertRequest {
    std::string title;
    std::string message;
    std::string positive;  // e.g. "Rate"; empty: no such button
    std::string negative;  // e.g. "Close"
    std::string neutral;
};

enum class AlertChoice { Positive, Negative, Neutral };
using AlertCallback = std::function<void(AlertChoice)>;

enum class BusyIndicatorStyle { Small, Large };

class DeviceDialogs {
public:
    virtual ~DeviceDialogs() = default;

    virtual void ShowAlert(const AlertRequest& request, AlertCallback onChoice) = 0;
    virtual void StartBusyIndicator(BusyIndicatorStyle style) = 0;
    virtual void StopBusyIndicator() = 0;
    virtual bool busyIndicatorShown() const = 0;

    // The request as it will be shown: an alert with no button gets "OK" (see the top of this file).
    static AlertRequest WithButtons(AlertRequest request);
};

class RecordingDeviceDialogs final : public DeviceDialogs {
public:
    void ShowAlert(const AlertRequest& request, AlertCallback onChoice) override;
    void StartBusyIndicator(BusyIndicatorStyle style) override {
        busy_ = true;
        style_ = style;
    }
    void StopBusyIndicator() override { busy_ = false; }
    bool busyIndicatorShown() const override { return busy_; }
    BusyIndicatorStyle busyIndicatorStyle() const { return style_; }

    // Every alert asked for, in order (with its buttons as shown).
    const std::vector<AlertRequest>& alerts() const { return alerts_; }
    // Alerts asked for and not answered yet.
    std::size_t pendingCount() const { return pending_.size(); }
    // Answers the oldest pending alert as if the player pressed `choice`; false when none waits.
    bool Answer(AlertChoice choice);

private:
    std::vector<AlertRequest> alerts_;
    std::deque<AlertCallback> pending_;
    bool busy_ = false;
    BusyIndicatorStyle style_ = BusyIndicatorStyle::Large;
};

// A fatal error before the game could start (no window, no GL): logged, then shown in SDL's message
// box when the system can show one (this blocks until it is closed, which is acceptable only because
// the game is about to exit). Returns whether a box was shown.
bool ShowFatalStartupError(const std::string& title, const std::string& message);

}  // namespace eng
