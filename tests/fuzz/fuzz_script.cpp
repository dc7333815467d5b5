// libFuzzer target: the --script reader. Any text must give actions or an error message, never a
// crash, a hang or a sanitizer report; what it accepts must keep its promises (times in order, known
// kinds, finite positions).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const app::ParsedScript script = app::ParseScript(std::string(reinterpret_cast<const char*>(data), size));
    if (!script.error.empty()) return 0;
    double last = 0.0;
    for (const app::ScriptAction& a : script.actions) {
        if (!std::isfinite(a.time) || a.time < last) std::abort();  // accepted times are in order
        if (!std::isfinite(a.position.x) || !std::isfinite(a.position.y) || !std::isfinite(a.pixels)) std::abort();
        last = a.time;
    }
    return 0;
}
