/*
 * Runs a CPU particle effect from birth to drawn quad. Play resets the cycle, and each Update
 * passes the frame step to Simulate, which ages, moves and removes the living particles before it
 * emits new ones through Emit and SpawnOne. CollectDraws then turns each particle into a matrix
 * and a colour for one shared quad. With worldSpace on, Emitter places a particle at birth; with
 * it off, the particle stays in object space and the object's matrix is applied when bounds or
 * draws are asked for.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FrameTrace.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shapes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {

// One mesh serves each system, made on first use and kept for the whole run, so the draw list can
// hold a plain pointer to it and join equal draws.
const MeshPtr& UnitQuad() {
    static const MeshPtr quad = std::make_shared<Mesh>(shapes::Quad(1.0f, 1.0f), "particle");
    return quad;
}

// A soft white disc: full in the middle, fading to nothing at the rim.
TexturePtr SoftDisc() {
    constexpr int n = 64;
    std::vector<std::uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Samples at pixel centres, from -1 to 1 across the image: x = 0 gives -0.984 and x =
            // 63 gives 0.984.
            const float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
            const float a = Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
            const std::size_t i = static_cast<std::size_t>(y * n + x) * 4;
            // White even where alpha is zero, so that filtering near the rim does not blend in a
            // dark fringe.
            px[i] = px[i + 1] = px[i + 2] = 255;
            // Squaring makes the fade steeper near the middle: halfway to the rim a is 0.5, its
            // square 0.25, and the stored alpha 64.
            px[i + 3] = static_cast<std::uint8_t>(std::lround(a * a * 255.0f));
        }
    auto t = std::make_shared<Texture>(n, n, std::move(px), "soft disc");
    t->SetWrap(TextureWrap::Clamp);
    return t;
}

// Equal ends take no number from the generator, so which ranges are fixed affects the random
// sequence that follows.
float Pick(Random& r, const Vec2& range) { return range.x == range.y ? range.x : r.Range(range.x, range.y); }

Rgba Mul(const Rgba& a, const Rgba& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

// Waits for an explicit Play(). The two bursts make 180 flakes, well under the cap of 400, and the
// last is gone about 3.15 seconds after the start (0.15 plus the longest life of 3).
ParticleSettings ParticleSettings::Confetti() {
    ParticleSettings s;
    s.duration = 2.0f;
    s.looping = false;
    s.playOnAwake = false;
    s.startLifetime = {2.0f, 3.0f};
    s.startSpeed = {4.0f, 7.0f};
    s.startSize = {0.05f, 0.09f};
    s.startRotation = {0.0f, 360.0f};
    s.angularVelocity = {-540.0f, 540.0f};
    s.startColors = {Rgba::Hex(0xff3b5c), Rgba::Hex(0xffc93b), Rgba::Hex(0x3bd16f), Rgba::Hex(0x3b8bff),
                     Rgba::Hex(0xb35cff), Rgba::Hex(0xff8a3b)};
    s.colorOverLifetimeEnd = {1.0f, 1.0f, 1.0f, 0.0f};
    s.gravity = 0.6f;
    s.drag = 1.2f;
    s.rateOverTime = 0.0f;
    s.bursts = {{0.0f, 120}, {0.15f, 60}};
    s.shape = ParticleShape::Cone;
    s.coneAngle = 35.0f;
    s.radius = 0.3f;
    s.maxParticles = 400;
    s.renderMode = ParticleRenderMode::Tumbling;
    return s;
}

// All 40 sparks come out on the first Simulate after Play(), as the only burst is at time 0 and
// the rate is zero.
ParticleSettings ParticleSettings::Burst(const Rgba& color) {
    ParticleSettings s;
    s.duration = 0.5f;
    s.looping = false;
    s.startLifetime = {0.3f, 0.6f};
    s.startSpeed = {2.0f, 4.0f};
    s.startSize = {0.08f, 0.16f};
    s.startColors = {color};
    s.colorOverLifetimeEnd = {1.0f, 1.0f, 1.0f, 0.0f};
    s.sizeOverLifetimeEnd = 0.3f;
    s.drag = 3.0f;
    s.rateOverTime = 0.0f;
    s.bursts = {{0.0f, 40}};
    s.shape = ParticleShape::Sphere;
    s.radius = 0.05f;
    s.maxParticles = 60;
    return s;
}

// At 30 particles a second, each living a second at most, about 30 are alive at once, so the cap
// of 60 leaves room.
ParticleSettings ParticleSettings::Aura(const Rgba& color) {
    ParticleSettings s;
    s.duration = 1.0f;
    s.looping = true;
    s.startLifetime = {0.6f, 1.0f};
    s.startSpeed = {0.1f, 0.3f};
    s.startSize = {0.05f, 0.12f};
    s.startColors = {color};
    s.colorOverLifetimeStart = {1.0f, 1.0f, 1.0f, 0.8f};
    s.colorOverLifetimeEnd = {1.0f, 1.0f, 1.0f, 0.0f};
    s.rateOverTime = 30.0f;
    s.shape = ParticleShape::Sphere;
    s.radius = 0.15f;
    s.maxParticles = 60;
    return s;
}

// Both materials are made on the first call, whatever the mode, and then shared: a change to one
// shows in every system that uses it.
MaterialPtr ParticleSystem::DefaultMaterial(ParticleRenderMode mode) {
    static const MaterialPtr soft = [] {
        auto m = Material::Transparent(Rgba::White(), "particles");
        m->SetMainTexture(SoftDisc());
        return m;
    }();
    static const MaterialPtr flat = Material::Transparent(Rgba::White(), "flakes");
    return mode == ParticleRenderMode::Billboard ? soft : flat;
}

ParticleSystem::ParticleSystem() : ParticleSystem(ParticleSettings{}) {}

ParticleSystem::ParticleSystem(const ParticleSettings& s) : settings_(s), rng_(s.seed) {
    SetSharedMaterial(DefaultMaterial(s.renderMode));
}

// The generator starts again from the seed instead of going on from the other's state, and
// emission is off until Play() is called.
ParticleSystem::ParticleSystem(const ParticleSystem& o) : Renderer(o), settings_(o.settings_), rng_(o.settings_.seed) {}

void ParticleSystem::Awake() {
    if (settings_.playOnAwake) Play();
}

void ParticleSystem::Play() {
    trace::Note("particles", gameObject().name());
    // Simulate walks the bursts with one index and stops at the first not yet due, so they must be
    // in time order. Particles still alive from an earlier run are kept.
    std::sort(settings_.bursts.begin(), settings_.bursts.end(),
              [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    emitting_ = true;
    cycleTime_ = 0.0f;
    emitDebt_ = 0.0f;
    nextBurst_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
}

// Leaves out the object's scale, so in world space radius, box size and speed are in world units.
Mat4 ParticleSystem::Emitter() const {
    if (!settings_.worldSpace) return Mat4(1.0f);
    const Transform& t = transform();
    return glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
}

// What does not fit under maxParticles is dropped, not saved for later.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < settings_.maxParticles; ++i) SpawnOne();
}

void ParticleSystem::SpawnOne() {
    const ParticleSettings& s = settings_;
    Vec3 pos(0.0f), dir(0.0f, 1.0f, 0.0f);
    const auto randomUnit = [&] {
        // A uniform height and a uniform angle spread directions evenly over the sphere; the max
        // keeps rounding from giving sqrt a negative number.
        const float z = rng_.Range(-1.0f, 1.0f);
        const float a = rng_.Range(0.0f, 2.0f * kPi);
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return Vec3(r * std::cos(a), z, r * std::sin(a));
    };
    switch (s.shape) {
        case ParticleShape::Point: break;
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere:
            dir = randomUnit();
            if (s.shape == ParticleShape::Hemisphere) dir.y = std::fabs(dir.y);
            // The distance from the middle is uniform, so particles are denser near the centre.
            pos = dir * s.radius * rng_.Value();
            break;
        case ParticleShape::Cone: {
            const float a = rng_.Range(0.0f, s.coneAngle) * kDeg2Rad;
            const float b = rng_.Range(0.0f, 2.0f * kPi);
            dir = {std::sin(a) * std::cos(b), std::cos(a), std::sin(a) * std::sin(b)};
            // The square root spreads starts evenly over the disc: a random 0.25 gives half the
            // radius, which encloses a quarter of the area. The angle b also sets the direction,
            // so each particle starts on the side it leans towards.
            const float r = s.radius * std::sqrt(rng_.Value());
            pos = {r * std::cos(b), 0.0f, r * std::sin(b)};
            break;
        }
        case ParticleShape::Box:
            pos = {rng_.Range(-0.5f, 0.5f) * s.boxSize.x, rng_.Range(-0.5f, 0.5f) * s.boxSize.y,
                   rng_.Range(-0.5f, 0.5f) * s.boxSize.z};
            break;
    }
    const Mat4 e = Emitter();
    Particle p;
    p.position = Vec3(e * Vec4(pos, 1.0f));
    p.velocity = glm::normalize(glm::mat3(e) * dir) * Pick(rng_, s.startSpeed);
    p.color = s.startColors.empty()
                  ? Rgba::White()
                  : s.startColors[static_cast<std::size_t>(rng_.Range(0, static_cast<int>(s.startColors.size())))];
    p.size = Pick(rng_, s.startSize);
    p.age = 0.0f;
    // CollectDraws divides by the lifetime, so it must not be zero.
    p.lifetime = std::max(1e-3f, Pick(rng_, s.startLifetime));
    p.rotation = Pick(rng_, s.startRotation);
    p.angularVelocity = Pick(rng_, s.angularVelocity);
    p.axis = randomUnit();
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    const ParticleSettings& s = settings_;
    // Clamped so that a long step stops a particle instead of reversing it. With drag 3 and a step
    // of 1/60 s, 0.95 of the velocity is kept.
    const float keep = std::max(0.0f, 1.0f - s.drag * dt);
    const Vec3 g(0.0f, -9.81f * s.gravity * dt, 0.0f);
    const bool shown = scene().presented();  // where a particle flies only shows (see Scene.h)
    for (Particle& p : particles_) {
        p.age += dt;
        if (!shown) continue;
        p.velocity = p.velocity * keep + g;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    // Emission comes after the ageing pass, so a new particle spends its first step at age zero
    // where it was born. Stopped systems still get the ageing above.
    if (!emitting_) return;
    cycleTime_ += dt;
    while (nextBurst_ < s.bursts.size() && s.bursts[nextBurst_].time <= cycleTime_) Emit(s.bursts[nextBurst_++].count);
    // Carries the fraction of a particle over to later steps: at 30 a second and 1/60 s steps the
    // debt grows by 0.5, giving one particle every second step.
    emitDebt_ += s.rateOverTime * dt;
    const int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
    if (cycleTime_ >= s.duration) {
        if (s.looping) {
            // Keeps the time by which the step overran, so loops do not drift. Bursts are checked
            // before this, so those due by the end of the cycle have already fired.
            cycleTime_ -= s.duration;
            nextBurst_ = 0;
        } else {
            emitting_ = false;
        }
    }
}

void ParticleSystem::Update() {
    // Comparing before and after the step makes the stop action run once, on the step in which the
    // system finishes, and not on each idle step after it.
    const bool wasPlaying = isPlaying();
    Simulate(Time::deltaTime());
    if (wasPlaying && !isPlaying()) {
        if (settings_.stopAction == ParticleStopAction::Disable) gameObject().SetActive(false);
        else if (settings_.stopAction == ParticleStopAction::Destroy) scene().Destroy(gameObject());
    }
}

Bounds ParticleSystem::worldBounds() const {
    Bounds b;
    // Empty bounds make DrawCamera and Seen pass the system over.
    if (particles_.empty()) return b;
    float size = 0.0f;
    for (const Particle& p : particles_) {
        b.Encapsulate(p.position);
        size = std::max(size, p.size);
    }
    // Positions are only points, so the box grows by the largest birth size to make room for the
    // quads.
    b.min -= Vec3(size);
    b.max += Vec3(size);
    return settings_.worldSpace ? b : b.Transformed(transform().localToWorldMatrix());
}

void ParticleSystem::CollectDraws(const CameraView& view, DrawList& list) {
    const ParticleSettings& s = settings_;
    const Mat4 space = s.worldSpace ? Mat4(1.0f) : drawnMatrix();
    const MeshPtr& quad = UnitQuad();
    for (const Particle& p : particles_) {
        const float t = Clamp01(p.age / p.lifetime);
        // With an end size of 0.3, a particle of size 0.1 is drawn at 0.065 halfway through its
        // life.
        const float size = p.size * (1.0f + (s.sizeOverLifetimeEnd - 1.0f) * t);
        const Rgba c = Mul(p.color, Lerp(s.colorOverLifetimeStart, s.colorOverLifetimeEnd, t));
        const Vec3 pos = Vec3(space * Vec4(p.position, 1.0f));
        Mat4 m(1.0f);
        if (s.renderMode == ParticleRenderMode::Billboard) {
            const float r = p.rotation * kDeg2Rad;
            // Turns the quad within the camera's own plane, so it keeps facing the viewer whatever
            // its rotation.
            const Vec3 right = view.right * std::cos(r) + view.up * std::sin(r);
            const Vec3 up = -view.right * std::sin(r) + view.up * std::cos(r);
            m[0] = Vec4(right * size, 0.0f);
            m[1] = Vec4(up * size, 0.0f);
            m[2] = Vec4(view.forward, 0.0f);
            m[3] = Vec4(pos, 1.0f);
        } else {
            // Applied from right to left: shape the flake, turn it about its own axis, then move
            // it into place.
            m = glm::translate(Mat4(1.0f), pos) * glm::mat4_cast(glm::angleAxis(p.rotation * kDeg2Rad, p.axis)) *
                glm::scale(Mat4(1.0f), Vec3(size, size * 0.6f, 1.0f));
        }
        list.Add(*this, *quad, m, Mul(c, tint_));
    }
}

}  // namespace eng
