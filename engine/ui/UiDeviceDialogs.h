#pragma once
// UiDeviceDialogs: the device's alert dialog and busy indicator, drawn in the game's own interface.
//
// A component on an object of its own (the app makes one per scene); it puts a Canvas on that
// object with sort order kSortOrder, above every canvas of the game, and builds its panels there:
//   - the alert: a dimmed backdrop over the whole screen, which takes every touch (the alert is
//     modal: nothing under it can be pressed, by finger or key), and a white rounded card with the
//     title, the wrapped message and a row of buttons (neutral, negative, positive from left to
//     right; positive filled). Enter or Space presses the positive button (the only one, when
//     there is one); Escape the negative one, else the neutral, else the positive: an alert can
//     always be closed from the keyboard. It fades in over 0.15 s and takes presses from the start.
//   - the busy indicator: twelve bars around a centre on a dark rounded square, the bright bar
//     going round once a second (in game time); it takes no touches.
// See engine/platform/DeviceDialogs.h for the contract (queueing, callbacks, an alert without
// buttons getting "OK").
#include <cstddef>
#include <deque>
#include <vector>

#include "engine/platform/DeviceDialogs.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace eng {

class GameObject;
class Image;
class PanelGroup;

class UiDeviceDialogs final : public Component, public DeviceDialogs {
public:
    static constexpr int kSortOrder = 32000;

    void ShowAlert(const AlertRequest& request, AlertCallback onChoice) override;
    void StartBusyIndicator(BusyIndicatorStyle style) override;
    void StopBusyIndicator() override;
    bool busyIndicatorShown() const override { return busy_; }

    // The alert on screen, or nullptr. Its buttons are descendants named "positive", "negative" and
    // "neutral", its texts "title" and "message".
    GameObject* alertObject() const;
    // Alerts waiting behind the one on screen.
    std::size_t waitingAlerts() const { return queue_.empty() ? 0 : queue_.size() - 1; }
    // The busy indicator's bars (for tests: their opacity shows the turning).
    std::vector<Image*> busyBars() const;

    void Awake() override;
    void Update() override;

private:
    struct Pending {
        AlertRequest request;
        AlertCallback callback;
    };
    void EnsureCanvas();
    void OpenFront();
    void Choose(AlertChoice choice);
    void BuildSpinner();
    void ShowSpinnerFrame();

    std::deque<Pending> queue_;  // the front one is on screen while alert_ lives
    Handle<GameObject> alert_;
    Handle<PanelGroup> alertGroup_;
    Handle<GameObject> spinner_;
    std::vector<Handle<Image>> bars_;
    bool busy_ = false;
    BusyIndicatorStyle style_ = BusyIndicatorStyle::Large;
    long long busyFrames_ = 0;
};

}  // namespace eng
