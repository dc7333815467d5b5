// The authored track tables load and keep every rule; each kind of violation stops with the file,
// the entry and the rule.
#include <gtest/gtest.h>


#include "AuthoredText.h"
#include "content/TrackContent.h"

namespace {

using content::ContentError;
using contenttest::AuthoredText;

// Checks the shipped tables as data: a change of balance that makes a later level easier or poorer
// than the one before it fails here, though the loader itself may accept it.
TEST(TrackContentTest, AuthoredTablesLoadAndClimb) {
    const content::TrackContent c = content::LoadTrackContent();
    const auto& levels = c.levels.levels;
    ASSERT_GE(levels.size(), 20u);
    // The default record is told apart by level -1. Its maxMoney must be strictly above 7000: the
    // violation cases below show exactly 7000 being refused.
    EXPECT_EQ(c.levels.levelDefault.level, -1);
    EXPECT_GT(c.levels.levelDefault.maxMoney, 7000);
    // Starts at 1 because each record is compared with the one before it. Level numbers go up by
    // exactly one and maxMoney must rise strictly, while speed, difficulty and price may stay
    // level.
    for (std::size_t i = 1; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i].level, levels[i - 1].level + 1);
        EXPECT_GT(levels[i].maxMoney, levels[i - 1].maxMoney) << levels[i].level;
        EXPECT_GE(levels[i].maxSpeed, levels[i - 1].maxSpeed) << levels[i].level;
        EXPECT_GE(levels[i].maxDifficulty, levels[i - 1].maxDifficulty) << levels[i].level;
        EXPECT_GE(levels[i].maxPrice, levels[i - 1].maxPrice) << levels[i].level;
    }
    EXPECT_GE(c.levels.levelDefault.maxMoney, levels.back().maxMoney) << "generated levels carry on from the table";

    // The starting values lose to the first normal item: 1 << 30 is far above the highest price
    // allowed, 1000000. With no normal item at all, cheapest keeps that value and the check
    // against 5 fails too.
    int normal = 0, quest = 0, reward = 0, cheapest = 1 << 30, dearest = 0;
    for (const auto& d : c.catalogue) {
        if (d.assortment == content::Assortment::normal) {
            ++normal;
            cheapest = std::min(cheapest, d.price);
            dearest = std::max(dearest, d.price);
        }
        // The comparison gives 0 or 1, so adding it counts the matches.
        quest += d.assortment == content::Assortment::quest;
        reward += d.assortment == content::Assortment::reward;
    }
    EXPECT_GE(normal, 40);
    EXPECT_LE(cheapest, 5);
    EXPECT_GE(dearest, 2000);
    EXPECT_GE(quest, 1);
    EXPECT_GE(reward, 1);
    EXPECT_GE(c.stands.linear.size(), 4u);
    EXPECT_GE(c.stands.curve.size(), 3u);
    EXPECT_GE(c.stands.pyramid.size(), 2u);
    EXPECT_GE(c.stands.perfect.size(), 2u);
    EXPECT_GE(c.bands.size(), 3u);
}

TEST(TrackContentTest, PriceBandColoursStayApartForEveryKindOfColourVision) {
    // Parses the bands alone, so this check does not depend on the other tables being sound.
    const auto bands = content::ParsePriceBands(AuthoredText("price_bands.json"));
    // With j starting after i, each pair is measured once and no band is compared with itself,
    // which would give no distance. The floor of 0.1 must hold for the background colours of bands
    // far apart in price as well as for neighbours.
    for (std::size_t i = 0; i < bands.size(); ++i)
        for (std::size_t j = i + 1; j < bands.size(); ++j)
            EXPECT_GE(content::ColourBlindSafeDistance(bands[i].colorBack, bands[j].colorBack), 0.1f)
                << bands[i].name << " / " << bands[j].name;
    // Red and green, the classic pair, collapse for a red-green colour-blind eye.
    EXPECT_LT(content::ColourBlindSafeDistance(eng::Rgba::Hex(0xCC3333), eng::Rgba::Hex(0x55AA22)), 0.1f);
}

// One edit to one authored file and the error it must cause. The text in from must match the JSON
// to the space, and the first match is the one replaced, so it carries enough of its surroundings
// to hit the intended record. The first "#FFFFFF" text colour, for example, belongs to bands[1].
struct Violation {
    const char* file;
    const char* from;  // text to replace in the authored file
    const char* to;
    const char* entry;  // expected entry
    const char* rule;   // expected part of the rule
    // Needed where an edit in one file breaks a rule that is reported against another: lowering
    // L_Gauntlet's difficulty from 8 to 1 in stands.json makes it a possible stand for level 2,
    // and the error names levels.json. Null means the edited file is the one named.
    const char* reported = nullptr;  // the file named in the error, when not the one changed
};

class TrackContentViolationTest : public ::testing::TestWithParam<Violation> {};

// Loads the four authored tables, edits the text of one, parses that one again over its sound copy
// and then runs the check across tables. The error may come from the parser or from the check;
// both are inside the try.
TEST_P(TrackContentViolationTest, StopsWithTheFileTheEntryAndTheRule) {
    const Violation& v = GetParam();
    content::TrackContent c;
    // These parse outside the try on purpose: an error in the untouched files then ends the test
    // as an unexpected exception and cannot be mistaken for the violation under test.
    c.levels = content::ParseLevels(AuthoredText("levels.json"));
    c.bands = content::ParsePriceBands(AuthoredText("price_bands.json"));
    c.catalogue = content::ParseCatalogue(AuthoredText("catalogue.json"));
    c.stands = content::ParseStands(AuthoredText("stands.json"));
    std::string text = AuthoredText(v.file);
    const auto at = text.find(v.from);
    // Must stop the test here, because replacing at npos would throw std::out_of_range and hide
    // which text was missing.
    ASSERT_NE(at, std::string::npos) << v.from;
    text.replace(at, std::string(v.from).size(), v.to);
    const std::string file = v.file;
    try {
        // The file name picks the one parser to run. The other three tables stay as authored, so
        // whatever the check finds comes from the edit.
        if (file == "levels.json") c.levels = content::ParseLevels(text);
        if (file == "price_bands.json") c.bands = content::ParsePriceBands(text);
        if (file == "catalogue.json") c.catalogue = content::ParseCatalogue(text);
        if (file == "stands.json") c.stands = content::ParseStands(text);
        // Rules that span tables show up here, since each parser is given the text of one file.
        // The stand item "Sodacan", for instance, is wrong only when held against the catalogue's
        // names.
        content::CheckTrackContent(c);
        // Reached when neither step threw, so the edit was accepted. The message shows the
        // replacement text to identify the case.
        FAIL() << "accepted: " << v.to;
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file, v.reported ? v.reported : v.file) << e.what();
        // The whole path is compared, down to the part of a record: "linear[0] (L_Plain).rows[0]"
        // must name the row and not just its stand.
        EXPECT_EQ(e.entry, v.entry) << e.what();
        // The rule text tells apart refusals of the same field. A maxMoney of 4294973896 would
        // wrap to 6600 in 32 bits, a harmless-looking amount, so it must be refused as outside the
        // whole-number range; 200000000 fits an int and must be refused by the limit of 100000000
        // instead.
        EXPECT_NE(e.rule.find(v.rule), std::string::npos) << e.what();
    }
}

// Several edits sit at the edge of their rule. The row of L_Plain keeps its length of 1.5 but
// starts at 2.2 instead of 0.2, so it ends at 3.7, beyond its stand. The middle of C_Hill is
// authored at 1.23, the very top of 0.36..1.23, and is refused at 1.6. For a doubled name or
// level, the error points at the later record.
INSTANTIATE_TEST_SUITE_P(
    Rules, TrackContentViolationTest,
    ::testing::Values(
        Violation{"levels.json", "\"level\": -1, \"maxMoney\": 461000", "\"level\": -1, \"maxMoney\": 7000", "default",
                  "above 7000"},
        Violation{"levels.json", "\"level\": -1", "\"level\": 0", "default", "must be -1"},
        Violation{"levels.json", "\"speedStep\": 0.04, \"maxLife\": 3", "\"speedStep\": 0.04, \"maxLife\": 0", "levels[0]", "maxLife must be at least 1"},
        Violation{"levels.json", "\"level\": 2,", "\"level\": 1,", "levels[1] (level 1)", "one record"},
        Violation{"levels.json", "\"curvePathChance\": 0.25", "\"curvePathChance\": 1.5", "levels[1]", "0..1"},
        Violation{"levels.json", "\"maxMoney\": 8500", "\"maxMoney\": 8500, \"maxMony\": 1", "levels[0]",
                  "unknown field \"maxMony\""},
        Violation{"levels.json", "\"minDifficulty\": 1, \"maxDifficulty\": 1", "\"minDifficulty\": 9, \"maxDifficulty\": 9",
                  "levels[0] (level 1)", "no straight stand"},
        Violation{"stands.json", "\"ID\": \"L_Gauntlet\", \"difficulty\": 8", "\"ID\": \"L_Gauntlet\", \"difficulty\": 1",
                  "levels[1] (level 2)", "may follow stand L_Gauntlet", "levels.json"},
        Violation{"stands.json", "\"allowedID\": [\"C_Valley\"]", "\"allowedID\": [\"C_Nowhere\"]",
                  "linear[9] (L_Gauntlet)", "not a curved stand"},
        Violation{"stands.json", "\"ID\": \"C_Valley\"", "\"ID\": \"L_Plain\"", "curve[1] (L_Plain)", "used once"},
        Violation{"stands.json", "\"item\": \"SodaCan\"", "\"item\": \"Sodacan\"", "pyramid[0] (Y_Cans)",
                  "not in the catalogue"},
        Violation{"stands.json", "[0.0, 0.84], [2.3, 1.23], [4.6, 0.84]", "[0.0, 0.84], [2.3, 1.6], [4.6, 0.84]",
                  "curve[0] (C_Hill)", "0.36..1.23"},
        Violation{"stands.json", "{ \"shelf\": \"low\",  \"from\": 0.2, \"length\": 1.5",
                  "{ \"shelf\": \"low\",  \"from\": 2.2, \"length\": 1.5", "linear[0] (L_Plain).rows[0]",
                  "end within its stand"},
        Violation{"stands.json", "{ \"shelf\": \"mid\", \"at\": 2.4 }, { \"shelf\": \"low\", \"at\": 3.8 } ]",
                  "{ \"shelf\": \"mid\", \"at\": 2.4 }, { \"shelf\": \"high\", \"at\": 3.8 } ]",
                  "linear[9] (L_Gauntlet)", "leave one shelf free"},
        Violation{"stands.json", "\"row\": { \"from\": 0.15, \"length\": 5.3, \"gap\": 0.05 }",
                  "\"row\": { \"from\": 0.15, \"length\": 5.3, \"gap\": 0.05 }, \"obstacles\": [ { \"at\": 2.8 } ]",
                  "curve[2] (C_Wave).obstacles[0]", "curved stand carries no obstacles"},
        Violation{"stands.json", "{ \"item\": \"Lemon\", \"from\": 2.7, \"base\": 5, \"layers\": 3 }\n      ]",
                  "{ \"item\": \"Lemon\", \"from\": 2.7, \"base\": 5, \"layers\": 3 }\n      ], \"obstacles\": [ { \"at\": 1.4 } ]",
                  "pyramid[2] (Y_Fruit).obstacles[0]", "pyramid stand carries no obstacles"},
        Violation{"catalogue.json", "\"name\": \"Lemon\"", "\"name\": \"SodaCan\"", "items[1] (SodaCan)", "used once"},
        Violation{"catalogue.json", "\"push\": [60, 100] },\n    { \"name\": \"GreenApple\"",
                  "\"push\": [100, 60] },\n    { \"name\": \"GreenApple\"", "items[1] (Lemon)", "push"},
        Violation{"catalogue.json", "\"shape\": \"can\"", "\"shape\": \"cylinder\"", "items[0] (SodaCan)", "unknown shape"},
        Violation{"price_bands.json", "\"colorBack\": \"#009E73\", \"colorText\": \"#FFFFFF\"",
                  "\"colorBack\": \"#58B6EA\", \"colorText\": \"#000000\"", "bands[1] (low)",
                  "distinguishable from band cheap"},
        Violation{"price_bands.json", "\"colorText\": \"#FFFFFF\"", "\"colorText\": \"#00A074\"", "bands[1] (low)",
                  "text must stand out"},
        Violation{"price_bands.json", "\"colorText\": \"#FFFFFF\"", "\"colorText\": 16777215", "bands[1] (low)",
                  "\"colorText\" must be a colour written #RRGGBB"},
        Violation{"price_bands.json", "\"priceMax\": 25,", "\"priceMax\": 0,", "bands[0] (cheap)", "below priceMax"}));

// Numbers that pass "above 0" or "at least 1" and then hang the game, exhaust its memory, wrap or
// break the physics: each has a range, checked at load with the file, the entry and the rule.
INSTANTIATE_TEST_SUITE_P(
    Ranges, TrackContentViolationTest,
    ::testing::Values(
        Violation{"levels.json", "\"maxMoney\": 8500", "\"maxMoney\": 1e400", "(file)", "number overflow"},
        Violation{"levels.json", "\"maxMoney\": 8500", "\"maxMoney\": 4294973896", "levels[0]",
                  "\"maxMoney\" must be a whole number from -2147483648 to 2147483647"},
        Violation{"levels.json", "\"maxMoney\": 8500", "\"maxMoney\": 200000000", "levels[0]",
                  "maxMoney must lie in 1..100000000"},
        Violation{"levels.json", "\"speedStep\": 0.04, \"maxLife\": 3", "\"speedStep\": 0.04, \"maxLife\": 1000000", "levels[0]", "maxLife must lie in 1..10"},
        Violation{"levels.json", "\"startSpeed\": 1.0, \"maxSpeed\": 1.8", "\"startSpeed\": 1e39, \"maxSpeed\": 1e39",
                  "levels[0]", "\"startSpeed\" must be a number of a sane size"},
        Violation{"levels.json", "\"startSpeed\": 1.0, \"maxSpeed\": 1.8", "\"startSpeed\": 1.0, \"maxSpeed\": 1e30",
                  "levels[0]", "maxSpeed must lie in 0..20"},
        Violation{"catalogue.json", "\"size\": [0.12, 0.20, 0.12]", "\"size\": [0.12, 3.4e38, 0.12]",
                  "items[0] (SodaCan)", "every size must lie in 0.01..2"},
        Violation{"catalogue.json", "\"size\": [0.12, 0.20, 0.12]", "\"size\": [0.12, 1e39, 0.12]",
                  "items[0] (SodaCan)", "\"size\" must be a list of 3 numbers of a sane size"},
        Violation{"catalogue.json", "\"price\": 5, ", "\"price\": 2147483647, ", "items[0] (SodaCan)",
                  "price must lie in 0..1000000"},
        Violation{"stands.json", "{ \"item\": \"SodaCan\", \"from\": 0.3, \"base\": 6, \"layers\": 3 }",
                  "{ \"item\": \"SodaCan\", \"from\": 0.3, \"base\": 3000, \"layers\": 3000 }",
                  "pyramid[0] (Y_Cans).stacks[0]", "a stack's base must lie in 1..20"},
        Violation{"stands.json", "\"ID\": \"Y_Cans\", \"difficulty\": 3, \"weight\": 0.6, \"length\": 3.6",
                  "\"ID\": \"Y_Cans\", \"difficulty\": 3, \"weight\": 0.6, \"length\": 1e30", "pyramid[0] (Y_Cans)",
                  "length must lie in 0.5..30"}));

// The JSON is well formed and has its list, so the refusal is about the content. It must come from
// ParseCatalogue itself, as the check across tables is not called here.
TEST(TrackContentTest, AnEmptyCatalogueIsRefusedByTheCatalogue) {
    try {
        content::ParseCatalogue("{ \"items\": [] }");
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file, "catalogue.json");
        EXPECT_NE(e.rule.find("at least one item"), std::string::npos) << e.what();
    }
}

TEST(TrackContentTest, BrokenJsonNamesTheFile) {
    try {
        // The text breaks off where a value should follow. The JSON library's own exception must
        // reach the caller as a ContentError: any other type would pass the catch below and fail
        // the test.
        content::ParseLevels("{ \"default\": ");
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file, "levels.json");
        EXPECT_NE(e.rule.find("not valid JSON"), std::string::npos);
    }
}

}  // namespace
