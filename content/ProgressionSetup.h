#pragma once
// Puts the authored progression into a scene: builds the quests (with their pictures drawn from the
// reward items' models), the skins (models, textures, icons and silhouettes) and the colour themes
// (with their floor and curved-stand textures), and fills the authored fields of the quest, skin and
// colour controllers with them.
//
// Call the Author functions before the controllers wake (their creation reads the lists). The assets
// are shared: keep the ProgressionAssets (or the controllers holding them) for the life of the scene.
//
// Every picture made here (theme textures, skin textures, icons, silhouettes) is a deferred texture
// (Texture.h): building the assets costs the models and a snapshot of what each icon draws; the
// pixels are painted the first time something shows or reads them, so a headless run paints none.
#include <memory>
#include <vector>

#include "content/ProgressionContent.h"
#include "content/TrackSetup.h"
#include "game/progression/Color_Controller.h"
#include "game/progression/QuestManager.h"
#include "game/progression/SkinManager.h"

namespace content {

struct ProgressionAssets {
    std::vector<std::shared_ptr<game::Quest>> quests;
    std::vector<std::shared_ptr<game::Skin>> skins;
    std::vector<std::shared_ptr<const game::ColorData>> themes;
};

// Builds every quest, skin and theme of `content`. Quest pictures are the reward items' icons; every
// item of the quest assortment (`track`) without an authored icon gets one drawn from its model, for
// the quest displays (so call this before the quest controller wakes: it copies the icons). Skin
// models are templates of `scene`.
ProgressionAssets BuildProgressionAssets(eng::Scene& scene, const ProgressionContent& content, const TrackAssets& track);

// One theme: its surfaces' colours and the floor's and curved stands' textures.
std::shared_ptr<game::ColorData> MakeTheme(const ThemeDef& def);

void AuthorQuestManager(game::QuestManager& qm, const ProgressionAssets& assets, const TrackAssets& track);
void AuthorSkinManager(game::SkinManager& sm, const ProgressionAssets& assets);
// The themes and the eleven shared materials they recolour.
void AuthorColorController(game::Color_Controller& cc, const ProgressionAssets& assets, const TrackMaterials& materials);

}  // namespace content
