// What the progression content costs at start-up: loading and checking its tables, and building its
// assets (theme textures, quest-item icons, the skins' models with their patterned textures, icons
// and silhouettes drawn on the CPU).
#include <benchmark/benchmark.h>

#include "content/ModelIcon.h"
#include "content/PatternArt.h"
#include "content/ProgressionSetup.h"
#include "content/SkinLooks.h"
#include "content/TrackSetup.h"
#include "engine/scene/Scene.h"

namespace {

const content::TrackContent& Track() {
    static const content::TrackContent t = content::LoadTrackContent();
    return t;
}
const content::ProgressionContent& Progression() {
    static const content::ProgressionContent p = content::LoadProgressionContent(Track());
    return p;
}

void BM_LoadProgressionTables(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(content::LoadProgressionContent(Track()));
}
BENCHMARK(BM_LoadProgressionTables)->Unit(benchmark::kMillisecond);

void BM_BuildProgressionAssets(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        eng::Scene scene;
        const content::TrackAssets track = content::BuildTrackAssets(scene, Track());
        state.ResumeTiming();
        benchmark::DoNotOptimize(content::BuildProgressionAssets(scene, Progression(), track));
    }
}
BENCHMARK(BM_BuildProgressionAssets)->Unit(benchmark::kMillisecond);

void BM_OneSkinLook(benchmark::State& state) {
    eng::Scene scene;
    for (auto _ : state) benchmark::DoNotOptimize(content::BuildSkinLook(scene, Progression().skins[4]));
}
BENCHMARK(BM_OneSkinLook)->Unit(benchmark::kMillisecond);

void BM_ThemeTexture(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(content::PatternTexture(Progression().themes[5].ground.texture, 128));
}
BENCHMARK(BM_ThemeTexture)->Unit(benchmark::kMillisecond);

}  // namespace
