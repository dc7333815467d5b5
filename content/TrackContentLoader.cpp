// Reading the track tables. The only file of the track content that parses JSON.
#include <cmath>
#include <set>
#include <string>

#include "content/JsonFields.h"
#include "content/TrackContent.h"

namespace content {

using nlohmann::json;

namespace {

// The ranges of the authored numbers: wide enough for any tuning, narrow enough that nothing
// derived from them (item counts, distances, the physics world's bounds) can hang or overflow.
constexpr int kMaxLives = 10;              // the life display has room for ten
constexpr int kMaxBudget = 100'000'000;    // money sums stay far from 32-bit overflow
constexpr int kMaxPrice = 1'000'000;
constexpr float kMaxSpeed = 20.0f;         // the hand's speed along the track, m/s
constexpr float kMaxSpeedStep = 5.0f;
constexpr float kMaxStandLength = 30.0f;   // metres
constexpr float kMaxGap = 5.0f;
constexpr float kMinItemSide = 0.01f;      // metres: items the physics can hold and the hand can touch
constexpr float kMaxItemSide = 2.0f;
constexpr float kMaxPush = 2000.0f;
// At the limit that is 210 items a stack, so the 12 stacks allowed below come to at most 2520 on
// one stand.
constexpr int kMaxStackBase = 20;          // a pyramid of base b holds up to b(b+1)/2 items
constexpr std::size_t kMaxRows = 12;
constexpr std::size_t kMaxStacks = 12;
constexpr std::size_t kMaxObstacles = 32;
constexpr std::size_t kMaxProfilePoints = 64;
constexpr std::size_t kMaxCatalogueItems = 1000;
constexpr std::size_t kMaxStandsPerList = 200;
constexpr std::size_t kMaxAuthoredLevels = 1000;
constexpr int kMaxAuthoredLevel = 100'000;

// Fail does not return, so code after a Check may rely on its rule. The message is built even when
// the rule holds, which is fine at load time but would be wasteful in a per-frame path.
void Check(const JsonFields& e, bool ok, const std::string& rule) {
    if (!ok) e.Fail(rule);
}

// Reads one level record, either the default or an authored one. Fields with a second argument
// keep the Level type's own default when left out; level and maxMoney have none. Only the rules
// common to both kinds of record are tested here, and ParseLevels adds those on the level number.
game::Level ReadLevel(const JsonFields& e) {
    game::Level l;
    l.level = e.Int("level");
    l.maxMoney = e.Int("maxMoney");
    l.minPrice = e.Int("minPrice", l.minPrice);
    l.maxPrice = e.Int("maxPrice", l.maxPrice);
    l.minDifficulty = e.Int("minDifficulty", l.minDifficulty);
    l.maxDifficulty = e.Int("maxDifficulty", l.maxDifficulty);
    l.linearPathChance = e.Float("linearPathChance", l.linearPathChance);
    l.curvePathChance = e.Float("curvePathChance", l.curvePathChance);
    // The key's spelling is part of the file format: correcting it here alone would stop it
    // matching the tables.
    l.curvePathMaxLenght = e.Int("curvePathMaxLenght", l.curvePathMaxLenght);
    l.pyramidChance = e.Float("pyramidChance", l.pyramidChance);
    l.pyramidMaxLenght = e.Int("pyramidMaxLenght", l.pyramidMaxLenght);
    l.perfectChance = e.Float("perfectChance", l.perfectChance);
    l.startSpeed = e.Float("startSpeed", l.startSpeed);
    l.maxSpeed = e.Float("maxSpeed", l.maxSpeed);
    l.speedStep = e.Float("speedStep", l.speedStep);
    l.maxLife = e.Int("maxLife", l.maxLife);
    e.Done();

    // Several fields are tested twice: first against the rule of the game, with a message that
    // explains it, then against the loader's upper limit. A maxLife of 0 fails here, one of 11 on
    // the next line.
    Check(e, l.maxLife >= 1, "maxLife must be at least 1");
    e.Range(l.maxLife, 1, kMaxLives, "maxLife");
    Check(e, l.maxMoney > 0, "maxMoney must be above 0");
    e.Range(l.maxMoney, 1, kMaxBudget, "maxMoney");
    // minPrice needs no upper limit of its own, because it may not exceed maxPrice, which the next
    // line holds to kMaxPrice.
    Check(e, l.minPrice >= 0 && l.minPrice <= l.maxPrice, "minPrice must be at least 0 and at most maxPrice");
    e.Range(l.maxPrice, 0, kMaxPrice, "maxPrice");
    Check(e, l.minDifficulty >= 0 && l.maxDifficulty <= 10 && l.minDifficulty <= l.maxDifficulty,
          "the difficulty window must lie in 0..10 with minDifficulty at most maxDifficulty");
    for (float c : {l.linearPathChance, l.curvePathChance, l.pyramidChance, l.perfectChance})
        Check(e, c >= 0.0f && c <= 1.0f, "every chance must lie in 0..1");
    // The chances need not add up to 1: 0.6, 0.6, 0 and 0 pass. Four zeros would leave no kind of
    // stand to choose.
    Check(e, l.linearPathChance + l.curvePathChance + l.pyramidChance + l.perfectChance > 0.0f,
          "at least one chance must be above 0");
    Check(e, l.curvePathMaxLenght >= 1 && l.curvePathMaxLenght <= 10, "curvePathMaxLenght must lie in 1..10");
    Check(e, l.pyramidMaxLenght >= 1 && l.pyramidMaxLenght <= 10, "pyramidMaxLenght must lie in 1..10");
    // startSpeed is capped through maxSpeed. The strict test on speedStep matters, because the
    // range below would let 0 through.
    Check(e, l.startSpeed >= 0.0f && l.maxSpeed >= l.startSpeed && l.speedStep > 0.0f,
          "speeds must satisfy 0 <= startSpeed <= maxSpeed and speedStep > 0");
    e.Range(l.maxSpeed, 0.0f, kMaxSpeed, "maxSpeed");
    e.Range(l.speedStep, 0.0f, kMaxSpeedStep, "speedStep");
    return l;
}

Shelf ReadShelf(const JsonFields& e, const char* key) {
    const std::string s = e.Text(key);
    if (s == "low") return Shelf::low;
    if (s == "mid") return Shelf::mid;
    if (s == "high") return Shelf::high;
    // No return follows because Fail throws; the three names above are the only way out with a
    // value.
    e.Fail(std::string("\"") + key + "\" must be low, mid or high");
}

// A straight stand's row names its shelf. A curve's row follows the profile instead, so it is read
// without one and keeps the default value.
RowDef ReadRow(const JsonFields& e, bool withShelf, float standLength) {
    RowDef r;
    if (withShelf) r.shelf = ReadShelf(e, "shelf");
    r.from = e.Float("from");
    r.length = e.Float("length");
    r.gap = e.Float("gap", 0.0f);
    e.Done();
    Check(e, r.from >= 0.0f, "a row starts at 0 or later");
    Check(e, r.length >= 0.1f && r.length <= 10.0f, "a row's length must lie in 0.1..10");
    Check(e, r.gap >= 0.0f, "a row's gap must be at least 0");
    e.Range(r.gap, 0.0f, kMaxGap, "a row's gap");
    // The slack absorbs float rounding: a row from 1.2 with length 2.8 must fit a stand of 4.0
    // even if the sum comes out a hair above it.
    Check(e, r.from + r.length <= standLength + 1e-4f, "a row must end within its stand");
    return r;
}

// `kindChoice`: the stand may say whether it is straight or curved (the first and perfect stands).
StandDef ReadStand(const std::string& file, const std::string& name, const json& j, game::StandType kind,
                   bool kindChoice, bool perfect) {
    JsonFields e = JsonFields::Object(file, name, j);
    StandDef s;
    s.ID = e.Text("ID");
    // From here on errors carry the ID beside the list position, as in "linear[2] (someID)". The
    // names of rows, stacks and obstacles are built from this entry name, so the renaming has to
    // come before them.
    e.Rename(name + " (" + s.ID + ")");
    s.kind = kind;
    s.perfect = perfect;
    // The first stand and the perfect ones may choose, with linear as the default. In the other
    // lists a stated kind only confirms the list. Pyramid entries must leave the key out: the word
    // pyramid is not accepted, and linear or curve would not match their list.
    if (kindChoice || e.Has("kind")) {
        const std::string k = e.Text("kind", "linear");
        if (k == "linear") s.kind = game::StandType::linear;
        else if (k == "curve") s.kind = game::StandType::curve;
        else e.Fail("\"kind\" must be linear or curve (their items come from the catalogue)");
        Check(e, kindChoice || s.kind == kind, "\"kind\" must match the list the stand is in");
    }
    s.difficulty = e.Int("difficulty");
    s.weight = e.Float("weight", 1.0f);
    s.length = e.Float("length");
    s.allowedID = e.Texts("allowedID");
    s.excludeItems = e.Texts("excludeItems");
    Check(e, !s.ID.empty(), "\"ID\" must not be empty");
    Check(e, s.difficulty >= 1 && s.difficulty <= 100, "difficulty must lie in 1..100");
    Check(e, s.weight >= 0.0f && s.weight <= 1.0f, "weight must lie in 0..1");
    Check(e, s.length >= 0.5f, "length must be at least 0.5 (the next piece must start further along)");
    e.Range(s.length, 0.5f, kMaxStandLength, "length");

    // Branches on the stand's own kind, not on the parameter, since a perfect stand may have
    // chosen curve. The last branch is reached only from the pyramid list, as no stand can choose
    // that kind.
    if (s.kind == game::StandType::linear) {
        const json& rows = e.List("rows");
        Check(e, rows.size() <= kMaxRows, "a stand carries at most " + std::to_string(kMaxRows) + " rows");
        for (std::size_t i = 0; i < rows.size(); ++i)
            s.rows.push_back(ReadRow(JsonFields::Object(file, e.entry() + ".rows[" + std::to_string(i) + "]", rows[i]),
                                     true, s.length));
    } else if (s.kind == game::StandType::curve) {
        const json& profile = e.List("profile");
        const std::string pairs = "\"profile\" must be a list of [z, height] pairs";
        // Tested before the loop, so an overlong list is refused without converting its points.
        Check(e, profile.size() <= kMaxProfilePoints,
              "a curve's profile has at most " + std::to_string(kMaxProfilePoints) + " points");
        for (const json& p : profile) {
            if (!p.is_array() || p.size() != 2) e.Fail(pairs);
            // x holds the distance along the stand and y the hand's height there; the checks below
            // depend on that order.
            s.profile.emplace_back(e.ToFloat(p[0], pairs), e.ToFloat(p[1], pairs));
        }
        // Has to come before the next check, because front() and back() are undefined on an empty
        // vector.
        Check(e, s.profile.size() >= 2, "a curve's profile needs at least two points");
        // The start must be exactly 0, which JSON and float both represent exactly. The end gets a
        // small tolerance, as two decimal numbers may round differently.
        Check(e, s.profile.front().x == 0.0f && std::abs(s.profile.back().x - s.length) < 1e-4f,
              "a curve's profile must run from z 0 to the stand's length");
        // Strictly rising, so that each z has one height and no segment has zero length: z values
        // 0, 2, 2, 4 fail at the third point.
        for (std::size_t i = 1; i < s.profile.size(); ++i)
            Check(e, s.profile[i].x > s.profile[i - 1].x, "a curve's profile must go forward along z");
        // The limits come from kHandHeights, but the message spells them out as numbers, so a
        // change to the heights needs the text changed too.
        for (const eng::Vec2& p : s.profile)
            Check(e, p.y >= kHandHeights[0] - 1e-4f && p.y <= kHandHeights[2] + 1e-4f,
                  "a curve's heights must lie between the lowest and highest hand heights (0.36..1.23)");
        s.row = ReadRow(JsonFields::Object(file, e.entry() + ".row", e.Get("row")), false, s.length);
    } else {
        const json& stacks = e.List("stacks");
        Check(e, stacks.size() <= kMaxStacks, "a pyramid stand carries at most " + std::to_string(kMaxStacks) + " stacks");
        for (std::size_t i = 0; i < stacks.size(); ++i) {
            // Each stack gets its own entry name, so an error points at the stack and not just at
            // the stand.
            JsonFields se = JsonFields::Object(file, e.entry() + ".stacks[" + std::to_string(i) + "]", stacks[i]);
            StackDef st;
            st.item = se.Text("item");
            st.from = se.Float("from");
            st.base = se.Int("base");
            st.layers = se.Int("layers");
            se.Done();
            // Each layer is one item shorter than the one below, so a base of 4 ends in a single
            // item at layer 4 and a fifth layer would be empty. Because layers may not exceed
            // base, the limit on base bounds both.
            Check(se, st.base >= 1 && st.layers >= 1 && st.layers <= st.base, "a stack needs 1 <= layers <= base");
            se.Range(st.base, 1, kMaxStackBase, "a stack's base");
            // Only the start is tested here. Whether the item exists can't be known without the
            // catalogue, so that is left to CheckTrackContent.
            Check(se, st.from >= 0.0f && st.from < s.length, "a stack must start within its stand");
            s.stacks.push_back(st);
        }
        Check(e, !s.stacks.empty(), "a pyramid stand needs at least one stack");
    }
    // Obstacles may be left out on every kind of stand, and without them the loop and the shelf
    // rule below pass trivially.
    const json& obstacles = e.ListOrEmpty("obstacles");
    Check(e, obstacles.size() <= kMaxObstacles,
          "a stand carries at most " + std::to_string(kMaxObstacles) + " obstacles");
    for (std::size_t i = 0; i < obstacles.size(); ++i) {
        JsonFields oe = JsonFields::Object(file, e.entry() + ".obstacles[" + std::to_string(i) + "]", obstacles[i]);
        ObstacleDef o;
        // Shelves exist only on straight stands. On the other kinds the position is still read,
        // and the kind check below then refuses the obstacle with the reason that fits the stand.
        if (s.kind == game::StandType::linear) o.shelf = ReadShelf(oe, "shelf");
        o.at = oe.Float("at");
        oe.Done();
        Check(oe, o.at >= 0.0f && o.at <= s.length, "an obstacle must stand within its stand");
        Check(oe, s.kind == game::StandType::linear,
              s.kind == game::StandType::curve
                  ? "a curved stand carries no obstacles: the hand rides its curve and cannot steer round them"
                  : "a pyramid stand carries no obstacles: its table lies between the hand's heights");
        s.obstacles.push_back(o);
    }
    // A careful player gets past every straight stand by riding one height from end to end.
    bool guarded[3] = {false, false, false};
    // The Shelf values 0, 1 and 2 serve as indices. One obstacle blocks its shelf for the whole
    // length, wherever it stands: low at 1, mid at 2 and high at 3 is refused even though a player
    // could weave through, while low, low and high pass with mid free.
    for (const ObstacleDef& o : s.obstacles) guarded[static_cast<int>(o.shelf)] = true;
    Check(e, !(guarded[0] && guarded[1] && guarded[2]), "obstacles must leave one shelf free along the whole stand");
    e.Done();
    return s;
}

ItemShape ReadShape(const JsonFields& e) {
    // A linear search over the spelled-out names. A new ItemShape needs a line here before the
    // catalogue can use it.
    static const std::pair<const char*, ItemShape> names[] = {
        {"can", ItemShape::can},     {"bottle", ItemShape::bottle}, {"box", ItemShape::box},   {"jar", ItemShape::jar},
        {"fruit", ItemShape::fruit}, {"carton", ItemShape::carton}, {"tube", ItemShape::tube}, {"cup", ItemShape::cup},
        {"ball", ItemShape::ball},   {"toy", ItemShape::toy},       {"gadget", ItemShape::gadget},
        {"plant", ItemShape::plant}, {"ring", ItemShape::ring},     {"gem", ItemShape::gem}};
    const std::string s = e.Text("shape");
    for (const auto& [n, v] : names)
        if (s == n) return v;
    e.Fail("unknown shape \"" + s + "\"");
}

}  // namespace

LevelTable ParseLevels(const std::string& text, const std::string& file) {
    const json root = ParseJson(text, file);
    JsonFields top = JsonFields::Object(file, "(file)", root);
    LevelTable t;
    // The default goes through the same reading and rules as an authored level. Its record is then
    // opened again below, for the two rules that hold for the default alone.
    t.levelDefault = ReadLevel(JsonFields::Object(file, "default", top.Get("default")));
    {
        JsonFields d = JsonFields::Object(file, "default", top.Get("default"));
        Check(d, t.levelDefault.level == -1, "the default record's level must be -1 (a generated level)");
        Check(d, t.levelDefault.maxMoney > 7000,
              "the default record's maxMoney must be above 7000, so every generated budget is positive");
    }
    const json& levels = top.List("levels");
    // Thrown directly because no entry is open for the list itself; the position given is the
    // list's key.
    if (levels.size() > kMaxAuthoredLevels)
        throw ContentError(file, "levels", "at most " + std::to_string(kMaxAuthoredLevels) + " level records");
    std::set<int> numbers;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string name = "levels[" + std::to_string(i) + "]";
        game::Level l = ReadLevel(JsonFields::Object(file, name, levels[i]));
        // The number is known only after reading, so the record is opened again under a name that
        // includes it, for the checks below to report.
        JsonFields e = JsonFields::Object(file, name + " (level " + std::to_string(l.level) + ")", levels[i]);
        Check(e, l.level >= 1, "an authored level's number must be at least 1");
        e.Range(l.level, 1, kMaxAuthoredLevel, "an authored level's number");
        // insert both records the number and reports whether it was new. Order and gaps don't
        // matter: records 1, 5, 2 pass, a second 5 fails.
        Check(e, numbers.insert(l.level).second, "each level number has one record");
        t.levels.push_back(l);
    }
    top.Done();
    return t;
}

std::vector<game::PriceColorRange> ParsePriceBands(const std::string& text, const std::string& file) {
    const json root = ParseJson(text, file);
    JsonFields top = JsonFields::Object(file, "(file)", root);
    std::vector<game::PriceColorRange> bands;
    const json& list = top.List("bands");
    for (std::size_t i = 0; i < list.size(); ++i) {
        JsonFields e = JsonFields::Object(file, "bands[" + std::to_string(i) + "]", list[i]);
        game::PriceColorRange b;
        b.name = e.Text("name");
        // Errors up to here can give only the position in the list; later ones also name the band.
        e.Rename("bands[" + std::to_string(i) + "] (" + b.name + ")");
        b.priceMin = e.Int("priceMin");
        b.priceMax = e.Int("priceMax");
        b.colorBack = e.Colour("colorBack");
        b.colorText = e.Colour("colorText");
        e.Done();
        // With bands of 0 to 10 and 10 to 50, a price of 10 belongs to the second alone. Only
        // priceMin is held to kMaxPrice, since a band that includes the highest price has to end
        // above it.
        Check(e, b.priceMin < b.priceMax, "priceMin must be below priceMax (priceMax is excluded)");
        e.Range(b.priceMin, 0, kMaxPrice, "priceMin");
        // The distance is the smallest over four kinds of vision, so a pair that fails for one of
        // them fails altogether. Text on its tag needs three times the distance asked between two
        // bands below.
        Check(e, ColourBlindSafeDistance(b.colorBack, b.colorText) >= 0.3f,
              "the text must stand out from its tag for every kind of colour vision");
        // Compares with the bands read so far, which covers each pair once. The band is added only
        // afterwards; otherwise it would meet itself at distance 0 and fail.
        for (const auto& other : bands)
            Check(e, ColourBlindSafeDistance(b.colorBack, other.colorBack) >= 0.1f,
                  "its colour must stay distinguishable from band " + other.name + " for every kind of colour vision");
        bands.push_back(b);
    }
    top.Done();
    if (bands.empty()) throw ContentError(file, "bands", "at least one price band is needed");
    return bands;
}

std::vector<ItemDef> ParseCatalogue(const std::string& text, const std::string& file) {
    const json root = ParseJson(text, file);
    JsonFields top = JsonFields::Object(file, "(file)", root);
    std::vector<ItemDef> items;
    std::set<std::string> names;
    const json& list = top.List("items");
    for (std::size_t i = 0; i < list.size(); ++i) {
        JsonFields e = JsonFields::Object(file, "items[" + std::to_string(i) + "]", list[i]);
        ItemDef d;
        d.name = e.Text("name");
        e.Rename("items[" + std::to_string(i) + "] (" + d.name + ")");
        d.price = e.Int("price");
        d.shape = ReadShape(e);
        // Asks for exactly three numbers, which the indexing on the next line relies on; their
        // order is width, height, depth.
        const std::vector<float> size = e.Numbers("size", 3);
        d.size = eng::Vec3(size[0], size[1], size[2]);
        d.color = e.Colour("color");
        d.accent = e.Colour("accent");
        const std::vector<float> push = e.Numbers("push", 2);
        d.pushMin = push[0];
        d.pushMax = push[1];
        // Most entries can leave this out: a missing assortment counts as normal, which also makes
        // the item not collectable.
        const std::string a = e.Text("assortment", "normal");
        if (a == "normal") d.assortment = Assortment::normal;
        else if (a == "quest") d.assortment = Assortment::quest;
        else if (a == "reward") d.assortment = Assortment::reward;
        else e.Fail("\"assortment\" must be normal, quest or reward");
        d.weight = e.Float("weight", 1.0f);
        e.Done();
        Check(e, !d.name.empty() && d.name.find("(Clone)") == std::string::npos,
              "a name must not be empty or contain (Clone)");
        // Names are the keys by which stacks and exclusion lists refer to items, so a duplicate
        // would make those references ambiguous.
        Check(e, names.insert(d.name).second, "each item name is used once");
        Check(e, d.price >= 0, "price must be at least 0");
        e.Range(d.price, 0, kMaxPrice, "price");
        Check(e, d.size.x > 0.0f && d.size.y > 0.0f && d.size.z > 0.0f, "every size must be above 0");
        // Narrower than the check above, which is there for its clearer message: a side of 0.005
        // passes that one and fails here.
        for (float side : {d.size.x, d.size.y, d.size.z}) e.Range(side, kMinItemSide, kMaxItemSide, "every size");
        // pushMin lies between 0 and pushMax, so limiting pushMax on the next line bounds both.
        Check(e, d.pushMin >= 0.0f && d.pushMin <= d.pushMax, "push must be [min, max] with 0 <= min <= max");
        e.Range(d.pushMax, 0.0f, kMaxPush, "push");
        Check(e, d.weight >= 0.0f && d.weight <= 1.0f, "weight must lie in 0..1");
        items.push_back(d);
    }
    top.Done();
    // Both counts are tested after the whole list is read, so a broken entry is reported before
    // the list's length.
    if (items.empty()) throw ContentError(file, "items", "the catalogue needs at least one item");
    if (items.size() > kMaxCatalogueItems)
        throw ContentError(file, "items", "the catalogue holds at most " + std::to_string(kMaxCatalogueItems) + " items");
    return items;
}

StandTable ParseStands(const std::string& text, const std::string& file) {
    const json root = ParseJson(text, file);
    JsonFields top = JsonFields::Object(file, "(file)", root);
    StandTable t;
    // The opening stand may choose its kind but is not marked perfect.
    t.first = ReadStand(file, "first", top.Get("first"), game::StandType::linear, true, false);
    // Pairs each key with the vector it fills, so one loop reads the four lists under the same
    // rules.
    const std::pair<const char*, std::vector<StandDef>*> lists[] = {
        {"linear", &t.linear}, {"curve", &t.curve}, {"pyramid", &t.pyramid}, {"perfect", &t.perfect}};
    // Starts with the first stand's ID, so no listed stand can reuse it; the set spans all lists,
    // not each one separately.
    std::set<std::string> ids{t.first.ID};
    for (const auto& [key, out] : lists) {
        const json& list = top.List(key);
        const std::string k = key;
        // Perfect stands start out as linear here, and ReadStand lets them change to curve.
        const game::StandType kind = k == "curve" ? game::StandType::curve
                                     : k == "pyramid" ? game::StandType::pyramid
                                                      : game::StandType::linear;
        if (list.size() > kMaxStandsPerList)
            throw ContentError(file, k, "a list holds at most " + std::to_string(kMaxStandsPerList) + " stands");
        for (std::size_t i = 0; i < list.size(); ++i) {
            // The two flags coincide: the perfect list is the one whose stands may choose their
            // kind and the one whose stands are marked perfect.
            StandDef s = ReadStand(file, k + "[" + std::to_string(i) + "]", list[i], kind, k == "perfect", k == "perfect");
            if (!ids.insert(s.ID).second)
                throw ContentError(file, k + "[" + std::to_string(i) + "] (" + s.ID + ")", "each stand ID is used once");
            // The move comes last because the duplicate check and its message still need the ID;
            // the set keeps its own copy.
            out->push_back(std::move(s));
        }
    }
    top.Done();
    return t;
}

std::vector<game::FovAspectData> ParseFovTable(const std::string& text, const std::string& file) {
    const json root = ParseJson(text, file);
    JsonFields top = JsonFields::Object(file, "(file)", root);
    // The note is read and its value dropped, so nothing of it reaches the table.
    top.Text("note", "");
    std::vector<game::FovAspectData> table;
    const json& list = top.List("entries");
    for (std::size_t i = 0; i < list.size(); ++i) {
        JsonFields e = JsonFields::Object(file, "entries[" + std::to_string(i) + "]", list[i]);
        game::FovAspectData d;
        d.name = e.Text("name");
        d.aspect = e.Float("aspect");
        d.fov = e.Float("fov");
        e.Done();
        // Aspect is height over width, so a 1080 x 1920 portrait screen is about 1.78 and the same
        // screen on its side about 0.56. Entries stay in file order; nothing is sorted here.
        e.Range(d.aspect, 0.1f, 10.0f, "aspect (screen height / width)");
        e.Range(d.fov, 5.0f, 120.0f, "fov (vertical, degrees)");
        table.push_back(d);
    }
    top.Done();
    return table;
}

TrackContent LoadTrackContent(const std::string& dir) {
    TrackContent c;
    c.levels = ParseLevels(ReadContentFile(dir, "levels.json"), "levels.json");
    c.bands = ParsePriceBands(ReadContentFile(dir, "price_bands.json"), "price_bands.json");
    c.catalogue = ParseCatalogue(ReadContentFile(dir, "catalogue.json"), "catalogue.json");
    c.stands = ParseStands(ReadContentFile(dir, "stands.json"), "stands.json");
    c.fovTable = ParseFovTable(ReadContentFile(dir, "fov.json"), "fov.json");
    CheckTrackContent(c);
    return c;
}

}  // namespace content
