#include "app/Options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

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
    const auto bare = Parse({"--headless", "--bot", "--levels", "3", "--events", "-"});
    ASSERT_TRUE(bare.options);
    ASSERT_TRUE(bare.options->bot);
    EXPECT_FLOAT_EQ(*bare.options->bot, 1.0f);  // --bot alone plays at full skill
    EXPECT_EQ(*bare.options->levels, 3);
    EXPECT_EQ(*bare.options->events, "-");
    const auto skilled = Parse({"--bot", "0.25"});
    ASSERT_TRUE(skilled.options);
    EXPECT_FLOAT_EQ(*skilled.options->bot, 0.25f);
    EXPECT_FALSE(Parse({}).options->bot);
}

TEST(Options, BadInputExitsWithCodeTwo) {
    for (const auto& args : std::vector<std::vector<const char*>>{
             {"--no-such-option"}, {"--seconds", "-3"}, {"--seconds", "abc"}, {"--seed", "x"}, {"stray"},
             {"--bot", "1.5"}, {"--levels", "0"}, {"--script", "/no/such/script"}}) {
        const auto r = Parse(args);
        EXPECT_FALSE(r.options) << args[0];
        EXPECT_EQ(r.exitCode, 2) << args[0];
    }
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
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(app::DefaultDataDir(), "/home/someone/.local/share/plinkora");
}

}  // namespace
