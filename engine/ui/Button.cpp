/*
 * Runs OnClick and reports true only while the button is pressable.
 */
#include "engine/ui/Button.h"

namespace eng {

bool Button::Press() {
    if (!IsPressable()) return false;
    OnClick();
    return true;
}

}  // namespace eng
