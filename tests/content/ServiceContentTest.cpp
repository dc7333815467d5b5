// The services' settings load, and each value of the wrong form stops with the file, the entry
// and the rule.
#include <gtest/gtest.h>

#include <string>

#include "AuthoredText.h"
#include "content/ServiceContent.h"

namespace {

using content::ContentError;

// Swaps the first occurrence only. If the authored text no longer holds the piece, the expectation
// fails and names it, so a case that has gone stale is not taken for a pass.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    const std::size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

TEST(ServiceContentTest, AuthoredSettingsLoadInTheirForms) {
    const game::ServiceSettings s = content::LoadServiceSettings();
    EXPECT_EQ(s.bannerAdUnit.size(), 32u);
    EXPECT_EQ(s.networkSdkKey.size(), 86u);
    EXPECT_EQ(s.leaderboardId.size(), 18u);
    EXPECT_EQ(s.applicationId, "com.plinkora.game");
    EXPECT_GT(s.localAds.rewardedVideoSeconds, 0.0f);
    EXPECT_EQ(s.localAds.rewardedVideo.failureRate, 0.0f);
}

TEST(ServiceContentTest, ValuesOfTheWrongFormAreRefused) {
    const std::string text = contenttest::AuthoredText("services.json");
    struct Case {
        const char* from;
        const char* to;
        const char* entry;
        const char* rule;
    };
    // A case changes one value and breaks one rule. Dropping the last digit of the first id leaves
    // 31 characters, so the rule must name 32. The "!" in the network key keeps its length, so
    // there the character itself is refused.
    const Case cases[] = {
        {"bff9d7e0d877099a49078040ee979b8d", "BFF9D7E0D877099A49078040EE979B8D", "ads", "lower-case hexadecimal"},
        {"bff9d7e0d877099a49078040ee979b8d", "bff9d7e0d877099a49078040ee979b8", "ads", "32"},
        {"\"rewardedUnit\": \"47cb11caf27a32370c131c4875077334\"", "\"rewardedUnit\": \"2bfd591920b7f499aee25f0ef0f3e2f0\"",
         "ads", "must differ"},
        {"IX0eZ776", "IX0eZ77!", "ads.network", "86 characters"},
        {"\"PlinkoraBestLevels\"", "\"Plinkora1BestLevel\"", "(file)", "letters and \"-\""},
        {"\"com.plinkora.game\"", "\"plinkora\"", "(file)", "reverse-domain"},
        {"\"104512388201337\"", "\"10451x\"", "links", "decimal digits"},
        {"\"plinkora.game\"", "\"plinkora game\"", "links", "\"instagram\""},
        {"\"https://plinkora.example.com/privacy\"", "\"javascript:alert(1)\"", "links", "web address"},
        {"\"failureRate\": 0.0 }", "\"failureRate\": 1.5 }", "localAds.banner", "0..1"},
        {"\"rewardedVideoSeconds\": 5.0", "\"rewardedVideoSeconds\": 0", "localAds", "above 0"},
        {"\"leaderboard\"", "\"leaderbord\"", "(file)", "missing field \"leaderboard\""},
    };
    // ADD_FAILURE does not leave the test as FAIL would, so one value that wrongly loads does not
    // hide the results of the cases after it.
    for (const Case& c : cases) {
        try {
            content::ParseServiceSettings(Replace(text, c.from, c.to));
            ADD_FAILURE() << c.to << ": loaded";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file, "services.json");
            // The entry must match whole, while the rule is searched for a telling part, so its
            // other wording may change without breaking the test.
            EXPECT_EQ(e.entry, c.entry) << c.to;
            EXPECT_NE(e.rule.find(c.rule), std::string::npos) << c.to << ": " << e.what();
        }
    }
}

}  // namespace
