// libFuzzer target: the debug level field's parser. Whatever is typed, the result is a 32-bit level
// number or 0, and a number it accepts reads back the same once written out plainly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/ui/LevelField.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int n = game::ParseLevelField(text);
    if (n != 0 && game::ParseLevelField(std::to_string(n)) != n) std::abort();
    if (n != 0 && game::ParseLevelField(" " + std::to_string(n) + "\t") != n) std::abort();
    return 0;
}
