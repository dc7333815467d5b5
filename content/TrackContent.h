#pragma once
// The authored track content: the level table, the price bands, the item catalogue and the stand
// templates, as read from content/data/*.json and checked against every rule the game relies on.
//
// Loading stops at the first violation with a ContentError naming the file, the entry and the rule
// (for example: levels.json: levels[3] (level 4): maxLife must be at least 1). The game never starts
// on content that breaks a rule.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/feedback/FovByAspect.h"
#include "game/track/Level.h"
#include "game/track/PriceColorRange.h"
#include "game/track/Stand.h"

namespace content {

class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string entry, std::string rule);
    const std::string file, entry, rule;
};

struct LevelTable {
    game::Level levelDefault;
    std::vector<game::Level> levels;
};

// How an item is drawn; the size gives its proportions.
enum class ItemShape { can, bottle, box, jar, fruit, carton, tube, cup, ball, toy, gadget, plant, ring, gem };
// Which catalogue lists an item belongs to.
enum class Assortment { normal, quest, reward };

struct ItemDef {
    std::string name;
    int price = 0;
    ItemShape shape = ItemShape::box;
    eng::Vec3 size{0.2f, 0.2f, 0.2f};  // width x, height y, depth z (along the shelf)
    eng::Rgba color;
    eng::Rgba accent;
    float pushMin = 0.0f;
    float pushMax = 0.0f;
    Assortment assortment = Assortment::normal;
    float weight = 1.0f;
    // Quest items and rewards count for quests and collections.
    bool collectable() const { return assortment != Assortment::normal; }
};

// The three shelf heights of every straight stand.
enum class Shelf { low = 0, mid = 1, high = 2 };

struct RowDef {
    Shelf shelf = Shelf::mid;
    float from = 0.0f;    // start along the stand
    float length = 1.0f;  // the container's length
    float gap = 0.0f;     // between items
};

// Obstacles stand on straight stands only (the first, straight and perfect ones of kind linear), and
// leave at least one shelf free along the whole stand.
struct ObstacleDef {
    Shelf shelf = Shelf::mid;
    float at = 0.0f;
};

struct StackDef {
    std::string item;
    float from = 0.0f;
    int base = 3;    // items in the bottom layer
    int layers = 2;  // each layer one item shorter
};

struct StandDef {
    std::string ID;
    game::StandType kind = game::StandType::linear;
    bool perfect = false;
    int difficulty = 1;
    float weight = 1.0f;
    float length = 4.0f;
    std::vector<std::string> allowedID;
    std::vector<std::string> excludeItems;
    std::vector<RowDef> rows;              // straight and perfect stands
    std::vector<eng::Vec2> profile;        // curved: (z, hand height) points
    RowDef row;                            // curved: the one row along the curve
    std::vector<StackDef> stacks;          // pyramid
    std::vector<ObstacleDef> obstacles;
};

struct StandTable {
    StandDef first;
    std::vector<StandDef> linear, curve, pyramid, perfect;
};

struct TrackContent {
    LevelTable levels;
    std::vector<game::PriceColorRange> bands;
    std::vector<ItemDef> catalogue;
    StandTable stands;
    std::vector<game::FovAspectData> fovTable;  // the main camera's field of view by screen aspect

    const ItemDef* FindItem(const std::string& name) const;
};

// The shelf surface heights (items rest on them) and the hand heights they serve.
inline constexpr float kHandHeights[3] = {0.36f, 0.84f, 1.23f};
inline constexpr float kItemBelowHand = 0.1f;
inline float ShelfTop(Shelf s) { return kHandHeights[static_cast<int>(s)] - kItemBelowHand; }

// The folder of the authored tables.
std::string DefaultContentDir();

// Reads and checks every table of `dir`; throws ContentError at the first violation.
TrackContent LoadTrackContent(const std::string& dir = DefaultContentDir());

// One table from its text (`file` names it in errors). Each checks its own rules.
LevelTable ParseLevels(const std::string& text, const std::string& file = "levels.json");
std::vector<game::PriceColorRange> ParsePriceBands(const std::string& text, const std::string& file = "price_bands.json");
std::vector<ItemDef> ParseCatalogue(const std::string& text, const std::string& file = "catalogue.json");
StandTable ParseStands(const std::string& text, const std::string& file = "stands.json");
std::vector<game::FovAspectData> ParseFovTable(const std::string& text, const std::string& file = "fov.json");

// The rules across tables: templates for every level's windows and kinds, curved stands for every
// allowed list, catalogue items for every price window and exclusion list, known item names.
void CheckTrackContent(const TrackContent& c);

// Colour distance (OKLab) between two colours as seen with normal vision and with each of the three
// kinds of colour blindness: the smallest of the four.
float ColourBlindSafeDistance(const eng::Rgba& a, const eng::Rgba& b);

}  // namespace content
