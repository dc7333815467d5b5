#include "game/ui/LevelTest.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "game/progression/Color_Controller.h"
#include "game/save/SavedState.h"
#include "game/ui/UI_Controller.h"

namespace game {

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace

int ParseLevelField(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Digits only from here (from_chars would also take a second sign).
    if (text.empty() || text.front() < '0' || text.front() > '9') return 0;
    std::int64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) return 0;
    return static_cast<int>(value);
}

void LevelTest::Apply(std::string_view text) {
    const int n = ParseLevelField(text);
    if (n < 1) return;
    SavedState::Store().SetInt(SavedState::kLevel, n);
    if (Color_Controller* cc = Color_Controller::instance) {
        if (n <= 6)
            cc->Set_ActiveData(n - 1);
        else
            cc->Set_RandomIndex();
    }
    if (UI_Controller::instance) UI_Controller::instance->Replay();
}

void LevelTest::Start() {
    // The subscription ends with this component.
    if (eng::InputField* field = input.get())
        field->OnEndEdit.Subscribe(*this, [](const std::string& text) { Apply(text); });
}

}  // namespace game
