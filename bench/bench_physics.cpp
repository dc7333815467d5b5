// Physics step cost on a track scene: resting shop items on three shelf heights (kinematic bodies
// with trigger colliders, as the item templates are), items falling off at all times, the floor,
// static trigger volumes along the track and the two moving triggers of the hand rig.
//
// Each benchmark iteration is one PhysicsWorld::Step after the scene has settled; the moves of the
// hand and the re-throws of falling items happen outside the timed part. Counters: median_us and
// p90_us of the step times, awake = Bullet objects awake per step (mean).
//
// Arguments: resting items (0.5 apart on each of the three shelves; 600 fill the 100 units the rig
// travels, more lengthen the track), falling items, resting items kept awake (moved a hair every
// step: the cost of bodies that never sleep).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {

using eng::GameObject;
using eng::Vec3;

constexpr float kTrackLength = 100.0f;
constexpr float kShelfHeights[3] = {0.36f, 0.84f, 1.23f};
constexpr int kVolumes = 100;
constexpr int kThrowPeriod = 80;  // steps between two throws of one falling item (it never sleeps)

struct TrackScene {
    eng::Scene scene;
    eng::PhysicsWorld& world = scene.System<eng::PhysicsWorld>();
    std::vector<GameObject*> resting;
    std::vector<GameObject*> falling;
    GameObject* hand = nullptr;
    GameObject* camera = nullptr;
    long long step = 0;

    TrackScene(int restingCount, int fallingCount) {
        // Items stand 0.5 apart on each shelf; more items make a longer track (the rig, the
        // markers and the throws stay on the first kTrackLength units).
        const int perShelf = (restingCount + 2) / 3;
        const float length = std::max(kTrackLength, 0.5f * static_cast<float>(perShelf));
        GameObject& floor = scene.CreateObject("floor");
        floor.SetTag("Finish");
        floor.transform().SetPosition(Vec3(0, -0.5f, length / 2));
        floor.AddComponent<eng::BoxCollider>(Vec3(20, 1, length + 20));

        for (int i = 0; i < kVolumes; ++i) {  // stand zones and track markers
            GameObject& v = scene.CreateObject("zone");
            v.SetTag("Zone");
            v.transform().SetPosition(Vec3(0, 1.0f, (static_cast<float>(i) + 0.5f) * kTrackLength / kVolumes));
            v.AddComponent<eng::BoxCollider>(Vec3(1.5f, 2.0f, 0.3f)).SetTrigger(true);
        }

        for (int i = 0; i < restingCount; ++i) {
            GameObject& item = scene.CreateObject("item");
            const float z = 0.25f + 0.5f * static_cast<float>(i / 3);
            item.transform().SetPosition(Vec3(0, kShelfHeights[i % 3], z));
            item.AddComponent<eng::RigidBody>().SetKinematic(true);
            GameObject& shape = item.CreateChild("shape");
            shape.SetTag("Item");
            auto& c = shape.AddComponent<eng::BoxCollider>(Vec3(0.2f, 0.3f, 0.2f));
            c.SetCenter(Vec3(0, 0.15f, 0));
            c.SetTrigger(true);
            resting.push_back(&item);
        }

        for (int i = 0; i < fallingCount; ++i) {
            GameObject& item = scene.CreateObject("dropped");
            item.AddComponent<eng::RigidBody>();
            GameObject& shape = item.CreateChild("shape");
            shape.AddComponent<eng::BoxCollider>(Vec3(0.2f, 0.3f, 0.2f)).SetCenter(Vec3(0, 0.15f, 0));
            falling.push_back(&item);
            Throw(i);
        }

        hand = &MovingTrigger("hand", 0.84f, 0.12f);
        camera = &MovingTrigger("camera", 2.0f, 0.4f);
    }

    GameObject& MovingTrigger(const char* name, float y, float radius) {
        GameObject& g = scene.CreateObject(name);
        g.transform().SetPosition(Vec3(0, y, 0));
        g.AddComponent<eng::SphereCollider>(radius).SetTrigger(true);
        g.AddComponent<eng::RigidBody>().SetKinematic(true);
        return g;
    }

    // Knocked off a shelf near the hand: placed at shelf height beside the shelf and pushed.
    void Throw(int i) {
        GameObject& g = *falling[static_cast<std::size_t>(i)];
        const float z = std::fmod(static_cast<float>(i) * 2.3f + static_cast<float>(step) * 0.05f, kTrackLength);
        g.transform().SetPositionAndRotation(Vec3(-0.3f, kShelfHeights[i % 3], z), eng::Quat(1, 0, 0, 0));
        auto* body = g.GetComponent<eng::RigidBody>();
        body->SetVelocity(Vec3(0));
        body->SetAngularVelocity(Vec3(0));
        body->AddForce(Vec3(-90.0f - static_cast<float>(i % 7) * 10.0f, 0, 30.0f));
    }

    // Everything that happens between two steps: the rig moves at 3 units per second (wrapping at
    // the end of the track), falling items are thrown again in turn, some resting items are nudged.
    void BetweenSteps(int awakeResting) {
        for (GameObject* t : {hand, camera}) {
            Vec3 p = t->transform().position();
            p.z += 3.0f * eng::Time::kFixedStep;
            if (p.z > kTrackLength) p.z -= kTrackLength;
            t->transform().SetPosition(p);
        }
        for (int i = 0; i < static_cast<int>(falling.size()); ++i)
            if ((step + i * 2) % kThrowPeriod == 0) Throw(i);
        const float nudge = (step % 2 == 0) ? 1e-4f : -1e-4f;
        for (int i = 0; i < awakeResting && i < static_cast<int>(resting.size()); ++i) {
            eng::Transform& t = resting[static_cast<std::size_t>(i)]->transform();
            t.SetPosition(t.position() + Vec3(nudge, 0, 0));
        }
        ++step;
    }
};

void BM_TrackStep(benchmark::State& state) {
    const int restingCount = static_cast<int>(state.range(0));
    const int fallingCount = static_cast<int>(state.range(1));
    const int awakeResting = static_cast<int>(state.range(2));
    TrackScene track(restingCount, fallingCount);
    for (int i = 0; i < 240; ++i) {  // settle: resting things fall asleep, throws reach their rhythm
        track.BetweenSteps(awakeResting);
        track.world.Step();
    }
    std::vector<double> times;
    double awake = 0;
    for (auto _ : state) {
        track.BetweenSteps(awakeResting);
        const auto t0 = std::chrono::steady_clock::now();
        track.world.Step();
        const auto t1 = std::chrono::steady_clock::now();
        const double s = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(s);
        times.push_back(s);
        if (times.size() % 64 == 0) awake += static_cast<double>(track.world.awakeObjectCount());
    }
    std::sort(times.begin(), times.end());
    if (!times.empty()) {
        state.counters["median_us"] = times[times.size() / 2] * 1e6;
        state.counters["p90_us"] = times[times.size() * 9 / 10] * 1e6;
        state.counters["awake"] = awake / std::max<double>(1.0, static_cast<double>(times.size() / 64));
    }
    state.counters["pairs"] = static_cast<double>(track.world.contactPairCount());
}

// The track scene of the game: 600 resting, 40 falling; then resting counts and awake counts apart.
BENCHMARK(BM_TrackStep)
    ->ArgNames({"resting", "falling", "awake_resting"})
    ->Args({600, 40, 0})
    ->Args({300, 40, 0})
    ->Args({1200, 40, 0})
    ->Args({2400, 40, 0})
    ->Args({600, 0, 0})
    ->Args({600, 10, 0})
    ->Args({600, 80, 0})
    ->Args({600, 160, 0})
    ->Args({600, 40, 150})
    ->Args({600, 40, 300})
    ->Args({600, 40, 600})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

}  // namespace
