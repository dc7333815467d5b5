#pragma once
// The authored progression: the collection quests, the hand skins and the shop's colour themes, as
// read from content/data/quests.json, skins.json and themes.json and checked against every rule the
// game relies on (loading stops at the first violation with a ContentError naming the file, the
// entry and the rule, as for the track tables).
//
// These are the records as authored; ProgressionSetup.h turns them into the game's assets (Quest,
// Skin, ColorData) with their pictures, models and textures.
#include <string>
#include <vector>

#include "content/TrackContent.h"
#include "engine/core/Math.h"

namespace content {

struct QuestWant {
    std::string item;  // a quest item of the catalogue
    int count = 1;
};

struct QuestDef {
    std::string ID;
    std::string reward;  // a reward item of the catalogue
    std::vector<QuestWant> wants;
};

// A procedural picture for a skin or a theme surface. Which colours a kind uses, in order:
//   none      -
//   stripes   [stripe]            `count` stripes across u (`vertical`) or v
//   dots      [dot]               a grid of `count` x `count` round dots
//   checker   [a, b]              `count` x `count` squares
//   spots     [spot, rim]         irregular animal spots with a dark rim
//   scales    [scale, edge]       rows of overlapping round scales
//   stars     [star]              scattered five-pointed stars
//   panels    [line, rivet]       plates with seams and rivets
//   tiles     [tile, alt, grout]  square floor tiles, alternating a little, with grout lines
//   planks    [light, dark, seam] wooden boards along v with grain
//   terrazzo  [base, chip, chip2] stone with coloured chips
// `count` is 1..64; skin patterns are drawn over the skin's own texture, theme textures are whole.
struct PatternDef {
    enum class Kind { none, stripes, dots, checker, spots, scales, stars, panels, tiles, planks, terrazzo };
    Kind kind = Kind::none;
    std::vector<eng::Rgba> colors;
    int count = 4;
    bool vertical = false;
};

// Geometry added to both hands of a skin model.
enum class Accessory { watch, bracelet, sweatband, rings, claws, spikes, bolts };

struct SkinDef {
    std::string ID;
    int levelToUnlock = 1;
    int theme = -1;  // index in the themes (the skin's colorData), or -1
    eng::Rgba tone, toneShade, sleeve, nails;
    PatternDef pattern;        // over the skin
    PatternDef sleevePattern;  // over the sleeves and the shoulders
    std::vector<Accessory> accessories;
    eng::Rgba accessoryColor{0.75f, 0.78f, 0.8f, 1.0f};
    eng::Rgba accessoryAccent{0.15f, 0.15f, 0.18f, 1.0f};
};

// One cel-shaded surface of a theme: "_Color", "_HColor", "_SColor", and for the floor and the
// curved stands the texture.
struct ToonDef {
    eng::Rgba main, highlight, shadow;
    PatternDef texture;  // none except for the floor and the curved stands
};

struct ThemeDef {
    std::string name;
    ToonDef ceiling, desk, desk3, door1, door2, light, metal1, wall, ground;
    eng::Vec2 groundTiling{1.0f, 1.0f};
    eng::Rgba standLine;
    ToonDef curveStand;
};

struct ProgressionContent {
    std::vector<QuestDef> quests;
    std::vector<SkinDef> skins;
    std::vector<ThemeDef> themes;
};

// Reads and checks the three tables of `dir` against the track content they name items of; throws
// ContentError at the first violation.
ProgressionContent LoadProgressionContent(const TrackContent& track, const std::string& dir = DefaultContentDir());

// One table from its text (`file` names it in errors). Each checks its own rules.
std::vector<QuestDef> ParseQuests(const std::string& text, const std::string& file = "quests.json");
std::vector<SkinDef> ParseSkins(const std::string& text, const std::string& file = "skins.json");
std::vector<ThemeDef> ParseThemes(const std::string& text, const std::string& file = "themes.json");

// The rules across tables: quest items and rewards in the catalogue with the right assortment, skin
// themes that exist, unlock levels that the level table reaches in order.
void CheckProgressionContent(const ProgressionContent& p, const TrackContent& track);

// Readability of a theme, in colour-blind-safe distance (ColourBlindSafeDistance): the shelves, back
// panels and curved boards (their average colour) stay at least kObstacleContrast away from both
// colours of the obstacle pulse; the shelves and curved boards at least kTagContrast away from every
// price-tag colour; the shelf-edge line at least kLineContrast away from the shelves.
inline constexpr eng::Rgba kObstaclePulse[2] = {eng::Rgba(1.0f, 1.0f, 1.0f), eng::Rgba(1.0f, 0.0f, 0.0f)};
inline constexpr float kObstacleContrast = 0.08f;
inline constexpr float kTagContrast = 0.05f;
inline constexpr float kLineContrast = 0.1f;

// The colour of every locked picture (skins and quests): their silhouettes.
inline constexpr eng::Rgba kSilhouetteColour{0.16f, 0.18f, 0.26f, 1.0f};

// The average colour a surface shows: its main colour times its texture's mean.
eng::Rgba SurfaceColour(const ToonDef& t);

}  // namespace content
