#pragma once
// The real track content in a headless scene with every controller the run calls, created in the
// start-up order, on a fresh memory store.
#include <gtest/gtest.h>

#include <memory>

#include "content/TrackContent.h"
#include "content/TrackSetup.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "game/feedback/EffectManager.h"
#include "game/feedback/Vibro_Controller.h"
#include "game/hand/Player.h"
#include "game/progression/Color_Controller.h"
#include "game/progression/QuestManager.h"
#include "game/progression/SkinManager.h"
#include "game/run/GameManager.h"
#include "game/run/SavedState.h"
#include "game/services/Analytics.h"
#include "game/services/Monetization_System.h"
#include "game/track/LevelManager.h"
#include "game/ui/UI_Controller.h"

namespace contenttest {

class LevelFixture : public ::testing::Test {
protected:
    eng::MemoryPreferenceStore store;
    std::unique_ptr<eng::Scene> scene;
    content::TrackContent track;
    content::TrackAssets assets;
    game::GameManager* gm = nullptr;
    game::LevelManager* lm = nullptr;
    eng::GameObject* container = nullptr;

    static const content::TrackContent& Content() {
        static const content::TrackContent c = content::LoadTrackContent();
        return c;
    }

    void SetUp() override {
        game::SavedState::Bind(&store);
        eng::Time::Reset();
        eng::Random::Global().Seed(2024);
        scene = std::make_unique<eng::Scene>();
        track = Content();
        assets = content::BuildTrackAssets(*scene, track);

        eng::GameObject& lmObj = scene->CreateObject("LevelManager");
        lmObj.SetActive(false);
        lm = &lmObj.AddComponent<game::LevelManager>();
        content::AuthorLevelTable(*lm, track, assets);
        lmObj.SetActive(true);

        container = &scene->CreateObject("Track");
        eng::GameObject& gmObj = scene->CreateObject("GameManager");
        gmObj.SetActive(false);
        gm = &gmObj.AddComponent<game::GameManager>();
        content::AuthorRunController(*gm, track, assets, container->transform());
        gmObj.SetActive(true);

        eng::GameObject& qmObj = scene->CreateObject("QuestManager");
        qmObj.SetActive(false);
        qmObj.AddComponent<game::QuestManager>().itemsDataBase = assets.itemsDB;
        qmObj.SetActive(true);

        eng::GameObject& smObj = scene->CreateObject("SkinManager");
        smObj.SetActive(false);
        auto skin = std::make_shared<game::Skin>();
        skin->ID = "SkinClassic";
        skin->levelToUnlock = 1;
        skin->goPrefab = &scene->CreateTemplate("HandClassic");
        smObj.AddComponent<game::SkinManager>().skins = {skin};
        smObj.SetActive(true);

        eng::GameObject& ccObj = scene->CreateObject("Color_Controller");
        ccObj.SetActive(false);
        content::AuthorColours(ccObj.AddComponent<game::Color_Controller>(), assets);
        ccObj.SetActive(true);

        scene->CreateObject("Player").AddComponent<game::Player>();
        eng::GameObject& fxObj = scene->CreateObject("EffectManager");
        fxObj.SetActive(false);
        content::AuthorEffects(fxObj.AddComponent<game::EffectManager>(), assets);
        fxObj.SetActive(true);
        scene->CreateObject("Vibro_Controller").AddComponent<game::Vibro_Controller>();
        scene->CreateObject("Monetization_System").AddComponent<game::Monetization_System>();
        scene->CreateObject("Analytics").AddComponent<game::Analytics>();
        scene->CreateObject("UI_Controller").AddComponent<game::UI_Controller>();
    }

    void TearDown() override {
        scene.reset();
        game::SavedState::Bind(nullptr);
    }

    std::vector<eng::GameObject*> Placed() const {
        std::vector<eng::GameObject*> out;
        for (std::size_t i = 0; i < container->childCount(); ++i)
            if (!container->child(i).destroyPending()) out.push_back(&container->child(i));
        return out;
    }
};

}  // namespace contenttest
