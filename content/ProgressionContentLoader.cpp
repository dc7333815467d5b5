// Reading the progression tables (quests, skins, themes). The only file of the progression content
// that parses JSON.
#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "content/JsonFields.h"
#include "content/ProgressionContent.h"

namespace content {

using nlohmann::json;

namespace {

// The top-level list `key` of a table file.
const json& TopList(const json& doc, const std::string& file, const char* key) {
    // The three tests depend on their order: contains needs an object and at needs the key, so a
    // document that is an array or lacks the list ends in a ContentError naming the file, not in
    // an exception of the JSON library.
    if (!doc.is_object() || !doc.contains(key) || !doc.at(key).is_array())
        throw ContentError(file, "(file)", std::string("must hold a list \"") + key + "\"");
    // A few dozen entries at most are authored; a list of thousands is not a table of this game.
    if (doc.at(key).size() > 500)
        throw ContentError(file, "(file)", std::string("the list \"") + key + "\" holds more than 500 entries");
    // A misspelt or left-over top-level field stops the load instead of being ignored. Apart from
    // the list, only "note" may stand here, and its value is not looked at.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != key && it.key() != "note") throw ContentError(file, "(file)", "unknown field \"" + it.key() + "\"");
    // The reference points into `doc`, so the caller must keep the document alive while it walks
    // the list. The three Parse functions hold it as a local until they return.
    return doc.at(key);
}

// Identifiers become parts of saved keys: letters, digits and underscores, starting with a letter.
bool IsKeySafe(const std::string& id) {
    // The empty test must come first because id[0] is read in the same condition. The cast matters
    // too: isalpha and isalnum are undefined for negative char values, which bytes above 127 can
    // be. An ID of 40 characters passes, one of 41 does not.
    if (id.empty() || id.size() > 40 || !std::isalpha(static_cast<unsigned char>(id[0]))) return false;
    for (const char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

using Kind = PatternDef::Kind;

// What a table file may ask of one pattern kind. ReadPatternValue takes from it the number of
// colours to demand and whether the kind may be used on a skin.
struct KindInfo {
    const char* name;
    Kind kind;
    int overlays;   // colours painted over a base
    bool onSkins;   // may be painted over a skin
};
// A kind without a row here is refused as unknown, so a new PatternDef kind needs its row before a
// table can name it.
constexpr KindInfo kKinds[] = {
    {"none", Kind::none, 0, true},       {"stripes", Kind::stripes, 1, true}, {"dots", Kind::dots, 1, true},
    {"checker", Kind::checker, 1, true}, {"spots", Kind::spots, 2, true},     {"scales", Kind::scales, 1, true},
    {"stars", Kind::stars, 1, true},     {"panels", Kind::panels, 2, true},   {"tiles", Kind::tiles, 2, false},
    {"planks", Kind::planks, 2, false},  {"terrazzo", Kind::terrazzo, 2, false},
};

// A pattern: over a skin (`whole` false: only the overlay colours) or a whole texture (`whole`
// true: the base colour first).
PatternDef ReadPatternValue(const std::string& file, const std::string& entry, const json& j, bool whole) {
    JsonFields f = JsonFields::Object(file, entry, j);
    PatternDef p;
    const std::string kind = f.Text("kind");
    const KindInfo* info = nullptr;
    for (const KindInfo& k : kKinds)
        if (kind == k.name) info = &k;
    // Fail has to leave by throwing: the lines below dereference `info`, which is null when no row
    // matched.
    if (!info) f.Fail("unknown pattern kind \"" + kind + "\"");
    if (!whole && !info->onSkins) f.Fail("\"" + kind + "\" is a floor or board texture, not a skin pattern");
    // SurfaceColour and the theme builder take "none" as the sign of a surface without a texture,
    // so a texture of that kind would count as missing.
    if (whole && info->kind == Kind::none) f.Fail("a texture must have a kind other than \"none\"");
    p.kind = info->kind;
    // The base colour is counted only for a whole texture. "spots" has 2 overlays, so it takes 2
    // colours on a skin and 3 as a whole texture; "tiles" takes 3.
    const std::size_t colours = static_cast<std::size_t>(info->overlays + (whole ? 1 : 0));
    // For "none" no colours, count or direction are read, and PatternDef's own defaults stand.
    if (info->kind != Kind::none) {
        const json& list = f.List("colors");
        if (list.size() != colours)
            f.Fail("\"" + kind + "\" takes " + std::to_string(colours) + " colours" + (whole ? ", the base first" : ""));
        for (const json& c : list) p.colors.push_back(f.ParseColour(c, "every entry of \"colors\""));
        p.count = f.Int("count", 4);
        if (p.count < 1 || p.count > 64) f.Fail("\"count\" must be 1..64");
        p.vertical = f.Bool("vertical", false);
    }
    f.Done();
    return p;
}

}  // namespace

// Checks only what the quest table can show by itself. Whether the named items exist, and are of
// the right assortment, is left to CheckProgressionContent, which has the catalogue.
std::vector<QuestDef> ParseQuests(const std::string& text, const std::string& file) {
    const json doc = ParseJson(text, file);
    const json& list = TopList(doc, file, "quests");
    if (list.empty()) throw ContentError(file, "(file)", "needs at least one quest");
    std::vector<QuestDef> out;
    // Both sets live across the whole list, and insert reports false in `second` for a value met
    // before. So no two quests share an ID or a reward.
    std::set<std::string> ids, rewards;
    for (std::size_t i = 0; i < list.size(); ++i) {
        JsonFields f = JsonFields::Object(file, "quests[" + std::to_string(i) + "]", list[i]);
        QuestDef q;
        q.ID = f.Text("ID");
        if (!IsKeySafe(q.ID)) f.Fail("\"ID\" must be letters, digits and underscores, starting with a letter");
        if (!ids.insert(q.ID).second) f.Fail("\"ID\" " + q.ID + " is used by an earlier quest");
        q.reward = f.Text("reward");
        if (!rewards.insert(q.reward).second) f.Fail("reward " + q.reward + " is already an earlier quest's reward");
        const json& wants = f.List("wants");
        if (wants.empty() || wants.size() > 3) f.Fail("\"wants\" must name one to three items");
        // Made anew for each quest: one quest may not want an item twice, but different quests may
        // want the same one.
        std::set<std::string> items;
        for (std::size_t w = 0; w < wants.size(); ++w) {
            // The nested entry carries the quest's ID as well as both indices, in the form
            // quests[2] (ID).wants[0], so an error can be found in the table without counting
            // entries.
            JsonFields wf =
                JsonFields::Object(file, f.entry() + " (" + q.ID + ").wants[" + std::to_string(w) + "]", wants[w]);
            QuestWant want;
            want.item = wf.Text("item");
            want.count = wf.Int("count");
            if (want.count < 1) wf.Fail("\"count\" must be at least 1");
            wf.Range(want.count, 1, 999, "\"count\"");
            if (!items.insert(want.item).second) wf.Fail("item " + want.item + " is wanted twice");
            wf.Done();
            q.wants.push_back(want);
        }
        f.Done();
        out.push_back(std::move(q));
    }
    return out;
}

// The order of the table is the order of unlocking, and the level checks below hold the author to
// it. Theme indices and clashes with quest IDs need the other tables and are checked later by
// CheckProgressionContent.
std::vector<SkinDef> ParseSkins(const std::string& text, const std::string& file) {
    const json doc = ParseJson(text, file);
    const json& list = TopList(doc, file, "skins");
    if (list.empty()) throw ContentError(file, "(file)", "needs at least one skin");
    std::vector<SkinDef> out;
    std::set<std::string> ids;
    for (std::size_t i = 0; i < list.size(); ++i) {
        JsonFields f = JsonFields::Object(file, "skins[" + std::to_string(i) + "]", list[i]);
        SkinDef s;
        s.ID = f.Text("ID");
        // Built by hand because `f` was opened before the ID was known. The nested patterns use
        // it, so their errors name the skin as well as its index.
        const std::string entry = f.entry() + " (" + s.ID + ")";
        if (!IsKeySafe(s.ID)) f.Fail("\"ID\" must be letters, digits and underscores, starting with a letter");
        // The bare ID is a saved key: it may not be one of the fixed keys.
        if (s.ID == "Skins") f.Fail("\"ID\" may not be \"Skins\", a saved key of its own");
        if (!ids.insert(s.ID).second) f.Fail("\"ID\" " + s.ID + " is used by an earlier skin");
        s.levelToUnlock = f.Int("levelToUnlock");
        if (i == 0 && s.levelToUnlock != 1) f.Fail("the first skin is worn from the start: its levelToUnlock must be 1");
        // Levels must climb strictly: 1, 3, 5 passes, while 1, 3, 3 fails at the third skin.
        // out.back() exists here because every earlier skin was pushed before the loop moved on.
        if (i > 0 && s.levelToUnlock <= out.back().levelToUnlock)
            f.Fail("levelToUnlock must climb: above the previous skin's " + std::to_string(out.back().levelToUnlock));
        // -1 stands for a skin without a theme of its own. Other values index the themes table,
        // whose size is not known here.
        s.theme = f.Int("theme", -1);
        s.tone = f.Colour("tone");
        // Without an authored shade, the tone is moved 12% towards black, so a channel of 0.5
        // becomes 0.44. The tone must therefore be read first.
        s.toneShade = f.Colour("toneShade", eng::Lerp(s.tone, eng::Rgba::Black(), 0.12f));
        s.sleeve = f.Colour("sleeve");
        s.nails = f.Colour("nails");
        if (f.Has("pattern")) s.pattern = ReadPatternValue(file, entry + ".pattern", f.Get("pattern"), false);
        if (f.Has("sleevePattern"))
            s.sleevePattern = ReadPatternValue(file, entry + ".sleevePattern", f.Get("sleevePattern"), false);
        if (f.Has("accessories")) {
            std::set<std::string> seen;
            for (const json& a : f.List("accessories")) {
                // An entry that is not a string becomes an empty name, which matches no accessory
                // and so ends in the "unknown accessory" error below, not in a type error of the
                // JSON library.
                const std::string name = a.is_string() ? a.get<std::string>() : std::string();
                static const std::pair<const char*, Accessory> kNames[] = {
                    {"watch", Accessory::watch}, {"bracelet", Accessory::bracelet}, {"sweatband", Accessory::sweatband},
                    {"rings", Accessory::rings}, {"claws", Accessory::claws},       {"spikes", Accessory::spikes},
                    {"bolts", Accessory::bolts}};
                bool known = false;
                for (const auto& [n, kind] : kNames)
                    if (name == n) {
                        known = true;
                        s.accessories.push_back(kind);
                    }
                if (!known) f.Fail("unknown accessory \"" + name + "\"");
                if (!seen.insert(name).second) f.Fail("accessory \"" + name + "\" is listed twice");
            }
        }
        // The fallback is the value the new SkinDef already holds, so leaving the field out keeps
        // the struct's default.
        s.accessoryColor = f.Colour("accessoryColor", s.accessoryColor);
        s.accessoryAccent = f.Colour("accessoryAccent", s.accessoryAccent);
        f.Done();
        out.push_back(std::move(s));
    }
    return out;
}

// Skins point at themes by their position in this list, so inserting, removing or moving a theme
// shifts the meaning of the `theme` numbers in the skins table.
std::vector<ThemeDef> ParseThemes(const std::string& text, const std::string& file) {
    const json doc = ParseJson(text, file);
    const json& list = TopList(doc, file, "themes");
    if (list.size() < 2) throw ContentError(file, "(file)", "needs at least two themes (a won level moves to another)");
    std::vector<ThemeDef> out;
    std::set<std::string> names;
    for (std::size_t i = 0; i < list.size(); ++i) {
        JsonFields f = JsonFields::Object(file, "themes[" + std::to_string(i) + "]", list[i]);
        ThemeDef t;
        t.name = f.Text("name");
        const std::string entry = f.entry() + " (" + t.name + ")";
        if (!names.insert(t.name).second) f.Fail("name " + t.name + " is used by an earlier theme");
        // Read before the surfaces because they are the fallback for every surface that gives no
        // highlight or shadow of its own.
        const eng::Rgba highlight = f.Colour("highlight");
        const eng::Rgba shadow = f.Colour("shadow");
        // Reads one surface in either of two forms: a plain colour string, which takes the theme's
        // highlight and shadow, or an object with "main" and optional overrides. With `textured`
        // set, only the object form with a "texture" passes.
        const auto surface = [&](const char* key, bool textured) {
            ToonDef d;
            d.highlight = highlight;
            d.shadow = shadow;
            const json& v = f.Get(key);
            const std::string where = entry + "." + key;
            if (v.is_string()) {
                JsonFields s(file, where, v);
                d.main = s.ParseColour(v, "\"" + std::string(key) + "\"");
                // The colour is parsed before this refusal, so a malformed colour is reported
                // first. The return below is reached only by surfaces that need no texture.
                if (textured) s.Fail("needs a texture: write it as an object with \"main\" and \"texture\"");
                return d;
            }
            JsonFields s = JsonFields::Object(file, where, v);
            d.main = s.Colour("main");
            d.highlight = s.Colour("highlight", highlight);
            d.shadow = s.Colour("shadow", shadow);
            // The last argument asks for a whole texture, so the first entry of "colors" is the
            // base.
            if (textured)
                d.texture = ReadPatternValue(file, where + ".texture", s.Get("texture"), true);
            else if (s.Has("texture"))
                s.Fail("only the floor (\"ground\") and the curved stands (\"curveStand\") show a texture");
            s.Done();
            return d;
        };
        t.ceiling = surface("ceiling", false);
        t.desk = surface("desk", false);
        t.desk3 = surface("desk3", false);
        t.door1 = surface("door1", false);
        t.door2 = surface("door2", false);
        t.light = surface("light", false);
        t.metal1 = surface("metal1", false);
        t.wall = surface("wall", false);
        t.ground = surface("ground", true);
        const std::vector<float> tiling = f.Numbers("groundTiling", 2);
        t.groundTiling = eng::Vec2(tiling[0], tiling[1]);
        if (t.groundTiling.x <= 0.0f || t.groundTiling.y <= 0.0f) f.Fail("\"groundTiling\" must be above 0");
        // Testing the larger number is enough: both are above 0 by the line before, so if the
        // larger is within 1000 the smaller is too. A tiling of 4 by 1200 is judged by its 1200.
        f.Range(std::max(t.groundTiling.x, t.groundTiling.y), 0.0f, 1000.0f, "\"groundTiling\"");
        t.standLine = f.Colour("standLine");
        t.curveStand = surface("curveStand", true);
        f.Done();
        out.push_back(std::move(t));
    }
    return out;
}

// The check across tables comes last because it needs all three lists and the track's catalogue.
// An error in any step throws, so a caller never receives content that is partly read or
// unchecked.
ProgressionContent LoadProgressionContent(const TrackContent& track, const std::string& dir) {
    ProgressionContent p;
    p.quests = ParseQuests(ReadContentFile(dir, "quests.json"));
    p.skins = ParseSkins(ReadContentFile(dir, "skins.json"));
    p.themes = ParseThemes(ReadContentFile(dir, "themes.json"));
    CheckProgressionContent(p, track);
    return p;
}

}  // namespace content
