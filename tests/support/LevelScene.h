#pragma once
// A level of the real content in a headless scene, for the tests and benchmarks that play the run
// without the whole game scene of content::BuildGameScene: the track's templates, the authored
// colour themes and every controller the run calls, made in the game's start-up order (see
// content/GameScene.h) on a fresh memory store. No first frame is run: the caller runs it, and the
// screen controller then sets the stored level up under the menu.
//
// The constructor binds the store as the saved state, resets game time and seeds the random source;
// the destructor destroys the scene (which clears every controller's instance) and unbinds the
// store. Controllers and saved state are process-wide: one LevelScene at a time.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "content/GameScene.h"
#include "content/HandRigBuilder.h"
#include "content/HazardBuilders.h"
#include "content/ProgressionSetup.h"
#include "content/TrackSetup.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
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
#include "game/save/SavedState.h"
#include "game/services/Analytics.h"
#include "game/services/Monetization_System.h"
#include "game/track/LevelManager.h"
#include "game/ui/UI_Controller.h"

namespace testsupport {

struct LevelSceneParts {
    // The whole authored progression: quests (with their pictures), skins' models and themes. Without
    // it only the themes are built, and the quest controller has no quests.
    bool progression = false;
    // The game's hand: the hazards on the track, the hand rig (with its camera) as the player, the
    // classic hand skin as the one skin (unless authoredSkins), a light and the effects' camera and
    // confetti. Without it the player is a bare Player object and the one skin has an empty model.
    bool hand = false;
    // The skin controller offers the authored skins instead of the one skin (needs `progression`).
    bool authoredSkins = false;
    // Called with the screen controller before it wakes (e.g. to build its screens on it).
    std::function<void(game::UI_Controller&)> screens;
};

class LevelScene {
public:
    eng::MemoryPreferenceStore store;
    std::unique_ptr<eng::Scene> scene;
    content::TrackAssets assets;
    content::ProgressionAssets progression;
    eng::GameObject* container = nullptr;  // the track's root: everything the builder places
    game::LevelManager* lm = nullptr;
    game::GameManager* gm = nullptr;
    game::QuestManager* qm = nullptr;
    game::SkinManager* sm = nullptr;
    game::Color_Controller* cc = nullptr;
    game::Player* player = nullptr;
    game::Vibro_Controller* vibro = nullptr;
    game::Monetization_System* ms = nullptr;
    game::UI_Controller* ui = nullptr;

    // An empty scene (a test may give its render system a backend before Build).
    explicit LevelScene(std::uint64_t seed) {
        game::SavedState::Bind(&store);
        eng::Time::Reset();
        eng::Random::Global().Seed(seed);
        scene = std::make_unique<eng::Scene>();
    }
    ~LevelScene() {
        scene.reset();
        game::SavedState::Bind(nullptr);
    }
    LevelScene(const LevelScene&) = delete;
    LevelScene& operator=(const LevelScene&) = delete;

    void Build(const LevelSceneParts& parts) {
        eng::Scene& s = *scene;
        if (parts.hand) s.System<eng::InputSystem>();
        const content::TrackContent& track = content::LoadedTrackContent();
        assets = content::BuildTrackAssets(s, track);
        if (parts.progression) {
            progression = content::BuildProgressionAssets(s, content::LoadedProgressionContent(), assets);
        } else {
            for (const content::ThemeDef& t : content::LoadedProgressionContent().themes)
                progression.themes.push_back(content::MakeTheme(t));
        }
        auto skin = std::make_shared<game::Skin>();
        skin->ID = "SkinClassic";
        skin->levelToUnlock = 1;
        eng::GameObject* rig = nullptr;
        if (parts.hand) {
            content::AddTrackHazards(s, assets);
            if (!parts.authoredSkins) {
                const content::SkinTemplate classic = content::BuildHandSkin(s);
                skin->goPrefab = classic.root;
                skin->t_Normal = classic.textureNormal;
                skin->t_Mad = classic.textureMad;
            }
            rig = &content::BuildHandRig(s);
            eng::GameObject& light = s.CreateObject("Light");
            light.transform().LookAt(eng::Vec3(1.0f, -0.9f, 0.45f));
            light.AddComponent<eng::Light>();
            s.System<eng::RenderSystem>().SetAmbient({0.16f, 0.15f, 0.2f, 1.0f});
        } else if (!parts.authoredSkins) {
            skin->goPrefab = &s.CreateTemplate("HandClassic");
        }

        lm = &Make<game::LevelManager>("LevelManager",
                                       [&](game::LevelManager& c) { content::AuthorLevelTable(c, track, assets); });
        container = &s.CreateObject("Track");
        gm = &Make<game::GameManager>("GameManager", [&](game::GameManager& c) {
            content::AuthorRunController(c, track, assets, container->transform());
        });
        qm = &Make<game::QuestManager>(
            "QuestManager", [&](game::QuestManager& c) { content::AuthorQuestManager(c, progression, assets); });
        sm = &Make<game::SkinManager>("SkinManager", [&](game::SkinManager& c) {
            if (parts.authoredSkins)
                content::AuthorSkinManager(c, progression);
            else
                c.skins = {skin};
        });
        cc = &Make<game::Color_Controller>("Color_Controller", [&](game::Color_Controller& c) {
            content::AuthorColorController(c, progression, assets.materials);
        });
        player = rig ? s.Instantiate(*rig).GetComponent<game::Player>()
                     : &s.CreateObject("Player").AddComponent<game::Player>();
        Make<game::EffectManager>("EffectManager", [&](game::EffectManager& fx) {
            content::AuthorEffects(fx, assets);
            if (!parts.hand) return;
            fx.cameraMain = player->camMain;
            auto& confetti = fx.gameObject().CreateChild("Confetti").AddComponent<eng::ParticleSystem>(
                eng::ParticleSettings::Confetti());
            confetti.settings().playOnAwake = false;
            fx.psConfetti = &confetti;
        });
        vibro = &s.CreateObject("Vibro_Controller").AddComponent<game::Vibro_Controller>();
        ms = &s.CreateObject("Monetization_System").AddComponent<game::Monetization_System>();
        s.CreateObject("Analytics").AddComponent<game::Analytics>();
        ui = &Make<game::UI_Controller>("UI_Controller", [&](game::UI_Controller& c) {
            if (parts.screens) parts.screens(c);
        });
    }

private:
    // Makes a controller's object inactive, lets `author` fill its authored fields, then wakes it.
    template <class T, class Author>
    T& Make(const char* name, Author&& author) {
        eng::GameObject& go = scene->CreateObject(name);
        go.SetActive(false);
        T& c = go.AddComponent<T>();
        std::forward<Author>(author)(c);
        go.SetActive(true);
        return c;
    }
};

}  // namespace testsupport
