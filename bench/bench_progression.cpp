// What the progression content costs: at start-up, loading and checking its tables and building its
// assets (the skins' models, and every picture made deferred); on first use, painting the pictures
// (theme textures, quest-item icons, the skins' patterned textures, icons and silhouettes, all drawn
// on the CPU), measured here by painting all of them.
#include <benchmark/benchmark.h>

#include "content/ModelIcon.h"
#include "content/PatternArt.h"
#include "content/ProgressionSetup.h"
#include "content/SkinLooks.h"
#include "content/TrackSetup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/track/DropItem.h"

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

// Every picture of the progression assets, for a sum of what painting them all costs.
std::vector<eng::TexturePtr> Pictures(const content::ProgressionAssets& a, const content::TrackAssets& track) {
    std::vector<eng::TexturePtr> out;
    const auto sprite = [&](const eng::SpritePtr& s) {
        if (s) out.push_back(s->texture());
    };
    for (const auto& t : a.themes)
        for (const game::ColorSettingsToony* s : {&t->colorCeiling, &t->colorDesk, &t->colorDesk3, &t->colorDoor1, &t->colorDoor2,
                                                  &t->colorLight, &t->colorMetal1, &t->colorWall, &t->colorGround, &t->colorCurveStand})
            if (s->mainTexture) out.push_back(s->mainTexture);
    for (const auto& q : a.quests) {
        sprite(q->spIcon);
        sprite(q->spSilhouette);
    }
    for (const auto& s : a.skins) {
        out.push_back(s->t_Normal);
        out.push_back(s->t_Mad);
        sprite(s->spIcon);
        sprite(s->spSilhouette);
        for (const auto* r : s->goPrefab->GetComponentsInChildren<eng::MeshRenderer>(true))
            for (const auto& m : r->sharedMaterials())
                if (m && m->mainTexture()) out.push_back(m->mainTexture());
    }
    if (track.itemsDB)
        for (const auto& h : track.itemsDB->itemsQuest)
            if (const eng::GameObject* g = h.get())
                if (const auto* d = g->GetComponent<game::DropItem>(); d && d->icon) out.push_back(d->icon->texture());
    return out;
}

void BM_PaintProgressionPictures(benchmark::State& state) {
    std::size_t count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        eng::Scene scene;
        const content::TrackAssets track = content::BuildTrackAssets(scene, Track());
        const content::ProgressionAssets assets = content::BuildProgressionAssets(scene, Progression(), track);
        const std::vector<eng::TexturePtr> pictures = Pictures(assets, track);
        count = pictures.size();
        state.ResumeTiming();
        for (const eng::TexturePtr& t : pictures) benchmark::DoNotOptimize(t->pixels().data());
    }
    state.counters["pictures"] = static_cast<double>(count);
}
BENCHMARK(BM_PaintProgressionPictures)->Unit(benchmark::kMillisecond);

void BM_OneSkinLook(benchmark::State& state) {
    eng::Scene scene;
    for (auto _ : state) benchmark::DoNotOptimize(content::BuildSkinLook(scene, Progression().skins[4]));
}
BENCHMARK(BM_OneSkinLook)->Unit(benchmark::kMillisecond);

// The same look with its patterned textures, icon and silhouette painted, as the skins screen shows it.
void BM_OneSkinLookPainted(benchmark::State& state) {
    eng::Scene scene;
    for (auto _ : state) {
        const content::SkinAssets a = content::BuildSkinLook(scene, Progression().skins[4]);
        benchmark::DoNotOptimize(a.model.textureNormal->pixels().data());
        benchmark::DoNotOptimize(a.model.textureMad->pixels().data());
        benchmark::DoNotOptimize(a.silhouette->texture()->pixels().data());  // paints the icon on the way
    }
}
BENCHMARK(BM_OneSkinLookPainted)->Unit(benchmark::kMillisecond);

void BM_ThemeTexture(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(content::PatternTexture(Progression().themes[5].ground.texture, 128)->pixels().data());
}
BENCHMARK(BM_ThemeTexture)->Unit(benchmark::kMillisecond);

}  // namespace
