// The progression rules that look across tables: the catalogue items quests name, the themes skins
// name, and the readability of every theme against the obstacles and the price bands.
#include <cmath>
#include <cstdio>
#include <string>

#include "content/PatternArt.h"
#include "content/ProgressionContent.h"

namespace content {

// The colour a surface shows on average, used for the contrast checks. The texture's mean is
// multiplied by the main colour channel by channel: a main red of 0.8 with a mean red of 0.5 gives
// 0.4. An untextured surface is simply its main colour.
eng::Rgba SurfaceColour(const ToonDef& t) {
    if (t.texture.kind == PatternDef::Kind::none) return t.main;
    const eng::Rgba m = MeanColour(*PatternTexture(t.texture, 64));
    return {t.main.r * m.r, t.main.g * m.g, t.main.b * m.b, 1.0f};
}

namespace {

const char* const kQuests = "quests.json";
const char* const kSkins = "skins.json";
const char* const kThemes = "themes.json";

// The buffer holds exactly "#", six digits and the terminator. Clamping keeps each channel within
// 0..255 and so within two digits; 0.5 gives 127.5, which rounds to 128 and prints as 80.
std::string Hex(const eng::Rgba& c) {
    char s[8];
    const auto b = [](float v) { return static_cast<int>(std::lround(eng::Clamp01(v) * 255.0f)); };
    std::snprintf(s, sizeof s, "#%02X%02X%02X", b(c.r), b(c.g), b(c.b));
    return s;
}

// Three decimals are printed, so 0.25 reads 0.250. A distance just under its limit can still look
// equal to it in a message.
std::string Fixed2(float v) {
    char s[16];
    std::snprintf(s, sizeof s, "%.3f", static_cast<double>(v));
    return s;
}

// Each lookup is tested for null before the item's assortment is read. As wants must be quest
// items and rewards must be reward items, one catalogue item cannot serve as both.
void CheckQuest(const QuestDef& q, std::size_t i, const TrackContent& track) {
    const std::string entry = "quests[" + std::to_string(i) + "] (" + q.ID + ")";
    for (const QuestWant& w : q.wants) {
        const ItemDef* item = track.FindItem(w.item);
        if (!item) throw ContentError(kQuests, entry, "wants " + w.item + ", which the catalogue does not hold");
        if (item->assortment != Assortment::quest)
            throw ContentError(kQuests, entry, "wants " + w.item + ", which is not a quest item of the catalogue");
    }
    const ItemDef* reward = track.FindItem(q.reward);
    if (!reward) throw ContentError(kQuests, entry, "reward " + q.reward + " is not in the catalogue");
    if (reward->assortment != Assortment::reward)
        throw ContentError(kQuests, entry, "reward " + q.reward + " is not a reward item of the catalogue");
}

// Throws at the first pair of colours that lies too close, so a theme with several clashes reports
// them one run at a time.
void CheckTheme(const ThemeDef& t, std::size_t i, const TrackContent& track) {
    const std::string entry = "themes[" + std::to_string(i) + "] (" + t.name + ")";
    struct Surface {
        const char* name;
        eng::Rgba colour;
        bool tags;  // price tags hang on it
    };
    // The comparison uses SurfaceColour, so the curved stand is judged by its texture's average
    // and not by its main colour alone. "desk3" carries no tags: it must contrast with the
    // obstacles but is not held against the price bands.
    const Surface surfaces[] = {{"desk", SurfaceColour(t.desk), true},
                                {"desk3", SurfaceColour(t.desk3), false},
                                {"curveStand", SurfaceColour(t.curveStand), true}};
    for (const Surface& s : surfaces) {
        for (const eng::Rgba& pulse : kObstaclePulse) {
            const float d = ColourBlindSafeDistance(s.colour, pulse);
            // A distance equal to the limit passes; only a smaller one is refused. The tag and
            // line checks below treat their limits the same way.
            if (d < kObstacleContrast)
                throw ContentError(kThemes, entry,
                                   std::string(s.name) + " (" + Hex(s.colour) + ") is too close to the obstacle colour " +
                                       Hex(pulse) + ": " + Fixed2(d) + ", needs " + Fixed2(kObstacleContrast));
        }
        if (!s.tags) continue;
        for (const game::PriceColorRange& band : track.bands) {
            const float d = ColourBlindSafeDistance(s.colour, band.colorBack);
            if (d < kTagContrast)
                throw ContentError(kThemes, entry,
                                   std::string(s.name) + " (" + Hex(s.colour) + ") hides the price tags of band " +
                                       band.name + " (" + Hex(band.colorBack) + "): " + Fixed2(d) + ", needs " +
                                       Fixed2(kTagContrast));
        }
    }
    const float line = ColourBlindSafeDistance(t.standLine, SurfaceColour(t.desk));
    if (line < kLineContrast)
        throw ContentError(kThemes, entry, "standLine does not stand out from the shelves: " + Fixed2(line) +
                                               ", needs " + Fixed2(kLineContrast));
}

}  // namespace

// Runs after parsing, on complete tables, and stops at the first broken rule in the order quests,
// skins, themes.
void CheckProgressionContent(const ProgressionContent& p, const TrackContent& track) {
    for (std::size_t i = 0; i < p.quests.size(); ++i) CheckQuest(p.quests[i], i, track);
    for (std::size_t i = 0; i < p.skins.size(); ++i) {
        const SkinDef& s = p.skins[i];
        const std::string entry = "skins[" + std::to_string(i) + "] (" + s.ID + ")";
        // The size is cast to int because comparing -1 with an unsigned size would turn it into a
        // huge number and refuse it. With three themes, -1 to 2 pass and 3 fails.
        // BuildProgressionAssets indexes its themes relying on this test.
        if (s.theme < -1 || s.theme >= static_cast<int>(p.themes.size()))
            throw ContentError(kSkins, entry, "theme " + std::to_string(s.theme) + " is not a theme's index");
        if (s.levelToUnlock > 10000)
            throw ContentError(kSkins, entry, "levelToUnlock must be at most 10000 (the finish never shows it)");
        for (const QuestDef& q : p.quests)
            if (q.ID == s.ID) throw ContentError(kSkins, entry, "ID is also a quest's ID (their notification keys clash)");
    }
    for (std::size_t i = 0; i < p.themes.size(); ++i) CheckTheme(p.themes[i], i, track);
}

}  // namespace content
