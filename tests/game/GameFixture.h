#pragma once
// A small world of the game's controllers for the run and track tests: the game's own builder with no
// authored content (tests/support/TestGame.h: a fresh memory store, a fixed seed, every controller
// in the start-up order), and a few small item and stand templates the tests shape as they need.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/path/BezierPath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Scene.h"
#include "game/contract/SceneNames.h"
#include "game/feedback/EffectManager.h"
#include "game/feedback/Vibro_Controller.h"
#include "game/hand/CurveSwitcher.h"
#include "game/hand/Player.h"
#include "game/progression/Color_Controller.h"
#include "game/progression/QuestManager.h"
#include "game/progression/SkinManager.h"
#include "game/run/Extensions.h"
#include "game/run/GameManager.h"
#include "game/save/SavedState.h"
#include "game/services/Analytics.h"
#include "game/services/Monetization_System.h"
#include "game/track/DropItem.h"
#include "game/track/ItemContainer.h"
#include "game/track/LevelManager.h"
#include "game/track/Stand.h"
#include "game/ui/UI_Controller.h"
#include "tests/support/TestGame.h"

namespace gametest {

using eng::GameObject;
using eng::Handle;
using eng::Vec3;
namespace names = game::names;

// Adds a component to an inactive object so its authored fields can be set before it wakes.
template <class T>
T& AddAsleep(GameObject& go) {
    go.SetActive(false);
    return go.AddComponent<T>();
}

class GameFixture : public ::testing::Test, protected testsupport::TestGame {
protected:
    std::shared_ptr<game::ItemsDB> db = std::make_shared<game::ItemsDB>();

    GameFixture() : TestGame(12345) {}
    void SetUp() override {}
    void TearDown() override { scene.reset(); }

    // An item template: a DropItem on the root, `children` empty children (2 makes the second a
    // quest marker).
    GameObject& MakeItem(const std::string& name, int price, float depth = 0.5f, bool collectable = false,
                         int children = 0) {
        GameObject& t = scene->CreateTemplate(name);
        auto& d = t.AddComponent<game::DropItem>();
        d.price = price;
        d.sizeGizmo = Vec3(0.4f, 0.4f, depth);
        d.collectable = collectable;
        d.dropForceMin = 80.0f;  // newtons over one step, on 1 kg
        d.dropForceMax = 100.0f;
        t.AddComponent<eng::RigidBody>().SetKinematic(true);
        auto& box = t.AddComponent<eng::BoxCollider>(Vec3(0.4f, 0.39f, depth));
        box.SetCenter({0.0f, 0.2f, 0.0f});
        box.SetTrigger(true);
        t.SetTag(names::tag::kItem);
        for (int i = 0; i < children; ++i) t.CreateChild(i == 1 ? "marker" : "body");
        return t;
    }

    // A container under `parent` at local z, `length` long.
    game::ItemContainer& MakeContainer(GameObject& parent, float z, float length, float offset = 0.0f) {
        GameObject& row = parent.CreateChild("row");
        row.transform().SetLocalPosition({0.0f, 0.84f, z});
        auto& c = row.AddComponent<game::ItemContainer>();
        c.sizeGizmo = length;
        c.offset = offset;
        c.content = &row.CreateChild(names::stand::kContent).transform();
        GameObject& tag = row.CreateChild("price");
        tag.CreateChild(names::priceTag::kText);
        tag.CreateChild(names::priceTag::kSprite);
        tag.SetActive(false);
        c.transPrice = &tag.transform();
        return c;
    }

    // A stand template `length` long with `rows` containers of 1 unit each.
    GameObject& MakeStand(const std::string& id, game::StandType type, int difficulty, float length = 4.0f,
                          int rows = 1, float weight = 1.0f) {
        GameObject& t = scene->CreateTemplate(id);
        auto& s = t.AddComponent<game::Stand>();
        s.ID = id;
        s.standType = type;
        s.difficulty = difficulty;
        s.weight = weight;
        GameObject& items = t.CreateChild(names::stand::kItems);
        for (int r = 0; r < rows; ++r) MakeContainer(items, 0.2f + static_cast<float>(r) * 1.2f, 1.0f);
        t.CreateChild(names::stand::kPointEnd).transform().SetLocalPosition({0.0f, 0.0f, length});
        t.CreateChild(names::stand::kContent);
        GameObject& zone = t.CreateChild("zone");
        zone.SetTag(names::tag::kZone);
        GameObject& end = t.CreateChild(names::stand::kTriggerEnd);
        end.SetTag(names::tag::kRespawn);
        if (type == game::StandType::curve) {
            GameObject& curve = t.CreateChild(names::stand::kCurve);
            eng::BezierCurve path({eng::BezierAnchor({0.0f, 0.7f, 0.0f}), eng::BezierAnchor({0.0f, 1.1f, length})});
            curve.AddComponent<eng::BezierPath>(path);
        }
        return t;
    }

    // A level record: its number, its budget and three lives; `straight`: straight stands only (no
    // curved or perfect ones); `speeds`: the hand from 1.2 up to 2.0 by 0.05 a frame.
    static game::Level MakeLevel(int n, int maxMoney, bool straight = false, bool speeds = false) {
        game::Level l;
        l.level = n;
        l.maxMoney = maxMoney;
        l.maxLife = 3;
        if (straight) l.curvePathChance = l.perfectChance = 0.0f;
        if (speeds) {
            l.startSpeed = 1.2f;
            l.maxSpeed = 2.0f;
            l.speedStep = 0.05f;
        }
        return l;
    }
    // The first stand (3 long) and one straight stand kind (4 long).
    void StraightStands() {
        lm->prefStandFirst = &MakeStand("First", game::StandType::linear, 1, 3.0f);
        lm->prefStandsLinear = {&MakeStand("L1", game::StandType::linear, 1, 4.0f)};
    }
    // Skins after the first one, each unlocking at its level, with an empty model "Hand" + ID.
    void AddSkins(std::initializer_list<std::pair<const char*, int>> skins) {
        for (const auto& [id, level] : skins) {
            auto s = std::make_shared<game::Skin>();
            s->ID = id;
            s->levelToUnlock = level;
            s->goPrefab = &scene->CreateTemplate(std::string("Hand") + id);
            sm->skins.push_back(s);
        }
    }

    GameObject& MakeSwitcher(const std::string& name, game::StandType target) {
        GameObject& t = scene->CreateTemplate(name);
        t.AddComponent<game::CurveSwitcher>().targetStandType = target;
        return t;
    }

    // Builds the small world; `author` sets the level table and the run controller's templates
    // before the first controllers wake (lm, gm, qm and sm are set by then). Nothing is set up until
    // InitGame; the screen controller comes with AddScreens.
    template <class Author>
    void Boot(Author&& author, content::GameSceneOptions options = SmallWorld()) {
        options.author = [&](const content::GameControllers&) {
            gm->itemsDataBase = db;
            gm->goPrefRoom = &scene->CreateTemplate("Room");
            gm->goPrefFinish = &MakeFinish();
            gm->goPrefSwitcherLinear = &MakeSwitcher("SwitcherLinear", game::StandType::linear);
            gm->goPrefSwitcherCurve = &MakeSwitcher("SwitcherCurve", game::StandType::curve);
            gm->goPrefSwitcherPyramid = &MakeSwitcher("SwitcherPyramid", game::StandType::pyramid);
            gm->arrPriceColorRange = {{"low", eng::Rgba::Red(), eng::Rgba::White(), 0, 100},
                                      {"high", eng::Rgba(0, 1, 0), eng::Rgba::Black(), 100, 100000}};
            lm->levelDefault.level = -1;
            lm->levelDefault.maxMoney = 9000;
            qm->itemsDataBase = db;
            author();
        };
        Build(options);
    }

    GameObject& MakeFinish() {
        GameObject& t = scene->CreateTemplate("Finish");
        t.CreateChild(names::finish::kTape).SetActive(false);
        eng::Transform& place = t.CreateChild(names::finish::kSkinPos).transform();
        place.SetLocalPosition({0.5f, 0.0f, 1.0f});
        place.SetLocalScale(eng::Vec3(0.5f));  // a statuette
        t.CreateChild(names::finish::kPodium).SetActive(false);
        t.CreateChild(names::finish::kSkinPos2).transform().SetLocalPosition({-0.5f, 0.0f, 1.0f});
        t.CreateChild(names::finish::kIKTarget);
        t.CreateChild(names::finish::kBanner).CreateChild(names::finish::kBannerText).AddComponent<eng::TextMesh>();
        t.CreateChild("finishLine").SetTag(names::tag::kFinish);
        return t;
    }

    // The floating prices in the air now, by text.
    std::vector<std::string> FloatingPrices() const {
        std::vector<std::string> out;
        for (const auto& h : fx->dropTextArray)
            if (h && h->activeSelf()) out.push_back(h->GetComponent<eng::TextMesh>()->text());
        return out;
    }
    // Bursts shown and not yet gone.
    std::size_t Bursts() const {
        std::size_t n = 0;
        for (std::size_t i = 0; i < scene->rootCount(); ++i) n += scene->root(i).name() == "FxBoom(Clone)";
        return n;
    }

    // Runs frames for `seconds` of game time.
    void Run(float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) scene->Frame();
    }

    std::vector<GameObject*> Children(const GameObject& parent) const {
        std::vector<GameObject*> out;
        for (std::size_t i = 0; i < parent.childCount(); ++i)
            if (!parent.child(i).destroyPending()) out.push_back(&parent.child(i));
        return out;
    }
};

}  // namespace gametest
