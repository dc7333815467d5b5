#pragma once
// A small scene of the game's controllers for the run and track tests: a fresh memory store, a fixed
// seed, every controller the run controller calls (created in the start-up order), and a few small
// item and stand templates the tests shape as they need.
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
#include "engine/platform/PreferenceStore.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Scene.h"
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

namespace gametest {

using eng::GameObject;
using eng::Handle;
using eng::Vec3;

// Adds a component to an inactive object so its authored fields can be set before it wakes.
template <class T>
T& AddAsleep(GameObject& go) {
    go.SetActive(false);
    return go.AddComponent<T>();
}

class GameFixture : public ::testing::Test {
protected:
    eng::MemoryPreferenceStore store;
    std::unique_ptr<eng::Scene> scene;
    std::shared_ptr<game::ItemsDB> db = std::make_shared<game::ItemsDB>();

    game::LevelManager* lm = nullptr;
    game::GameManager* gm = nullptr;
    game::QuestManager* qm = nullptr;
    game::SkinManager* sm = nullptr;
    game::Color_Controller* cc = nullptr;
    game::Player* player = nullptr;
    game::EffectManager* fx = nullptr;
    game::Vibro_Controller* vibro = nullptr;
    game::Monetization_System* ms = nullptr;
    game::Analytics* analytics = nullptr;
    game::UI_Controller* ui = nullptr;
    GameObject* container = nullptr;

    void SetUp() override {
        game::SavedState::Bind(&store);
        eng::Time::Reset();
        eng::Random::Global().Seed(12345);
        scene = std::make_unique<eng::Scene>();
    }
    void TearDown() override {
        scene.reset();
        game::SavedState::Bind(nullptr);
    }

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
        t.SetTag("Item");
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
        c.content = &row.CreateChild("content").transform();
        GameObject& tag = row.CreateChild("price");
        tag.CreateChild("text");
        tag.CreateChild("sprite");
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
        GameObject& items = t.CreateChild("items");
        for (int r = 0; r < rows; ++r) MakeContainer(items, 0.2f + static_cast<float>(r) * 1.2f, 1.0f);
        t.CreateChild("pointEnd").transform().SetLocalPosition({0.0f, 0.0f, length});
        t.CreateChild("content");
        GameObject& zone = t.CreateChild("zone");
        zone.SetTag("Zone");
        GameObject& end = t.CreateChild("TriggerEnd");
        end.SetTag("Respawn");
        if (type == game::StandType::curve) {
            GameObject& curve = t.CreateChild("curve");
            eng::BezierCurve path({eng::BezierAnchor({0.0f, 0.7f, 0.0f}), eng::BezierAnchor({0.0f, 1.1f, length})});
            curve.AddComponent<eng::BezierPath>(path);
        }
        return t;
    }

    GameObject& MakeSwitcher(const std::string& name, game::StandType target) {
        GameObject& t = scene->CreateTemplate(name);
        t.AddComponent<game::CurveSwitcher>().targetStandType = target;
        return t;
    }

    // Creates every controller in the start-up order; `author` sets the level table and the run
    // controller's templates before they wake. Nothing is set up until InitGame.
    template <class Author>
    void Boot(Author&& author) {
        GameObject& lmObj = scene->CreateObject("LevelManager");
        lm = &AddAsleep<game::LevelManager>(lmObj);
        GameObject& gmObj = scene->CreateObject("GameManager");
        gm = &AddAsleep<game::GameManager>(gmObj);
        container = &scene->CreateObject("Track");
        gm->container = &container->transform();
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
        GameObject& qmObj = scene->CreateObject("QuestManager");
        qm = &AddAsleep<game::QuestManager>(qmObj);
        qm->itemsDataBase = db;
        GameObject& smObj = scene->CreateObject("SkinManager");
        sm = &AddAsleep<game::SkinManager>(smObj);
        auto skin = std::make_shared<game::Skin>();
        skin->ID = "SkinBasic";
        skin->levelToUnlock = 1;
        skin->goPrefab = &scene->CreateTemplate("HandBasic");
        sm->skins.push_back(skin);
        author();
        lmObj.SetActive(true);
        gmObj.SetActive(true);
        qmObj.SetActive(true);
        smObj.SetActive(true);
        cc = &scene->CreateObject("Color_Controller").AddComponent<game::Color_Controller>();
        GameObject& hand = scene->CreateObject("Player");
        player = &hand.AddComponent<game::Player>();
        fx = &scene->CreateObject("EffectManager").AddComponent<game::EffectManager>();
        vibro = &scene->CreateObject("Vibro_Controller").AddComponent<game::Vibro_Controller>();
        ms = &scene->CreateObject("Monetization_System").AddComponent<game::Monetization_System>();
        analytics = &scene->CreateObject("Analytics").AddComponent<game::Analytics>();
    }

    // The screen controller last: its first frame calls InitGame, as at launch.
    void AddScreens() { ui = &scene->CreateObject("UI_Controller").AddComponent<game::UI_Controller>(); }

    GameObject& MakeFinish() {
        GameObject& t = scene->CreateTemplate("Finish");
        t.CreateChild("lenta").SetActive(false);
        t.CreateChild("skinPos").transform().SetLocalPosition({0.5f, 0.0f, 1.0f});
        t.CreateChild("skinPos2").transform().SetLocalPosition({-0.5f, 0.0f, 1.0f});
        t.CreateChild("IKTarget");
        t.CreateChild("banner2").CreateChild("txtLevel").AddComponent<eng::TextMesh>();
        t.CreateChild("finishLine").SetTag("Finish");
        return t;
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
