/*
 * Turns the track tables into scene templates and hands them to the level table and the run
 * controller. BuildTrackAssets has to run first, since it creates the templates and returns them
 * bundled in TrackAssets. The two Author functions build nothing: they copy from that bundle and
 * from the same content.
 */
#include "content/TrackSetup.h"

#include "engine/physics/PhysicsWorld.h"
#include "game/run/GameManager.h"
#include "game/track/LevelManager.h"

namespace content {

TrackAssets BuildTrackAssets(eng::Scene& scene, const TrackContent& content) {
    SetUpLayers(scene.System<eng::PhysicsWorld>().layers());
    TrackAssets a;
    a.materials = TrackMaterials::Make();
    TrackTemplates t(scene, content, a.materials);
    a.itemsDB = std::make_shared<game::ItemsDB>();
    for (const ItemDef& d : content.catalogue) {
        // Item keeps one template per name, so a pyramid stack built further down gets this same
        // template as its prefab.
        eng::GameObject& item = t.Item(d.name);
        a.itemsDB->items.emplace_back(&item);
        // A normal item goes into itemsNormal only, a reward item into itemsQuest only, and a
        // quest item into both.
        if (d.assortment != Assortment::reward) a.itemsDB->itemsNormal.emplace_back(&item);
        if (d.assortment != Assortment::normal) a.itemsDB->itemsQuest.emplace_back(&item);
    }
    a.standFirst = &t.Stand(content.stands.first);
    // Needs the finished first stand, because the extra room shells become its children.
    t.AddShopBehindStart(*a.standFirst);
    for (const StandDef& s : content.stands.linear) a.linear.emplace_back(&t.Stand(s));
    for (const StandDef& s : content.stands.curve) a.curve.emplace_back(&t.Stand(s));
    for (const StandDef& s : content.stands.pyramid) a.pyramid.emplace_back(&t.Stand(s));
    for (const StandDef& s : content.stands.perfect) a.perfect.emplace_back(&t.Stand(s));
    a.switcherLinear = &t.Switcher(game::StandType::linear);
    a.switcherCurve = &t.Switcher(game::StandType::curve);
    a.switcherPyramid = &t.Switcher(game::StandType::pyramid);
    a.room = &t.Room();
    a.finish = &t.Finish();
    return a;
}

// Assigns whole lists rather than appending, so a second call replaces the earlier records and
// templates.
void AuthorLevelTable(game::LevelManager& lm, const TrackContent& content, const TrackAssets& assets) {
    lm.levelDefault = content.levels.levelDefault;
    lm.levels = content.levels.levels;
    lm.prefStandFirst = assets.standFirst;
    lm.prefStandsLinear = assets.linear;
    lm.prefStandsCurve = assets.curve;
    lm.prefStandPyramid = assets.pyramid;
    lm.prefStandsPerfect = assets.perfect;
}

// The container is passed separately because it is not one of the built templates.
void AuthorRunController(game::GameManager& gm, const TrackContent& content, const TrackAssets& assets,
                         eng::Transform& container) {
    gm.container = &container;
    gm.goPrefFinish = assets.finish;
    gm.goPrefRoom = assets.room;
    gm.goPrefSwitcherLinear = assets.switcherLinear;
    gm.goPrefSwitcherCurve = assets.switcherCurve;
    gm.goPrefSwitcherPyramid = assets.switcherPyramid;
    gm.itemsDataBase = assets.itemsDB;
    gm.arrPriceColorRange = content.bands;
}

}  // namespace content
