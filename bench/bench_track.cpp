// The track builder's cost, with the real content in a headless scene.
//
//   SectionBuild: one GenerationCheck of level 12 (every kind of section, fills, settling rays,
//       price tags); the track is torn down and set up again, untimed, every 100 sections.
//   FrameWithTrack/<sections>: one frame (updates, tweens, physics step) of a set-up level with that
//       many sections placed and nothing moving (30 is about one level's track): the cost should not
//       grow with the track.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/TrackContent.h"
#include "content/TrackSetup.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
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

namespace {

// A scene with the track content and the controllers, level `level` set up.
struct Rig {
    eng::MemoryPreferenceStore store;
    std::unique_ptr<eng::Scene> scene;
    content::TrackAssets assets;
    game::GameManager* gm = nullptr;

    explicit Rig(int level) {
        static const content::TrackContent track = content::LoadTrackContent();
        game::SavedState::Bind(&store);
        store.SetInt("gameplay.level", level);
        eng::Time::Reset();
        eng::Random::Global().Seed(77);
        scene = std::make_unique<eng::Scene>();
        assets = content::BuildTrackAssets(*scene, track);
        auto asleep = [&](const char* name) -> eng::GameObject& {
            eng::GameObject& g = scene->CreateObject(name);
            g.SetActive(false);
            return g;
        };
        eng::GameObject& lmObj = asleep("LevelManager");
        content::AuthorLevelTable(lmObj.AddComponent<game::LevelManager>(), track, assets);
        lmObj.SetActive(true);
        eng::GameObject& container = scene->CreateObject("Track");
        eng::GameObject& gmObj = asleep("GameManager");
        gm = &gmObj.AddComponent<game::GameManager>();
        content::AuthorRunController(*gm, track, assets, container.transform());
        gmObj.SetActive(true);
        eng::GameObject& qmObj = asleep("QuestManager");
        qmObj.AddComponent<game::QuestManager>().itemsDataBase = assets.itemsDB;
        qmObj.SetActive(true);
        eng::GameObject& smObj = asleep("SkinManager");
        auto skin = std::make_shared<game::Skin>();
        skin->ID = "SkinClassic";
        skin->goPrefab = &scene->CreateTemplate("HandClassic");
        smObj.AddComponent<game::SkinManager>().skins = {skin};
        smObj.SetActive(true);
        eng::GameObject& ccObj = asleep("Color_Controller");
        content::AuthorColours(ccObj.AddComponent<game::Color_Controller>(), assets);
        ccObj.SetActive(true);
        scene->CreateObject("Player").AddComponent<game::Player>();
        eng::GameObject& fxObj = asleep("EffectManager");
        content::AuthorEffects(fxObj.AddComponent<game::EffectManager>(), assets);
        fxObj.SetActive(true);
        scene->CreateObject("Vibro_Controller").AddComponent<game::Vibro_Controller>();
        scene->CreateObject("Monetization_System").AddComponent<game::Monetization_System>();
        scene->CreateObject("Analytics").AddComponent<game::Analytics>();
        scene->CreateObject("UI_Controller").AddComponent<game::UI_Controller>();
        scene->Frame();  // first frame: subscriptions, then the level set up under the menu
    }
    ~Rig() {
        scene.reset();
        game::SavedState::Bind(nullptr);
    }
    void Rebuild() {
        gm->CleanUP();
        scene->Frame();
        gm->InitGame();
    }
};

void SectionBuild(benchmark::State& state) {
    Rig rig(12);
    int built = 0;
    std::size_t stands = 0;
    for (auto _ : state) {
        rig.gm->GenerationCheck();
        ++built;
        if (built % 100 == 0) {
            state.PauseTiming();
            stands += rig.gm->standList.size();
            rig.Rebuild();
            state.ResumeTiming();
        }
    }
    state.counters["stands_per_section"] =
        benchmark::Counter(static_cast<double>(stands + rig.gm->standList.size()) / built);
}
BENCHMARK(SectionBuild)->Unit(benchmark::kMicrosecond);

void FrameWithTrack(benchmark::State& state) {
    Rig rig(12);
    for (int i = 1; i < state.range(0); ++i) rig.gm->GenerationCheck();
    for (int i = 0; i < 120; ++i) rig.scene->Frame();  // let the new pieces settle and sleep
    for (auto _ : state) rig.scene->Frame();
    eng::PhysicsWorld& world = rig.scene->System<eng::PhysicsWorld>();
    state.counters["objects"] = static_cast<double>(rig.scene->liveObjectCount());
    state.counters["colliders"] = static_cast<double>(world.colliderCount());
    state.counters["awake"] = static_cast<double>(world.awakeObjectCount());
}
BENCHMARK(FrameWithTrack)->Arg(1)->Arg(30)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
