#pragma once
// ParticleSystem: simple CPU particles (aura, burst, confetti), simulated in Update with the fixed
// frame step and drawn as instanced quads: all particles of a system are one draw.
//
// Playing: Play() starts (or restarts after Stop) emission for `duration` seconds, looping if asked;
// bursts fire at their times within each cycle; rateOverTime emits continuously. Stop() ends
// emission and lets the living particles finish; Stop(true) also removes them. Emit(n) adds n
// particles now, playing or not. isPlaying() stays true while emitting or while particles live.
//
// In a scene nothing presents (Scene.h) particles still spawn, age and die as ever (isPlaying and the
// stop action keep their timing) but do not move.
//
// Randomness comes from the system's own generator (seeded from settings().seed), never from the
// game's random source, so effects cannot change the course of a run.
//
// Particles live in world space by default (they stay where they were emitted when the object moves);
// with worldSpace false they follow the object.
#include <cstdint>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Renderer.h"

namespace eng {

struct ParticleBurst {
    float time = 0.0f;  // seconds into the cycle
    int count = 10;
};

enum class ParticleShape { Point, Sphere, Hemisphere, Cone, Box };
enum class ParticleRenderMode { Billboard, Tumbling };  // facing the camera, or flakes turning in 3D
// What happens to the object once a played system has finished (no emission, no particles left).
enum class ParticleStopAction { None, Disable, Destroy };

struct ParticleSettings {
    float duration = 1.0f;
    bool looping = true;
    bool playOnAwake = true;
    Vec2 startLifetime{1.0f, 1.0f};  // min, max (uniform between)
    Vec2 startSpeed{1.0f, 1.0f};
    Vec2 startSize{0.1f, 0.1f};
    Vec2 startRotation{0.0f, 0.0f};    // degrees
    Vec2 angularVelocity{0.0f, 0.0f};  // degrees per second
    std::vector<Rgba> startColors{Rgba::White()};  // one picked at random per particle
    // Multipliers over the life, from birth to death (linear).
    Rgba colorOverLifetimeStart = Rgba::White();
    Rgba colorOverLifetimeEnd = Rgba::White();
    float sizeOverLifetimeEnd = 1.0f;
    float gravity = 0.0f;  // multiple of 9.81 world units / s^2, downwards
    float drag = 0.0f;     // fraction of the velocity lost per second
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float radius = 0.1f;
    float coneAngle = 25.0f;  // degrees around the object's +y
    Vec3 boxSize{1.0f};
    bool worldSpace = true;
    int maxParticles = 500;
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    ParticleStopAction stopAction = ParticleStopAction::None;
    std::uint64_t seed = 1;

    // A shower of coloured paper flakes thrown up and falling back, once.
    static ParticleSettings Confetti();
    // A quick burst of sparks, once.
    static ParticleSettings Burst(const Rgba& color);
    // A soft glow of rising motes, looping.
    static ParticleSettings Aura(const Rgba& color);
};

class ParticleSystem : public Renderer {
public:
    ParticleSystem();
    explicit ParticleSystem(const ParticleSettings& settings);
    // A copy has the settings and none of the particles.
    ParticleSystem(const ParticleSystem& other);

    ParticleSettings& settings() { return settings_; }
    const ParticleSettings& settings() const { return settings_; }

    void Play();
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    void Emit(int count);
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    std::size_t particleCount() const { return particles_.size(); }

    // Advances the simulation by `dt` seconds (Update does it with the frame step).
    void Simulate(float dt);

    void Awake() override;
    void Update() override;
    Bounds worldBounds() const override;
    void CollectDraws(const CameraView& view, DrawList& list) override;

    // The shared materials: soft round motes (billboards) and flat flakes (tumbling).
    static MaterialPtr DefaultMaterial(ParticleRenderMode mode);

private:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        Rgba color;
        float size;
        float age;
        float lifetime;
        float rotation;         // degrees
        float angularVelocity;  // degrees per second
        Vec3 axis;              // tumbling axis
    };
    void SpawnOne();
    Mat4 Emitter() const;

    ParticleSettings settings_;
    std::vector<Particle> particles_;
    Random rng_;
    bool emitting_ = false;
    float cycleTime_ = 0.0f;
    float emitDebt_ = 0.0f;
    std::size_t nextBurst_ = 0;
    Bounds bounds_;
};

}  // namespace eng
