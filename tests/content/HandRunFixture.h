#pragma once
// A whole level with the real content: the track's templates with their hazards, the hand rig
// wearing a real skin, every controller the run calls (in the start-up order), a light, on a fresh
// memory store. Headless unless a test puts a GL backend into the render system first.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/HandRigBuilder.h"
#include "content/HazardBuilders.h"
#include "content/TrackContent.h"
#include "content/TrackSetup.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputSystem.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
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
#include "game/track/DropItem.h"
#include "game/track/LevelManager.h"
#include "game/ui/UI_Controller.h"

namespace contenttest {

class HandRunFixture : public ::testing::Test {
protected:
    eng::MemoryPreferenceStore store;
    std::unique_ptr<eng::Scene> scene;
    content::TrackContent track;
    content::TrackAssets assets;
    game::GameManager* gm = nullptr;
    game::Player* player = nullptr;
    eng::GameObject* container = nullptr;

    static const content::TrackContent& Content() {
        static const content::TrackContent c = content::LoadTrackContent();
        return c;
    }

    void SetUp() override {
        game::SavedState::Bind(&store);
        eng::Time::Reset();
        eng::Input::Reset();
        eng::Random::Global().Seed(7);
        scene = std::make_unique<eng::Scene>();
    }

    // Builds the scene. `beforeScreens` runs before the screen controller is created (a test may
    // put a GL backend in there).
    void Build() {
        scene->System<eng::InputSystem>();
        track = Content();
        assets = content::BuildTrackAssets(*scene, track);
        content::AddTrackHazards(*scene, assets);
        const content::SkinTemplate skin = content::BuildHandSkin(*scene);
        eng::GameObject& rigTemplate = content::BuildHandRig(*scene);

        eng::GameObject& light = scene->CreateObject("Light");
        light.transform().LookAt(eng::Vec3(1.0f, -0.9f, 0.45f));
        light.AddComponent<eng::Light>();
        scene->System<eng::RenderSystem>().SetAmbient({0.16f, 0.15f, 0.2f, 1.0f});

        eng::GameObject& lmObj = scene->CreateObject("LevelManager");
        lmObj.SetActive(false);
        content::AuthorLevelTable(lmObj.AddComponent<game::LevelManager>(), track, assets);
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
        auto s = std::make_shared<game::Skin>();
        s->ID = "SkinClassic";
        s->levelToUnlock = 1;
        s->goPrefab = skin.root;
        s->t_Normal = skin.textureNormal;
        s->t_Mad = skin.textureMad;
        smObj.AddComponent<game::SkinManager>().skins = {s};
        smObj.SetActive(true);

        eng::GameObject& ccObj = scene->CreateObject("Color_Controller");
        ccObj.SetActive(false);
        content::AuthorColours(ccObj.AddComponent<game::Color_Controller>(), assets);
        ccObj.SetActive(true);

        player = scene->Instantiate(rigTemplate).GetComponent<game::Player>();

        eng::GameObject& fxObj = scene->CreateObject("EffectManager");
        fxObj.SetActive(false);
        auto& fx = fxObj.AddComponent<game::EffectManager>();
        content::AuthorEffects(fx, assets);
        fx.cameraMain = player->camMain;
        auto& confetti = fxObj.CreateChild("Confetti").AddComponent<eng::ParticleSystem>(
            eng::ParticleSettings::Confetti());
        confetti.settings().playOnAwake = false;
        fx.psConfetti = &confetti;
        fxObj.SetActive(true);
        scene->CreateObject("Vibro_Controller").AddComponent<game::Vibro_Controller>();
        scene->CreateObject("Monetization_System").AddComponent<game::Monetization_System>();
        scene->CreateObject("Analytics").AddComponent<game::Analytics>();
        scene->CreateObject("UI_Controller").AddComponent<game::UI_Controller>();
    }

    void TearDown() override {
        scene.reset();
        eng::Input::Reset();
        game::SavedState::Bind(nullptr);
    }

    void Run(float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) scene->Frame();
    }

    // The items of the level: every shop item under the track's container.
    std::vector<game::DropItem*> Items() const { return container->GetComponentsInChildren<game::DropItem>(true); }

    float HandZ() const { return player->GetHandPos().z; }
};

}  // namespace contenttest
