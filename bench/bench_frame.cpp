// One empty frame of the scene loop: 10,000 idle components (each has an Update that does nothing,
// so the loop visits every one) and 1,000 running tweens (endless yoyo moves of 1,000 of those
// objects' local y). No input, physics or render systems: what is left is the frame's own cost.
// The other cases split that cost: components alone, tweens alone (of transforms, and of plain
// floats through a getter and a setter), and making plus finishing tweens.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"

namespace {

namespace tween = eng::tween;

struct IdleComponent : eng::Component {
    void Update() override {}
};

struct Value : eng::Component {
    float v = 0.0f;
    float Get() const { return v; }
    void Set(float x) { v = x; }
};

struct World {
    World(int components, int tweens, bool floatTweens) {
        objects.reserve(static_cast<std::size_t>(components));
        for (int i = 0; i < components; ++i) {
            eng::GameObject& go = scene.CreateObject("object");
            go.AddComponent<IdleComponent>();
            objects.push_back(&go);
        }
        for (int i = 0; i < tweens; ++i) {
            // Durations spread over 0.5..1.5 s so loops turn on different frames.
            const float d = 0.5f + static_cast<float>(i % 100) * 0.01f;
            if (floatTweens) {
                eng::GameObject& go = scene.CreateObject("value");
                Value& value = go.AddComponent<Value>();
                tween::To(value, &Value::Get, &Value::Set, 1.0f, d).SetLoops(-1, eng::LoopType::Yoyo);
            } else {
                eng::Transform& t = objects[static_cast<std::size_t>(i) % objects.size()]->transform();
                tween::LocalMoveY(t, 1.0f, d).SetEase(eng::Ease::OutCubic).SetLoops(-1, eng::LoopType::Yoyo);
            }
        }
        for (int i = 0; i < 3; ++i) scene.Frame();  // Start and first steps out of the way
    }
    eng::Scene scene;
    std::vector<eng::GameObject*> objects;
};

void RunFrames(benchmark::State& state, World& w) {
    for (auto _ : state) w.scene.Frame();
    // The reported time per iteration is the time per frame.
}

void BM_EmptyFrame_10kIdleComponents_1kTweens(benchmark::State& state) {
    World w(10000, 1000, false);
    RunFrames(state, w);
}
BENCHMARK(BM_EmptyFrame_10kIdleComponents_1kTweens);

void BM_EmptyFrame_10kIdleComponents(benchmark::State& state) {
    World w(10000, 0, false);
    RunFrames(state, w);
}
BENCHMARK(BM_EmptyFrame_10kIdleComponents);

void BM_EmptyFrame_1kTransformTweens(benchmark::State& state) {
    World w(1000, 1000, false);
    // The objects still carry idle components; subtract BM_EmptyFrame_1kIdleComponents for the tweens.
    RunFrames(state, w);
}
BENCHMARK(BM_EmptyFrame_1kTransformTweens);

void BM_EmptyFrame_1kIdleComponents(benchmark::State& state) {
    World w(1000, 0, false);
    RunFrames(state, w);
}
BENCHMARK(BM_EmptyFrame_1kIdleComponents);

void BM_EmptyFrame_1kFloatTweens(benchmark::State& state) {
    World w(1, 1000, true);
    RunFrames(state, w);
}
BENCHMARK(BM_EmptyFrame_1kFloatTweens);

// Making a tween, running it to completion over 6 frames and freeing it: 100 at a time.
void BM_Make100TweensAndRunThemOut(benchmark::State& state) {
    World w(100, 0, false);
    for (auto _ : state) {
        for (eng::GameObject* go : w.objects) tween::LocalMoveY(go->transform(), 1.0f, 0.1f).OnComplete([] {});
        for (int i = 0; i < 6; ++i) w.scene.Frame();
    }
}
BENCHMARK(BM_Make100TweensAndRunThemOut);

}  // namespace
