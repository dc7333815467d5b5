#pragma once
// Puts the authored track into a scene: builds every template once and fills the authored fields of
// the level table and the run controller with them.
#include <memory>
#include <vector>

#include "content/TrackContent.h"
#include "content/TrackTemplates.h"
#include "engine/scene/Handle.h"
#include "game/track/ItemsDB.h"

namespace game {
class GameManager;
class LevelManager;
}  // namespace game

namespace content {

struct TrackAssets {
    std::shared_ptr<game::ItemsDB> itemsDB;
    TrackMaterials materials;
    eng::Handle<eng::GameObject> standFirst, switcherLinear, switcherCurve, switcherPyramid, room, finish;
    std::vector<eng::Handle<eng::GameObject>> linear, curve, pyramid, perfect;
};

// Builds the templates (items, stands, switchers, room, finish) and sets the physics layers up.
TrackAssets BuildTrackAssets(eng::Scene& scene, const TrackContent& content);

// The level table's records and stand templates. Call before the object wakes.
void AuthorLevelTable(game::LevelManager& lm, const TrackContent& content, const TrackAssets& assets);
// The run controller's templates, catalogue, price bands and track container. Call before it wakes.
void AuthorRunController(game::GameManager& gm, const TrackContent& content, const TrackAssets& assets,
                         eng::Transform& container);

}  // namespace content
