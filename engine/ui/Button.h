#pragma once
// Button: raises OnPress when tapped while pressable (see Selectable.h), or when its keyboard
// shortcut is used.
//
// Keyboard (desktop): a button can be given a shortcut role. Enter or Space presses the topmost
// Submit button, Escape the topmost Cancel button (closing a pop-up), among those that a finger on
// the button's centre would press right now (pressable, not covered by another touch target, every
// panel group above blocking input) and that can be seen (combined group opacity above 0). Topmost
// means drawn last (highest canvas, latest in the tree).
// While an input field is being edited the keys belong to it instead.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace eng {

// Submit: Enter or Space; Cancel: Escape; SubmitAndCancel: any of them (a lone "OK").
enum class ButtonShortcut { None = 0, Submit = 1, Cancel = 2, SubmitAndCancel = 3 };

inline bool HasShortcut(ButtonShortcut held, ButtonShortcut role) {
    return (static_cast<int>(held) & static_cast<int>(role)) != 0;
}

class Button final : public Selectable {
public:
    // Raised on the main thread, inside the UiSystem's step at the start of the frame (before any
    // Update). Listeners may change or destroy the interface, this button included.
    Event<> OnPress;

    ButtonShortcut shortcut() const { return shortcut_; }
    void SetShortcut(ButtonShortcut s) { shortcut_ = s; }

    // Presses the button as a tap would: raises OnPress when pressable; returns whether it did.
    bool Press();

    void OnClick() override { OnPress.Raise(); }

private:
    ButtonShortcut shortcut_ = ButtonShortcut::None;
};

}  // namespace eng
