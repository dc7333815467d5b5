// The interface's per-frame costs on a screen about as busy as the game's menu with a pop-up open:
// building the draw list, finding the element under a finger, and the keyboard shortcut search.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace eng;

// Three canvases; each holds `panels` panels of a background, an icon, a caption and a button.
struct Interface {
    // Each benchmark builds its own scene, so the widgets of one run never add to the counts of
    // the next.
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    int elements = 0;

    explicit Interface(int panels) {
        Screen::SetSize(540, 960);
        for (int c = 0; c < 3; ++c) {
            GameObject& canvas = scene->CreateObject("canvas" + std::to_string(c));
            canvas.AddComponent<Canvas>().SetSortOrder(c);
            for (int p = 0; p < panels; ++p) {
                GameObject& panel = canvas.CreateChild("panel");
                // Five columns 200 apart and rows 150 apart: panel 7 falls in column 2, row 1, at
                // x = 2 * 200 - 400 = 0 and y = 150 - 800 = -650.
                panel.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0.5f, 0.5f},
                                                          {static_cast<float>(p % 5) * 200.0f - 400.0f,
                                                           static_cast<float>(p / 5) * 150.0f - 800.0f},
                                                          {180, 130});
                panel.AddComponent<PanelGroup>().SetAlpha(0.9f);
                panel.AddComponent<Image>();
                GameObject& icon = panel.CreateChild("icon");
                icon.AddComponent<RectTransform>().Place({0, 0.5f}, {0, 0.5f}, {10, 0}, {60, 60});
                icon.AddComponent<Image>().SetFilled(FillMethod::Radial360, FillOrigin::Top, 0.6f);
                GameObject& label = panel.CreateChild("label");
                label.AddComponent<RectTransform>().Stretch({80, 0}, {0, 0});
                label.AddComponent<Text>().SetText("X " + std::to_string(p * 7));
                GameObject& button = panel.CreateChild("button");
                button.AddComponent<RectTransform>().Place({1, 0}, {1, 0}, {0, 0}, {40, 40});
                button.AddComponent<Image>();
                // Every button asks for the same shortcut, so BM_ShortcutTarget has one candidate
                // per panel to choose from: 30 with 10 panels per canvas, 90 with 30.
                button.AddComponent<Button>().SetShortcut(ButtonShortcut::Submit);
                // Counts components, not objects: three images, a text and a button per panel. Ten
                // panels on three canvases give 150.
                elements += 5;
            }
        }
        // Input is static and outlives the scene, so it is reset before the first frame reads it.
        Input::Reset();
        Input::BeginFrame();
        scene->Frame();  // first layouts of the texts
    }
    UiSystem& ui() { return scene->System<UiSystem>(); }
};

void BM_BuildDrawList(benchmark::State& state) {
    Interface ui(static_cast<int>(state.range(0)));
    // One list serves all the iterations, and the counters after the loop describe its last build.
    // Three indices make one triangle.
    UiDrawList list;
    for (auto _ : state) {
        ui.ui().BuildDrawList(list);
        benchmark::DoNotOptimize(list.indices().data());
    }
    state.counters["elements"] = ui.elements;
    state.counters["batches"] = static_cast<double>(list.batches().size());
    state.counters["triangles"] = static_cast<double>(list.indices().size() / 3);
}
BENCHMARK(BM_BuildDrawList)->Arg(10)->Arg(30);

void BM_PressTargetAt(benchmark::State& state) {
    Interface ui(static_cast<int>(state.range(0)));
    float x = 0.0f;
    for (auto _ : state) {
        // Sweeps the finger across the 540 wide screen in steps of 7, so that the timing covers
        // hits and gaps alike. After 539 comes 546, just past the edge, and the next step returns
        // to 0.
        x = x > 540.0f ? 0.0f : x + 7.0f;
        benchmark::DoNotOptimize(ui.ui().PressTargetAt({x, 480.0f}));
    }
    state.counters["elements"] = ui.elements;
}
BENCHMARK(BM_PressTargetAt)->Arg(10)->Arg(30);

void BM_ShortcutTarget(benchmark::State& state) {
    Interface ui(static_cast<int>(state.range(0)));
    // The result is handed to DoNotOptimize because nothing else uses it, and the search could
    // otherwise be dropped from the loop.
    for (auto _ : state) benchmark::DoNotOptimize(ui.ui().ShortcutTarget(ButtonShortcut::Submit));
    state.counters["elements"] = ui.elements;
}
BENCHMARK(BM_ShortcutTarget)->Arg(10)->Arg(30);

}  // namespace
