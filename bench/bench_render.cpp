// Rendering cost of one frame of shop items at 720x1280 with Mesa's llvmpipe (software), through
// SDL's offscreen driver when there is no display. Counters: fps (whole frames, GPU work finished),
// draw_calls, instances and triangles per frame.
//
//   Items/materials:<m>/lod:<0|1>: 1,000 item meshes (8 kinds of compound item) spread over m shared
//       materials, all in view; draw calls follow kinds x materials, not the 1,000 objects. With lod
//       the items use their second level of detail when small on screen (they all are here).
//   Shop/tags:<0|1>/effects:<0|1>: the demo shop, 10 shelf units of 990 items (those in view drawn),
//       with or without their price tags (glyphs batch) and the confetti, aura and trail.
//   CullSortBatch: the CPU side alone (culling, draw lists, sorting, batching) for 1,000 items.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/DemoScene.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/GlBackend.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "tests/support/GlTestWindow.h"

namespace {

constexpr int kW = 720, kH = 1280;

eng::Window* TheWindow() {
    static testsupport::GlTestWindow window;
    static const bool opened = window.Open(kW, kH);
    return opened ? window.get() : nullptr;
}

struct CountingBackend final : eng::RenderBackend {
    const char* name() const override { return "counting"; }
};

// 1,000 items in a wall in front of the camera, every one in view.
void BuildItemWall(eng::Scene& scene, std::size_t materials, bool lods) {
    eng::GameObject& camGo = scene.CreateObject("camera");
    camGo.transform().SetPosition({0.0f, 0.0f, -7.5f});
    camGo.AddComponent<eng::Camera>().SetFieldOfView(60.0f);
    eng::GameObject& light = scene.CreateObject("light");
    light.transform().LookAt({-0.35f, -0.8f, 0.5f});
    light.AddComponent<eng::Light>();
    std::vector<eng::MaterialPtr> mats;
    for (std::size_t k = 0; k < materials; ++k) {
        mats.push_back(eng::Material::Toon(eng::Rgba::White()));
        // Distinct in what a batch shares (the shadow colour), not only in "_Color".
        mats.back()->SetColor("_SColor", eng::Rgba(0.5f, 0.5f, 0.6f + 0.02f * static_cast<float>(k)));
    }
    const auto& items = app::DemoItemLods();
    for (int i = 0; i < 1000; ++i) {
        eng::GameObject& g = scene.CreateObject("item");
        g.transform().SetPosition({static_cast<float>(i % 25) * 0.18f - 2.2f, static_cast<float>(i / 25) * 0.19f - 3.9f, 0.0f});
        g.transform().SetLocalEulerAngles({0.0f, static_cast<float>(i * 37 % 360), 0.0f});
        auto& r = g.AddComponent<eng::MeshRenderer>();
        if (lods)
            r.SetLods(items[static_cast<std::size_t>(i) % items.size()]);
        else
            r.SetMesh(items[static_cast<std::size_t>(i) % items.size()].front().mesh);
        r.SetSharedMaterial(mats[static_cast<std::size_t>(i) / items.size() % mats.size()]);
    }
}

void RunFrames(benchmark::State& state, eng::Scene& scene, eng::GlBackend* gl) {
    for (auto _ : state) {
        scene.Frame();
        if (gl) gl->Finish();
    }
    const auto& f = scene.System<eng::RenderSystem>().lastFrame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = f.drawCalls;
    state.counters["instances"] = f.instances;
    state.counters["triangles"] = static_cast<double>(f.triangles);
}

void Render(benchmark::State& state, const std::function<void(eng::Scene&)>& build) {
    if (!TheWindow()) {
        state.SkipWithError("no GL window (no display and no offscreen driver)");
        return;
    }
    eng::Screen::SetSize(kW, kH);
    auto scene = std::make_unique<eng::Scene>();
    std::string error;
    auto backend = eng::GlBackend::Create(&error);
    if (!backend || !backend->SetOffscreenTarget(kW, kH)) {
        state.SkipWithError(("no GL backend: " + error).c_str());
        return;
    }
    state.SetLabel(backend->rendererName());
    eng::GlBackend* gl = backend.get();
    scene->System<eng::RenderSystem>().SetBackend(std::move(backend));
    build(*scene);
    scene->Frame();  // uploads meshes and textures, compiles shaders
    gl->Finish();
    RunFrames(state, *scene, gl);
}

void BM_Items(benchmark::State& state) {
    Render(state, [&](eng::Scene& s) { BuildItemWall(s, static_cast<std::size_t>(state.range(0)), state.range(1) != 0); });
}
BENCHMARK(BM_Items)
    ->ArgNames({"materials", "lod"})
    ->ArgsProduct({{1, 4, 16}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Shop(benchmark::State& state) {
    Render(state, [&](eng::Scene& s) {
        app::DemoSceneOptions o;
        o.stands = 10;
        o.itemsPerShelf = 33;
        o.priceTags = state.range(0) != 0;
        o.effects = state.range(1) != 0;
        app::BuildDemoScene(s, o);
    });
}
BENCHMARK(BM_Shop)
    ->ArgNames({"tags", "effects"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_CullSortBatch(benchmark::State& state) {
    eng::Screen::SetSize(kW, kH);
    eng::Scene scene;
    scene.System<eng::RenderSystem>().SetBackend(std::make_unique<CountingBackend>());
    BuildItemWall(scene, 4, true);
    scene.Frame();
    RunFrames(state, scene, nullptr);
}
BENCHMARK(BM_CullSortBatch)->Unit(benchmark::kMicrosecond);

}  // namespace
