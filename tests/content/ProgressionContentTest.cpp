// The authored quests, skins and colour themes load and keep every rule; each kind of violation
// stops with the file, the entry and the rule.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "AuthoredText.h"
#include "content/GameScene.h"
#include "content/PatternArt.h"
#include "content/ProgressionContent.h"

namespace {

using content::ContentError;
using content::LoadedTrackContent;
using contenttest::AuthoredText;


// Checks the authored progression tables from two sides: the real files must load and satisfy the
// rules of balance and variety, and copies with one deliberate mistake must be refused. The broken
// copies are made by text replacement on the authored JSON, then go through the three parsers and
// the cross-check against the track content. The replacements quote the authored text exactly, so
// editing the quests, skins or themes can require updating the cases here. Pattern textures are
// tested separately, from definitions filled in by hand.
TEST(ProgressionContentTest, AuthoredTablesLoad) {
    const content::ProgressionContent p = content::LoadProgressionContent(LoadedTrackContent());
    // The size checks that guard later indexing are fatal: going on with an empty table would read
    // past its end.
    ASSERT_GE(p.quests.size(), 8u);
    std::set<std::string> rewards;
    for (const auto& q : p.quests) {
        EXPECT_GE(q.wants.size(), 1u) << q.ID;
        EXPECT_LE(q.wants.size(), 3u) << q.ID;
        rewards.insert(q.reward);
    }
    // A set drops duplicates, so two quests sharing a reward would make it smaller than the quest
    // list.
    EXPECT_EQ(rewards.size(), p.quests.size()) << "every quest has a reward of its own";

    ASSERT_GE(p.skins.size(), 8u);
    EXPECT_EQ(p.skins[0].levelToUnlock, 1);
    // Strictly greater: two skins may not unlock at the same level, and list order is unlock
    // order.
    for (std::size_t i = 1; i < p.skins.size(); ++i) EXPECT_GT(p.skins[i].levelToUnlock, p.skins[i - 1].levelToUnlock);
    // As the levels climb, checking the middle entry covers all before it. With 8 skins this is
    // index 4, so at least five of them are within reach.
    EXPECT_LE(p.skins[p.skins.size() / 2].levelToUnlock,
              static_cast<int>(LoadedTrackContent().levels.levels.size()))
        << "half the skins unlock within the authored levels";

    ASSERT_GE(p.themes.size(), 6u);
    // Every two themes give the shop a different mood: walls and floors clearly apart.
    for (std::size_t a = 0; a < p.themes.size(); ++a)
        for (std::size_t b = a + 1; b < p.themes.size(); ++b) {
            // b starts after a, so each pair is compared once: six themes give 15 pairs.
            const auto& x = p.themes[a];
            const auto& y = p.themes[b];
            EXPECT_GE(content::ColourBlindSafeDistance(x.wall.main, y.wall.main), 0.08f) << x.name << " / " << y.name;
            const float floors =
                content::ColourBlindSafeDistance(content::SurfaceColour(x.ground), content::SurfaceColour(y.ground));
            // Floors may share nearly the same colour as long as their texture kinds differ; walls
            // have no such way out, because the distance is their only test.
            const bool differentFloor = floors >= 0.05f || x.ground.texture.kind != y.ground.texture.kind;
            EXPECT_TRUE(differentFloor) << x.name << " / " << y.name;
        }
}

TEST(ProgressionContentTest, PatternTexturesAreDeterministicPictures) {
    using Kind = content::PatternDef::Kind;
    // The kinds are listed by hand, so a new kind is not tested until it is added here.
    for (const Kind k : {Kind::stripes, Kind::dots, Kind::checker, Kind::spots, Kind::scales, Kind::stars, Kind::panels,
                         Kind::tiles, Kind::planks, Kind::terrazzo}) {
        content::PatternDef p;
        p.kind = k;
        // The definition is filled in directly and never passes the parser, so the same three
        // colours can serve every kind whatever number an authored pattern must give.
        p.colors = {eng::Rgba::Hex(0x202020), eng::Rgba::Hex(0xf0f0f0), eng::Rgba::Hex(0xd04040)};
        p.count = 4;
        const auto a = content::PatternTexture(p, 64);
        EXPECT_EQ(a->pixels(), content::PatternTexture(p, 64)->pixels()) << "deterministic";
        std::set<std::uint32_t> colours;
        for (std::size_t i = 0; i + 3 < a->pixels().size(); i += 4)
            colours.insert(static_cast<std::uint32_t>(a->pixels()[i]) << 16 | a->pixels()[i + 1] << 8 | a->pixels()[i + 2]);
        // Alpha is left out of the key, so a picture that varied only in opacity would still count
        // as one colour.
        EXPECT_GE(colours.size(), 2u) << "a pattern, not a plain colour: " << static_cast<int>(k);
    }
}

// One way to break one file. The edit receives the whole authored text of that file, and the rule
// is a fragment that must appear in the error, not the full message.
struct Violation {
    const char* what;
    const char* file;
    std::function<std::string(std::string)> edit;  // turns the authored text into a broken one
    const char* rule;                               // part of the message
};

// Changes the first occurrence only, so the searched text must be long enough to hit the intended
// entry. When it is not found the text comes back unchanged and the test is marked as failed.
// EXPECT is used since the fatal ASSERT macros cannot stand in a function that returns a value.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    const std::size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << "the authored text no longer holds: " << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

TEST(ProgressionContentTest, EveryRuleStopsLoadingWithFileEntryAndRule) {
    // Each edit keeps the JSON well formed and aims at one rule, so that the parser reaches that
    // rule and does not stop on syntax.
    const std::vector<Violation> cases = {
        {"no wants", "quests.json",
         [](std::string s) { return Replace(s, R"("wants": [ { "item": "RubberDuck", "count": 3 } ])", R"("wants": [])"); },
         "one to three items"},
        {"a count of 0", "quests.json",
         [](std::string s) { return Replace(s, R"({ "item": "RubberDuck", "count": 3 })", R"({ "item": "RubberDuck", "count": 0 })"); },
         "at least 1"},
        {"an unknown item", "quests.json",
         [](std::string s) { return Replace(s, R"("item": "RubberDuck", "count": 3)", R"("item": "RubberDock", "count": 3)"); },
         "does not hold"},
        {"an ordinary item", "quests.json",
         [](std::string s) { return Replace(s, R"("item": "RubberDuck", "count": 3)", R"("item": "SodaCan", "count": 3)"); },
         "not a quest item"},
        {"a reward that is no reward item", "quests.json",
         [](std::string s) { return Replace(s, R"("reward": "GoldenDuck")", R"("reward": "Donut")"); }, "not a reward item"},
        {"a shared reward", "quests.json",
         [](std::string s) { return Replace(s, R"("reward": "Trophy")", R"("reward": "GoldenDuck")"); }, "already"},
        {"a key-unsafe ID", "quests.json",
         [](std::string s) { return Replace(s, R"("ID": "DuckPond")", R"("ID": "Duck.Pond")"); }, "letters, digits"},
        {"a misspelt field", "quests.json",
         [](std::string s) { return Replace(s, R"("reward": "GoldenDuck")", R"("rewrad": "GoldenDuck")"); }, "missing field"},
        {"a first skin not worn from the start", "skins.json",
         [](std::string s) { return Replace(s, R"("levelToUnlock": 1,)", R"("levelToUnlock": 2,)"); }, "must be 1"},
        {"unlock levels out of order", "skins.json",
         [](std::string s) { return Replace(s, R"("levelToUnlock": 8,)", R"("levelToUnlock": 5,)"); }, "must climb"},
        {"a skin named after a saved key", "skins.json",
         [](std::string s) { return Replace(s, R"("ID": "SkinSporty")", R"("ID": "Skins")"); }, "saved key"},
        {"a theme that does not exist", "skins.json",
         [](std::string s) { return Replace(s, R"("levelToUnlock": 3, "theme": 0,)", R"("levelToUnlock": 3, "theme": 9,)"); },
         "not a theme"},
        {"an unknown accessory", "skins.json",
         [](std::string s) { return Replace(s, R"("accessories": ["sweatband"])", R"("accessories": ["cape"])"); },
         "unknown accessory"},
        {"a pattern with the wrong colours", "skins.json",
         [](std::string s) {
             // The search ends at the closing bracket of the colours, so whatever follows in the
             // pattern stays as authored and only the number of colours changes.
             return Replace(s, R"({ "kind": "spots", "colors": ["#8D5A2B", "#3E2723"])", R"({ "kind": "spots", "colors": ["#8D5A2B"])");
         },
         "takes 2 colours"},
        {"a floor texture on a skin", "skins.json",
         [](std::string s) { return Replace(s, R"("kind": "scales", "colors": ["#1B5E20"])", R"("kind": "planks", "colors": ["#1B5E20"])"); },
         "not a skin pattern"},
        {"shelves the colour of the obstacles", "themes.json",
         [](std::string s) { return Replace(s, R"("desk": "#6B4E71")", R"("desk": "#8D5A3B")"); }, "obstacle colour"},
        {"white shelves", "themes.json",
         [](std::string s) { return Replace(s, R"("desk": "#C6E7E0")", R"("desk": "#FDFDFD")"); }, "obstacle colour #FFFFFF"},
        {"shelves the colour of a price band", "themes.json",
         [](std::string s) { return Replace(s, R"("desk": "#D5E4EC")", R"("desk": "#F0E040")"); }, "hides the price tags"},
        {"a shelf line lost on the shelves", "themes.json",
         [](std::string s) { return Replace(s, R"("standLine": "#E53935")", R"("standLine": "#D0E0E8")"); }, "stand out"},
        {"a texture on a wall", "themes.json",
         [](std::string s) {
             // A surface can be written as a plain colour or as an object with a main colour and a
             // texture. This turns the short form into the long one and keeps the colour, so the
             // texture alone is at fault.
             return Replace(s, R"("wall": "#E9F1F5")", R"("wall": { "main": "#E9F1F5", "texture": { "kind": "dots", "colors": ["#FFFFFF", "#000000"] } })");
         },
         "only the floor"},
        {"a floor without texture", "themes.json",
         [](std::string s) {
             // The reverse of the wall case: the short form is accepted for a wall but leaves a
             // floor without the texture it must have.
             return Replace(s, R"("ground": { "main": "#FFFFFF", "texture": { "kind": "tiles", "colors": ["#F3F3F1", "#E4E6E8", "#BCC3CA"], "count": 2 } })",
                            R"("ground": "#FFFFFF")");
         },
         "needs a texture"},
        {"no tiling", "themes.json",
         [](std::string s) { return Replace(s, R"("groundTiling": [4, 6],)", R"("groundTiling": [4, 0],)"); }, "above 0"},
    };
    const std::string dir = content::DefaultContentDir();
    for (const Violation& v : cases) {
        // All three texts are taken afresh for each case, so an earlier edit cannot leak into a
        // later one and the two other files are intact.
        std::string quests = AuthoredText("quests.json"), skins = AuthoredText("skins.json"),
                    themes = AuthoredText("themes.json");
        // A reference, so the assignment below changes the chosen text itself. Any name other than
        // the first two selects the themes. The conversion to std::string makes this compare
        // characters, not pointers.
        std::string& edited = std::string(v.file) == "quests.json" ? quests : (std::string(v.file) == "skins.json" ? skins : themes);
        edited = v.edit(edited);
        try {
            content::ProgressionContent p;
            p.quests = content::ParseQuests(quests);
            p.skins = content::ParseSkins(skins);
            p.themes = content::ParseThemes(themes);
            // A mistake may surface in a parser or only here, where the tables are held against
            // each other and the track content. Both lie in the same try block, so a case need not
            // say which stage refuses it.
            content::CheckProgressionContent(p, LoadedTrackContent());
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and ends the test before the remaining cases run.
            ADD_FAILURE() << v.what << ": loaded";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file, v.file) << v.what;
            EXPECT_NE(e.rule.find(v.rule), std::string::npos) << v.what << ": " << e.what();
            // Only the presence of an entry name is checked; its wording is free.
            EXPECT_FALSE(e.entry.empty()) << v.what;
        }
    }
}

TEST(ProgressionContentTest, OneThemeIsNotEnough) {
    // Each text goes to its parser alone, without the cross-check, so the refusal must come from
    // the parser itself. Any ContentError satisfies these lines, whichever rule raised it.
    EXPECT_THROW(content::ParseThemes(R"({ "themes": [ { "name": "Only" } ] })"), ContentError);
    EXPECT_THROW(content::ParseQuests(R"({ "quests": [] })"), ContentError);
    EXPECT_THROW(content::ParseSkins(R"({ "skins": [], "extra": 1 })"), ContentError);
}

}  // namespace
