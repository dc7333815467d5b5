/*
 * Turns the parsed progression tables into the shared objects the game's controllers read, then
 * hands them over. Themes are built first because a skin takes its colours from them by index;
 * missing icons of quest items are drawn next, and quests and skins follow. The Author functions
 * pass on the lists of shared pointers, so the controllers and ProgressionAssets refer to the same
 * quests, skins and themes.
 */
#include "content/ProgressionSetup.h"

#include "content/ModelIcon.h"
#include "content/PatternArt.h"
#include "content/SkinLooks.h"
#include "engine/scene/GameObject.h"
#include "game/track/DropItem.h"

namespace content {

namespace {

// With kind "none" the main texture stays unset, and MakeTheme tests for that before it names one.
game::ColorSettingsToony Toony(const ToonDef& d) {
    game::ColorSettingsToony s;
    s.colorMain = d.main;
    s.colorHighlight = d.highlight;
    s.colorShadow = d.shadow;
    if (d.texture.kind != PatternDef::Kind::none) s.mainTexture = PatternTexture(d.texture, 128);
    return s;
}

// Null entries are skipped and the first item of that name wins. The pointer is borrowed from the
// items database; null means there is no database or no such item.
const eng::GameObject* FindTemplate(const TrackAssets& track, const std::string& name) {
    if (!track.itemsDB) return nullptr;
    for (const auto& h : track.itemsDB->items)
        if (h && h->name() == name) return h.get();
    return nullptr;
}

// An item's picture: the model seen from the front and a little above, as on the shelf.
eng::TexturePtr ItemPicture(const eng::GameObject& item) {
    IconView view;
    view.direction = glm::normalize(eng::Vec3(0.35f, -0.45f, 1.0f));
    view.light = {-0.5f, 0.9f, -0.6f};
    view.size = 128;
    return RenderModelIcon(item, view);
}

}  // namespace

std::shared_ptr<game::ColorData> MakeTheme(const ThemeDef& def) {
    auto d = std::make_shared<game::ColorData>();
    d->colorCeiling = Toony(def.ceiling);
    d->colorDesk = Toony(def.desk);
    d->colorDesk3 = Toony(def.desk3);
    d->colorDoor1 = Toony(def.door1);
    d->colorDoor2 = Toony(def.door2);
    d->colorLight = Toony(def.light);
    d->colorMetal1 = Toony(def.metal1);
    d->colorWall = Toony(def.wall);
    d->colorGround = Toony(def.ground);
    d->groundTextureTiling = def.groundTiling;
    d->colorStandLine = def.standLine;
    d->colorCurveStand = Toony(def.curveStand);
    // The names come from the theme, so a theme called Beach gets Beach_floor and Beach_curve.
    if (d->colorGround.mainTexture) d->colorGround.mainTexture->SetName(def.name + "_floor");
    if (d->colorCurveStand.mainTexture) d->colorCurveStand.mainTexture->SetName(def.name + "_curve");
    return d;
}

ProgressionAssets BuildProgressionAssets(eng::Scene& scene, const ProgressionContent& content, const TrackAssets& track) {
    ProgressionAssets out;
    for (const ThemeDef& t : content.themes) out.themes.push_back(MakeTheme(t));
    // The quest displays show the quest items and rewards by their icons: draw those not authored.
    if (track.itemsDB)
        for (const auto& h : track.itemsDB->itemsQuest)
            if (eng::GameObject* item = h.get())
                if (auto* d = item->GetComponent<game::DropItem>(); d && !d->icon) d->icon = PictureSprite(ItemPicture(*item));
    for (const QuestDef& def : content.quests) {
        auto q = std::make_shared<game::Quest>();
        q->ID = def.ID;
        q->rewardItemID = def.reward;
        for (const QuestWant& w : def.wants) q->collectItems.push_back({w.item, w.count, nullptr});
        // A reward without a template still yields a quest, only without icon and silhouette.
        if (const eng::GameObject* reward = FindTemplate(track, def.reward)) {
            const auto* d = reward->GetComponent<game::DropItem>();
            // An authored icon is preferred and the model is drawn only without one. The
            // silhouette is made from the same picture, so the two shapes match.
            const eng::TexturePtr picture = d && d->icon ? d->icon->texture() : ItemPicture(*reward);
            q->spIcon = PictureSprite(picture);
            q->spSilhouette = PictureSprite(Silhouette(picture, kSilhouetteColour));
        }
        out.quests.push_back(std::move(q));
    }
    for (const SkinDef& def : content.skins) {
        SkinAssets look = BuildSkinLook(scene, def);
        auto s = std::make_shared<game::Skin>();
        s->ID = def.ID;
        s->levelToUnlock = def.levelToUnlock;
        // There is no bounds test here: the index must have passed CheckProgressionContent against
        // the same themes. A skin with -1 keeps its colour data unset.
        if (def.theme >= 0) s->colorData = out.themes[static_cast<std::size_t>(def.theme)];
        s->goPrefab = look.model.root;
        s->t_Normal = look.model.textureNormal;
        s->t_Mad = look.model.textureMad;
        s->spIcon = look.icon;
        s->spSilhouette = look.silhouette;
        out.skins.push_back(std::move(s));
    }
    return out;
}

void AuthorQuestManager(game::QuestManager& qm, const ProgressionAssets& assets, const TrackAssets& track) {
    qm.quests = assets.quests;
    qm.itemsDataBase = track.itemsDB;
}

void AuthorSkinManager(game::SkinManager& sm, const ProgressionAssets& assets) { sm.skins = assets.skins; }

void AuthorColorController(game::Color_Controller& cc, const ProgressionAssets& assets, const TrackMaterials& m) {
    cc.colors = assets.themes;
    // The cast to the base class assigns only the materials part of the controller and leaves the
    // themes set above untouched.
    static_cast<game::ThemedMaterials&>(cc) = m;
}

}  // namespace content
