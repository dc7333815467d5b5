// The rules that tie the track tables together, and the colour-vision check of the price bands.
#include <algorithm>
#include <cmath>
#include <string>

#include "content/TrackContent.h"

namespace content {

// The base class is initialised before the members, so the message is joined from the parameters
// while they are still whole. Only afterwards is each one moved into its field.
ContentError::ContentError(std::string file_, std::string entry_, std::string rule_)
    : std::runtime_error(file_ + ": " + entry_ + ": " + rule_), file(std::move(file_)), entry(std::move(entry_)),
      rule(std::move(rule_)) {}

// Scans the catalogue in order, so with duplicate names the first entry wins. The pointer leads
// into the catalogue itself and dangles once that vector is changed or destroyed.
const ItemDef* TrackContent::FindItem(const std::string& name) const {
    for (const ItemDef& d : catalogue)
        if (d.name == name) return &d;
    return nullptr;
}

std::string DefaultContentDir() { return PLINKORA_CONTENT_DIR; }

// ---- colour vision --------------------------------------------------------------------------------

namespace {

struct Lab {
    float L, a, b;
};

// Decodes one sRGB channel to linear light, because the matrices below work on linear values. For
// example 0.5 becomes about 0.214.
float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// Simulated dichromat vision in linear RGB (Machado, Oliveira and Fernandes 2009, severity 1).
const float kVision[4][9] = {
    {1, 0, 0, 0, 1, 0, 0, 0, 1},
    {0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f, 0.099216f, -0.003882f, -0.048116f, 1.051998f},
    {0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f, 0.047413f, -0.011820f, 0.042940f, 0.968881f},
    {1.255528f, -0.076749f, -0.178779f, -0.078411f, 0.930809f, 0.147602f, 0.004733f, 0.691367f, 0.303900f},
};

// The matrix m is read row by row, three weights per output channel. Some weights are negative, so
// results can leave 0..1: pure blue under the second matrix gives red -0.204868, which the clamp
// lifts to 0 before the cube roots.
Lab OkLab(const eng::Rgba& c, const float* m) {
    const float r0 = ToLinear(c.r), g0 = ToLinear(c.g), b0 = ToLinear(c.b);
    const float r = std::clamp(m[0] * r0 + m[1] * g0 + m[2] * b0, 0.0f, 1.0f);
    const float g = std::clamp(m[3] * r0 + m[4] * g0 + m[5] * b0, 0.0f, 1.0f);
    const float b = std::clamp(m[6] * r0 + m[7] * g0 + m[8] * b0, 0.0f, 1.0f);
    const float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
    const float mm = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
    const float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
    return {0.2104542553f * l + 0.7936177850f * mm - 0.0040720468f * s,
            1.9779984951f * l - 2.4285922050f * mm + 0.4505937099f * s,
            0.0259040371f * l + 0.7827717662f * mm - 0.8086757660f * s};
}

}  // namespace

// Measures the pair under each matrix and keeps the smallest distance, so two colours score high
// only if they stay apart in all four views. The first matrix is the identity, which brings
// ordinary vision into the test. Equal colours give 0.
float ColourBlindSafeDistance(const eng::Rgba& a, const eng::Rgba& b) {
    float best = 1e9f;
    for (const auto& m : kVision) {
        const Lab x = OkLab(a, m), y = OkLab(b, m);
        best = std::min(best, std::sqrt((x.L - y.L) * (x.L - y.L) + (x.a - y.a) * (x.a - y.a) + (x.b - y.b) * (x.b - y.b)));
    }
    return best;
}

// ---- across tables ------------------------------------------------------------------------------

namespace {

const char* const kLevels = "levels.json";
const char* const kStands = "stands.json";

// Both ends count: a window of 2..3 takes difficulties 2 and 3. A minimum above the maximum
// matches nothing.
bool InWindow(const game::Level& l, const StandDef& s) {
    return l.minDifficulty <= s.difficulty && s.difficulty <= l.maxDifficulty;
}

// The result points into the given list, in its order, so that list must stay unchanged while the
// result is used.
std::vector<const StandDef*> Eligible(const game::Level& l, const std::vector<StandDef>& list) {
    std::vector<const StandDef*> out;
    for (const StandDef& s : list)
        if (InWindow(l, s)) out.push_back(&s);
    return out;
}

// An empty allowedID means no restriction, so any curved stand may follow.
bool Allows(const StandDef& before, const StandDef& curved) {
    return before.allowedID.empty() ||
           std::find(before.allowedID.begin(), before.allowedID.end(), curved.ID) != before.allowedID.end();
}

// The ordinary assortment offers the stand something in the window (collectables always count).
bool Stocked(const TrackContent& c, const game::Level& l, const StandDef& s) {
    for (const ItemDef& d : c.catalogue) {
        // Quest items pass this test; only reward items are skipped, the same split
        // BuildTrackAssets uses for itemsNormal.
        if (d.assortment == Assortment::reward) continue;
        if (std::find(s.excludeItems.begin(), s.excludeItems.end(), d.name) != s.excludeItems.end()) continue;
        // A collectable skips the price test but not the exclusion above. With prices 2..5, an
        // item at 5 counts and one at 6 counts only if collectable.
        if ((l.minPrice <= d.price && d.price <= l.maxPrice) || d.collectable()) return true;
    }
    return false;
}

std::string Window(const game::Level& l) {
    return std::to_string(l.minDifficulty) + ".." + std::to_string(l.maxDifficulty);
}

// Tests one level against the stand tables and the catalogue. The fail lambda throws, so the first
// broken rule ends the check and later lines may rely on the earlier rules.
void CheckLevel(const TrackContent& c, const game::Level& l, const std::string& entry) {
    const StandTable& t = c.stands;
    const auto linear = Eligible(l, t.linear);
    const auto curve = Eligible(l, t.curve);
    const auto pyramid = Eligible(l, t.pyramid);
    auto fail = [&](const std::string& rule) { throw ContentError(kLevels, entry, rule); };
    // A kind of stand with chance 0 is not needed, so an empty window for it is accepted.
    if (l.linearPathChance > 0 && linear.empty()) fail("no straight stand template has a difficulty in " + Window(l));
    if (l.curvePathChance > 0 && curve.empty()) fail("no curved stand template has a difficulty in " + Window(l));
    if (l.pyramidChance > 0 && pyramid.empty()) fail("no pyramid stand template has a difficulty in " + Window(l));
    // Perfect stands are not filtered by difficulty; one template anywhere in the table is enough.
    if (l.perfectChance > 0 && t.perfect.empty()) fail("perfectChance is above 0 but there is no perfect stand template");

    if (l.curvePathChance > 0) {
        // Every stand that can stand right before a curved one must allow one of this level's.
        std::vector<const StandDef*> before{&t.first};
        if (l.linearPathChance > 0) before.insert(before.end(), linear.begin(), linear.end());
        if (l.pyramidChance > 0) before.insert(before.end(), pyramid.begin(), pyramid.end());
        if (l.perfectChance > 0)
            for (const StandDef& s : t.perfect) before.push_back(&s);
        // Curved stands are tested as predecessors of other curved stands only from a maximum
        // length of 3 upwards.
        if (l.curvePathMaxLenght >= 3) before.insert(before.end(), curve.begin(), curve.end());
        for (const StandDef* b : before) {
            // One permitted successor is enough. With C1 and C2 in the window, an allowedID of C2
            // alone passes, while one naming only C9 fails.
            const bool any = std::any_of(curve.begin(), curve.end(), [&](const StandDef* cs) { return Allows(*b, *cs); });
            if (!any) fail("no curved stand of difficulty " + Window(l) + " may follow stand " + b->ID + " (its allowedID)");
        }
    }

    // Pyramids are left out because their stacks name their items outright, and CheckStand tests
    // those names. The first stand is included whatever its difficulty.
    std::vector<const StandDef*> filled{&t.first};
    if (l.linearPathChance > 0) filled.insert(filled.end(), linear.begin(), linear.end());
    if (l.curvePathChance > 0) filled.insert(filled.end(), curve.begin(), curve.end());
    if (l.perfectChance > 0)
        for (const StandDef& s : t.perfect) filled.push_back(&s);
    for (const StandDef* s : filled)
        if (!Stocked(c, l, *s))
            fail("the catalogue has no item priced " + std::to_string(l.minPrice) + ".." + std::to_string(l.maxPrice) +
                 " that stand " + s->ID + " does not exclude");
}

void CheckStand(const TrackContent& c, const StandDef& s, const std::string& list) {
    const std::string entry = list + " (" + s.ID + ")";
    auto fail = [&](const std::string& rule) { throw ContentError(kStands, entry, rule); };
    for (const std::string& id : s.allowedID) {
        // Looks through the whole curve table regardless of difficulty; whether a permitted curve
        // fits a given level is left to CheckLevel.
        const bool curved = std::any_of(c.stands.curve.begin(), c.stands.curve.end(),
                                        [&](const StandDef& cs) { return cs.ID == id; });
        if (!curved) fail("allowedID names " + id + ", which is not a curved stand");
    }
    for (const std::string& name : s.excludeItems)
        if (!c.FindItem(name)) fail("excludeItems names " + name + ", which is not in the catalogue");
    for (const StackDef& st : s.stacks) {
        const ItemDef* d = c.FindItem(st.item);
        // This throws on a missing item, so d is not null in the length test below.
        if (!d) fail("a stack names " + st.item + ", which is not in the catalogue");
        // Only the bottom layer is measured, as higher layers hold fewer items. The small
        // tolerance absorbs float rounding: four items 0.2 deep starting at 0.5 end at 1.3 and
        // pass on a stand 1.3 long.
        if (st.from + static_cast<float>(st.base) * d->size.z > s.length + 1e-4f)
            fail("the stack of " + st.item + " runs past the end of the stand");
    }
}

}  // namespace

// Returns quietly when every rule holds and otherwise throws a ContentError naming the table,
// entry and rule. Stands come first, so a bad name inside a stand is reported before any level
// that depends on it.
void CheckTrackContent(const TrackContent& c) {
    CheckStand(c, c.stands.first, "first");
    const std::pair<const char*, const std::vector<StandDef>*> lists[] = {
        {"linear", &c.stands.linear}, {"curve", &c.stands.curve}, {"pyramid", &c.stands.pyramid},
        {"perfect", &c.stands.perfect}};
    for (const auto& [name, list] : lists)
        for (std::size_t i = 0; i < list->size(); ++i)
            CheckStand(c, (*list)[i], std::string(name) + "[" + std::to_string(i) + "]");

    CheckLevel(c, c.levels.levelDefault, "default");
    for (std::size_t i = 0; i < c.levels.levels.size(); ++i)
        CheckLevel(c, c.levels.levels[i],
                   "levels[" + std::to_string(i) + "] (level " + std::to_string(c.levels.levels[i].level) + ")");
}

}  // namespace content
