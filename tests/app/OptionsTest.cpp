/*
 * Feeds argument lists to the command-line parser and checks the two shapes its result can take: a
 * set of options, or no options and an exit code to leave with. The code is 2 for input that is
 * refused and 0 for --help and --version, so missing options alone do not mean an error. Options
 * that were not given stay unset, apart from a given zero. The last test leaves the parser aside
 * and checks how the default data folder follows from the environment.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Takes the list by value so that the program name can go in at index 0, where main's argv has it.
// Unlike that argv, the array has no null pointer after its last entry, so the parser has to stop
// by the count.
app::ParseResult Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "plinkora");
    return app::ParseOptions(static_cast<int>(args.size()), args.data());
}

TEST(Options, ReadsEveryOption) {
    const auto r = Parse({"--headless", "--seconds", "12.5", "--data-dir", "/tmp/x", "--seed", "42"});
    ASSERT_TRUE(r.options);
    EXPECT_TRUE(r.options->headless);
    EXPECT_DOUBLE_EQ(*r.options->seconds, 12.5);
    EXPECT_EQ(r.options->dataDir, "/tmp/x");
    EXPECT_EQ(*r.options->seed, 42u);
}

TEST(Options, PlayOptions) {
    // The word after --bot starts another option, so --bot counts as given without a value. The
    // lone dash after --events is still read as a value, although it starts like an option.
    const auto bare = Parse({"--headless", "--bot", "--levels", "3", "--events", "-"});
    ASSERT_TRUE(bare.options);
    ASSERT_TRUE(bare.options->bot);
    EXPECT_FLOAT_EQ(*bare.options->bot, 1.0f);  // --bot alone plays at full skill
    EXPECT_EQ(*bare.options->levels, 3);
    EXPECT_EQ(*bare.options->events, "-");
    const auto skilled = Parse({"--bot", "0.25"});
    ASSERT_TRUE(skilled.options);
    EXPECT_FLOAT_EQ(*skilled.options->bot, 0.25f);
    // An empty command line is valid: the options exist and only bot is unset, which differs from
    // a skill of 0.
    EXPECT_FALSE(Parse({}).options->bot);
    const auto sized = Parse({"--size", "720x1280", "--frame-stats", "f.json", "--frame-trace", "t.jsonl"});
    ASSERT_TRUE(sized.options);
    EXPECT_EQ(sized.options->windowWidth, 720);
    EXPECT_EQ(sized.options->windowHeight, 1280);
    EXPECT_EQ(*sized.options->frameStats, "f.json");
    EXPECT_EQ(*sized.options->frameTrace, "t.jsonl");
    EXPECT_FALSE(sized.options->renderScale);  // adapts unless fixed
    EXPECT_FLOAT_EQ(*Parse({"--render-scale", "0.75"}).options->renderScale, 0.75f);
}

TEST(Options, BadInputExitsWithCodeTwo) {
    // The script and content rows rely on those paths not existing. 720x lacks its height, while
    // 10x10 is well formed and still refused.
    for (const auto& args : std::vector<std::vector<const char*>>{
             {"--no-such-option"}, {"--seconds", "-3"}, {"--seconds", "abc"}, {"--seed", "x"}, {"stray"},
             {"--bot", "1.5"}, {"--levels", "0"}, {"--script", "/no/such/script"}, {"--content", "/no/such/folder"},
             {"--size", "720"}, {"--size", "720x"}, {"--size", "10x10"}, {"--window", "720x1280x3"},
             {"--render-scale", "0.1"}, {"--render-scale", "2"}, {"--render-scale", "fast"}}) {
        const auto r = Parse(args);
        EXPECT_FALSE(r.options) << args[0];
        EXPECT_EQ(r.exitCode, 2) << args[0];
    }
}

// Values that once slipped through: a seed that wrapped round to 2^64 - 1, an empty seed taken for
// "random", NaN passing the range checks, and a message printing a 309-digit bound.
TEST(Options, NumbersAreReadWholeAndInRange) {
    // 18446744073709551616 is 2^64, one more than 64 bits hold. The blank in " 5" matters because
    // the standard library's number readers skip leading space.
    for (const auto& args : std::vector<std::vector<const char*>>{{"--seed", "-1"},
                                                                  {"--seed", ""},
                                                                  {"--seed", "18446744073709551616"},
                                                                  {"--seed", " 5"},
                                                                  {"--bot", "nan"},
                                                                  {"--bot", "-0.5"},
                                                                  {"--at", "nan"},
                                                                  {"--at", "inf"},
                                                                  {"--at", "-1"},
                                                                  {"--seconds", "nan"}}) {
        ::testing::internal::CaptureStderr();
        const auto r = Parse(args);
        // Fetching the text also ends the capture, so it comes before the checks, whose own output
        // must not be swallowed.
        const std::string message = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(r.options) << args[0] << " '" << args[1] << "'";
        EXPECT_EQ(r.exitCode, 2);
        // The message has to quote the refused value; for the empty seed that means a bare pair of
        // quotes.
        EXPECT_NE(message.find(std::string("'") + args[1] + "'"), std::string::npos) << message;
        EXPECT_LT(message.size(), 200u) << message;
    }
    // The accepted edges: 2^64 - 1 is the largest seed, and 0 is valid for both --at and --bot.
    const auto biggest = Parse({"--seed", "18446744073709551615", "--at", "0", "--bot", "0"});
    ASSERT_TRUE(biggest.options);
    EXPECT_EQ(*biggest.options->seed, 18446744073709551615u);
    EXPECT_FLOAT_EQ(*biggest.options->bot, 0.0f);
}

TEST(Options, HelpAndVersionExitCleanly) {
    for (const char* flag : {"--help", "--version"}) {
        const auto r = Parse({flag});
        EXPECT_FALSE(r.options);
        EXPECT_EQ(r.exitCode, 0);
    }
}

TEST(Options, DataDirDefaultsUnderXdgDataHome) {
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(app::DefaultDataDir(), "/tmp/xdg-test/plinkora");
    // With the variable still set the first form would come back, so it has to go before the
    // fallback under HOME can be seen.
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(app::DefaultDataDir(), "/home/someone/.local/share/plinkora");
}

}  // namespace
