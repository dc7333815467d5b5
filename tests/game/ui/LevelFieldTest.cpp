// The debug level field's parser: what a tester types and what it means.
#include "game/ui/LevelField.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Runs a table of typed texts through ParseLevelField, where 0 stands both for a typed zero and
// for text that is not one whole int.
TEST(LevelField, ReadsOneWholeDecimalNumberOrNothing) {
    // The lowest int is written as a subtraction because 2147483648 does not fit an int literal.
    // The last text is built with its length, 2, to keep the zero character that a plain literal
    // would end at.
    const std::vector<std::pair<std::string, int>> cases = {
        {"3", 3},           {"  12 ", 12},       {"\t+7\n", 7},       {"-5", -5},         {"0", 0},
        {"007", 7},         {"2147483647", 2147483647},               {"-2147483648", -2147483647 - 1},
        {"2147483648", 0},  {"99999999999999999999999", 0},           {"", 0},            {"   ", 0},
        {"abc", 0},         {"3x", 0},           {"1 2", 0},          {"--3", 0},         {"+-3", 0},
        {"+", 0},           {"0x10", 0},         {"1e3", 0},          {"3.0", 0},         {std::string("4\0", 2), 0}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(game::ParseLevelField(text), expected) << "'" << text << "'";
}

}  // namespace
