// The track builder's cost, with the real content in a headless scene.
//
//   SectionBuild: one GenerationCheck of level 12 (every kind of section, fills, settling rays,
//       price tags); the track is torn down and set up again, untimed, every 100 sections.
//   FrameWithTrack/<sections>: one frame (updates, tweens, physics step) of a set-up level with that
//       many sections placed and nothing moving (30 is about one level's track): the cost should not
//       grow with the track.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/physics/PhysicsWorld.h"
#include "tests/support/TestGame.h"

namespace {

// A scene with the track content and the controllers, level `level` set up.
struct Rig : testsupport::TestGame {
    explicit Rig(int level) : TestGame(77) {
        store.SetInt("gameplay.level", level);
        Build(TrackWorld());
        scene->Frame();  // first frame: subscriptions, then the level set up under the menu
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
