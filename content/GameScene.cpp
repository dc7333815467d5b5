#include "content/GameScene.h"

#include "content/GameUiBuilder.h"
#include "content/HandRigBuilder.h"
#include "content/HazardBuilders.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "game/contract/SceneCheck.h"
#include "game/feedback/EffectManager.h"
#include "game/feedback/Vibro_Controller.h"
#include "game/hand/Player.h"
#include "game/progression/Color_Controller.h"
#include "game/progression/QuestManager.h"
#include "game/progression/SkinManager.h"
#include "game/run/GameManager.h"
#include "game/services/Analytics.h"
#include "game/services/Monetization_System.h"
#include "game/track/LevelManager.h"
#include "game/ui/ArrowKeys.h"
#include "game/ui/UI_Controller.h"

#include <algorithm>
#include <map>
#include <string>

namespace content {

namespace {

// Makes a controller's object inactive, lets `author` fill its authored fields, then wakes it: its
// creation step runs with everything the scene gives it already in place.
template <class T, class Author>
T& MakeController(eng::Scene& scene, const char* name, Author&& author) {
    eng::GameObject& go = scene.CreateObject(name);
    go.SetActive(false);
    T& c = go.AddComponent<T>();
    author(c);
    go.SetActive(true);
    return c;
}

template <class T>
T& MakeController(eng::Scene& scene, const char* name) {
    return MakeController<T>(scene, name, [](T&) {});
}

}  // namespace

const TrackContent& LoadedTrackContent(const std::string& dir) {
    // Per folder: the game plays one, tests and tools may load others beside it. A folder whose
    // tables are refused is not kept, so asking again reports the same error again.
    static std::map<std::string, std::unique_ptr<const TrackContent>> loaded;
    auto& slot = loaded[dir];
    if (!slot) slot = std::make_unique<const TrackContent>(LoadTrackContent(dir));
    return *slot;
}

const ProgressionContent& LoadedProgressionContent(const std::string& dir) {
    static std::map<std::string, std::unique_ptr<const ProgressionContent>> loaded;
    auto& slot = loaded[dir];
    if (!slot) slot = std::make_unique<const ProgressionContent>(LoadProgressionContent(LoadedTrackContent(dir), dir));
    return *slot;
}

std::unique_ptr<GameSceneAssets> BuildGameScene(eng::Scene& scene, const GameServices& services) {
    auto assets = std::make_unique<GameSceneAssets>();
    assets->track = LoadedTrackContent(services.contentDir);
    assets->trackAssets = BuildTrackAssets(scene, assets->track);
    const TrackAssets& ta = assets->trackAssets;
    assets->progression = LoadedProgressionContent(services.contentDir);
    assets->progressionAssets = BuildProgressionAssets(scene, assets->progression, ta);
    const ProgressionAssets& pa = assets->progressionAssets;
    AddTrackHazards(scene, ta);
    eng::GameObject& rigTemplate = BuildHandRig(scene);

    // The toon light: from high up, ahead and across the track.
    eng::GameObject& light = scene.CreateObject("Light");
    light.transform().LookAt(eng::Vec3(-0.35f, -0.8f, 0.5f));
    light.AddComponent<eng::Light>();
    scene.System<eng::RenderSystem>().SetAmbient({0.16f, 0.15f, 0.2f, 1.0f});

    eng::GameObject& container = scene.CreateObject("Track");

    MakeController<game::LevelManager>(scene, "LevelManager",
                                       [&](game::LevelManager& lm) { AuthorLevelTable(lm, assets->track, ta); });
    MakeController<game::GameManager>(scene, "GameManager", [&](game::GameManager& gm) {
        AuthorRunController(gm, assets->track, ta, container.transform());
    });
    MakeController<game::QuestManager>(scene, "QuestManager",
                                       [&](game::QuestManager& qm) { AuthorQuestManager(qm, pa, ta); });
    MakeController<game::SkinManager>(scene, "SkinManager",
                                      [&](game::SkinManager& sm) { AuthorSkinManager(sm, pa); });
    MakeController<game::Color_Controller>(scene, "Color_Controller",
                                           [&](game::Color_Controller& cc) { AuthorColorController(cc, pa, ta.materials); });
    game::Player& player = *scene.Instantiate(rigTemplate).GetComponent<game::Player>();
    MakeController<game::EffectManager>(scene, "EffectManager", [&](game::EffectManager& fx) {
        AuthorEffects(fx, ta);
        fx.cameraMain = player.camMain;
        auto& confetti = fx.gameObject().CreateChild("Confetti").AddComponent<eng::ParticleSystem>(
            eng::ParticleSettings::Confetti());
        confetti.settings().playOnAwake = false;
        fx.psConfetti = &confetti;
    });
    MakeController<game::Vibro_Controller>(scene, "Vibro_Controller");
    MakeController<game::Monetization_System>(scene, "Monetization_System");
    MakeController<game::Analytics>(scene, "Analytics",
                                    [&](game::Analytics& a) { a.service = services.analytics; });
    MakeController<game::UI_Controller>(scene, "UI_Controller",
                                        [&](game::UI_Controller& ui) {
        GameUiOptions options;
        for (const game::Level& l : assets->track.levels.levels) options.lifeImages = std::max(options.lifeImages, l.maxLife);
        options.lifeImages = std::max(options.lifeImages, assets->track.levels.levelDefault.maxLife);
        if (player.camMain) options.rewardPivotParent = &player.camMain->transform();
        BuildGameUi(scene, ui, options);
    });
    scene.CreateObject("ArrowKeys").AddComponent<game::ArrowKeys>();
    game::CheckScene({});
    return assets;
}

}  // namespace content
