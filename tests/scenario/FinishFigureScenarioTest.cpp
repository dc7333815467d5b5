// The next skin's figure on the finish podium, in a level the bot plays to its finish with the real
// content: it stands upright and faces back down the track, and holds the banner when its unlock is
// still levels away. The figure is a statuette (its place marker's scale); its podium shows with it.
#include "ScenarioFixture.h"

#include <cmath>
#include <optional>

#include "engine/scene/GameObject.h"
#include "game/contract/SceneNames.h"
#include "game/run/GameManager.h"

namespace {

using scenario::Scenario;

// What the figure showed in the last frame the finish section stood.
struct FigureSeen {
    eng::Vec3 up{0.0f};     // the model's own up, in the world
    eng::Vec3 front{0.0f};  // the model's own front (where the arm reaches), in the world
    float torsoHeight = 0.0f;  // the torso's world height above the figure's base, per unit of its scale
    float leftHandToBanner = 1e9f;  // from the left wrist to the banner's hold point
    bool podiumShown = false;
};

std::optional<FigureSeen> LookAtFigure() {
    game::GameManager* gm = game::GameManager::instance;
    if (!gm || !gm->transFinish) return std::nullopt;
    eng::Transform* figure = gm->transFinish->Find("NewSkin");
    if (!figure) return std::nullopt;
    eng::Transform* model = figure->Find(game::names::rig::kSkinModel);
    eng::GameObject* torso = figure->gameObject().FindDescendant("Body");
    eng::GameObject* hand = figure->gameObject().FindDescendant("L_Hand");
    if (!model || !torso || !hand) return std::nullopt;
    FigureSeen s;
    s.up = model->rotation() * eng::Vec3(0.0f, 1.0f, 0.0f);
    s.front = model->rotation() * eng::Vec3(0.0f, 0.0f, 1.0f);
    s.torsoHeight = (torso->transform().position().y - figure->position().y) / figure->lossyScale().y;
    if (eng::Transform* podium = gm->transFinish->Find(game::names::finish::kPodium))
        s.podiumShown = podium->gameObject().activeSelf();
    if (eng::Transform* hold = gm->transFinish->Find("IKTarget"))
        s.leftHandToBanner = glm::distance(hand->transform().position(), hold->position());
    return s;
}

TEST_F(Scenario, TheNextSkinsFigureStandsOnThePodiumFacingThePlayer) {
    struct Case {
        int level;
        bool holdsBanner;  // the next skin unlocks levels later; else this finish unlocks it
    };
    presented = true;  // the figure's pose is worked out only for a scene that someone sees
    // The second skin unlocks at level 3: finishing level 1 shows it with the banner, level 2 alone.
    for (const Case c : {Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Store()->SetInt("gameplay.level", c.level);
        std::optional<FigureSeen> seen;
        app::Options o;
        o.bot = 1.0f;
        o.levels = 1;
        o.seconds = 300.0;
        const auto r = Play(o, {}, "events.jsonl", [&] {
            if (auto s = LookAtFigure()) seen = s;
        });
        ASSERT_EQ(Count(r, R"("event":"finish")"), 1) << r.text;
        ASSERT_TRUE(seen.has_value()) << "no figure at the finish";
        const float cos25 = std::cos(25.0f * eng::kDeg2Rad);
        EXPECT_GT(seen->up.y, cos25) << "upright, within the lean towards the aisle";
        EXPECT_LT(seen->up.x, 0.0f) << "leaning towards the aisle, not the wall";
        EXPECT_LT(seen->front.z, -0.9f) << "facing back down the track, towards the player";
        EXPECT_GT(seen->torsoHeight, 0.6f) << "the torso stands above the podium";
        EXPECT_TRUE(seen->podiumShown);
        if (c.holdsBanner) {
            EXPECT_LT(seen->leftHandToBanner, 0.05f) << "the left hand holds the banner";
        }
    }
}

}  // namespace
