#pragma once
// The debug level field's text as a level number, apart from the field itself so it can be tested
// and fuzzed on its own: a decimal 32-bit integer with an optional sign, white space allowed around
// it. Text that is not one whole such number (empty, letters, "3x", "1 2", "--3", out of 32-bit
// range) reads 0, which the field treats as "change nothing", as it does any number below 1.
#include <string_view>

namespace game {

int ParseLevelField(std::string_view text);

}  // namespace game
