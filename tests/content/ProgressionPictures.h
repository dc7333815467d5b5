#pragma once
// Every picture the progression hands to the game: theme textures, quest pictures and silhouettes
// (with the icons of the items they want), skin textures, icons, silhouettes and the textures of the
// skin models' materials, and the icons of the quest assortment.
#include <vector>

#include "content/ProgressionSetup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "game/track/DropItem.h"
#include "game/track/ItemsDB.h"

namespace testsupport {

inline std::vector<eng::TexturePtr> ProgressionPictures(const content::ProgressionAssets& a,
                                                        const game::ItemsDB* items) {
    std::vector<eng::TexturePtr> out;
    const auto add = [&](const eng::TexturePtr& t) {
        if (t) out.push_back(t);
    };
    const auto sprite = [&](const eng::SpritePtr& s) {
        if (s) add(s->texture());
    };
    for (const auto& t : a.themes)
        for (const game::ColorSettingsToony* s : {&t->colorCeiling, &t->colorDesk, &t->colorDesk3, &t->colorDoor1,
                                                  &t->colorDoor2, &t->colorLight, &t->colorMetal1, &t->colorWall,
                                                  &t->colorGround, &t->colorCurveStand})
            add(s->mainTexture);
    for (const auto& q : a.quests) {
        sprite(q->spIcon);
        sprite(q->spSilhouette);
        for (const auto& want : q->collectItems) sprite(want.Icon);
    }
    for (const auto& s : a.skins) {
        add(s->t_Normal);
        add(s->t_Mad);
        sprite(s->spIcon);
        sprite(s->spSilhouette);
        if (s->goPrefab)
            for (const auto* r : s->goPrefab->GetComponentsInChildren<eng::MeshRenderer>(true))
                for (const auto& m : r->sharedMaterials())
                    if (m) add(m->mainTexture());
    }
    if (items)
        for (const auto& h : items->itemsQuest)
            if (const eng::GameObject* g = h.get())
                if (const auto* d = g->GetComponent<game::DropItem>(); d) sprite(d->icon);
    return out;
}

}  // namespace testsupport
