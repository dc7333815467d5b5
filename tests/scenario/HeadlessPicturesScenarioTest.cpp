// A headless run shows no picture, so it paints none: through a whole level played by the bot (the
// skin worn, the theme applied, the quest displays filled), every theme texture, skin texture, icon
// and silhouette, and every texture of the hand in play, is still waiting for its first use.
#include "ScenarioFixture.h"

#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/hand/Player.h"
#include "game/progression/Color_Controller.h"
#include "game/progression/QuestManager.h"
#include "game/progression/SkinManager.h"
#include "tests/content/ProgressionPictures.h"

namespace {

using scenario::Scenario;

TEST_F(Scenario, AHeadlessLevelPaintsNoPicture) {
    std::vector<eng::TexturePtr> pictures;
    int frames = 0;
    const auto watch = [&] {
        if (frames++ != 0) return;  // the assets are all there after the first frame
        content::ProgressionAssets a;
        ASSERT_TRUE(game::SkinManager::instance && game::QuestManager::instance && game::Color_Controller::instance);
        a.skins = game::SkinManager::instance->skins;
        a.quests = game::QuestManager::instance->quests;
        a.themes = game::Color_Controller::instance->colors;
        pictures = testsupport::ProgressionPictures(a, game::QuestManager::instance->itemsDataBase.get());
        ASSERT_TRUE(game::Player::instance);
        for (const auto* r : game::Player::instance->gameObject().GetComponentsInChildren<eng::MeshRenderer>(true))
            for (const auto& m : r->sharedMaterials())
                if (m && m->mainTexture()) pictures.push_back(m->mainTexture());
    };
    app::Options o;
    o.bot = 1.0f;
    o.levels = 1;
    const auto run = Play(o, {}, "events.jsonl", watch);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_GE(Count(run, "\"event\":\"finish\"") + Count(run, "\"event\":\"fail\""), 1) << "a level was played out";
    ASSERT_GT(pictures.size(), 100u);
    for (const auto& t : pictures) EXPECT_FALSE(t->painted()) << t->name();
}

}  // namespace
