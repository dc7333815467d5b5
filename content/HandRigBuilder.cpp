#include "content/HandRigBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ArmIK.h"
#include "engine/path/BezierPath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shapes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/contract/SceneNames.h"
#include "game/hand/Collider_Assistant.h"
#include "game/hand/Player.h"
#include "game/run/GameManager.h"

namespace content {

namespace {

using eng::Quat;
using eng::Rgba;
using eng::Vec3;

// ---- the skeleton ------------------------------------------------------------------------------
//
// Bones point along their local +z to the next joint. A hand's local frame: fingers along +z, the
// back of the hand towards +y (the palm faces -y), the right thumb on the -x side (the left thumb
// on +x). The skin's root is the rig root's frame.

constexpr Vec3 kShoulderR{0.35f, 1.10f, -0.75f};
constexpr Vec3 kShoulderL{-0.60f, 0.95f, -1.00f};
constexpr float kUpperLength = 0.78f;
constexpr float kForeLength = 0.72f;
// The elbow's side, in the skin's space: down and out.
constexpr Vec3 kBendR{-0.6f, -0.8f, -0.1f};
constexpr Vec3 kBendL{0.6f, -0.8f, -0.1f};

constexpr Vec3 kPalmSize{0.20f, 0.06f, 0.19f};
constexpr float kKnuckleZ = 0.19f;

struct FingerDef {
    const char* name;
    float x;       // knuckle across the palm (right hand)
    float splay;   // degrees about the hand's y, away from the middle
    float first;   // segment lengths
    float second;
    float radius;
};
constexpr std::array<FingerDef, 4> kFingers{{
    {"Index", -0.068f, -6.0f, 0.095f, 0.08f, 0.021f},
    {"Middle", -0.022f, -1.5f, 0.105f, 0.085f, 0.022f},
    {"Ring", 0.023f, 3.0f, 0.098f, 0.078f, 0.021f},
    {"Pinky", 0.066f, 8.0f, 0.075f, 0.062f, 0.018f},
}};
constexpr Vec3 kThumbBase{-0.095f, -0.012f, 0.045f};
constexpr Vec3 kThumbDir{-0.55f, -0.5f, 0.67f};
constexpr float kThumbFirst = 0.07f;
constexpr float kThumbSecond = 0.058f;
constexpr float kThumbRadius = 0.026f;

Vec3 Perp(const Vec3& v, const Vec3& u) { return v - glm::dot(v, u) * u; }

// The rotation whose +z is `forward` and whose +y lies towards `up`.
Quat Frame(const Vec3& forward, const Vec3& up) {
    const Vec3 z = glm::normalize(forward);
    const Vec3 y = glm::normalize(Perp(up, z));
    const Vec3 x = glm::cross(y, z);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Quat LookAlong(const Vec3& dir) {
    const Vec3 d = glm::normalize(dir);
    return Frame(d, std::fabs(d.y) > 0.95f ? Vec3(0, 0, 1) : Vec3(0, 1, 0));
}

// Local rotations of the three bones of an arm for a wrist position and a hand orientation, in the
// skin's space (the upper arm's parent is the skin root).
struct ArmPose {
    Quat upper, fore, hand;
};

ArmPose SolveArm(const Vec3& shoulder, const Vec3& wrist, const Vec3& bend, const Quat& handWorld) {
    const float a = kUpperLength, b = kForeLength;
    Vec3 toWrist = wrist - shoulder;
    const Vec3 u = glm::normalize(toWrist);
    const float d = std::clamp(glm::length(toWrist), std::fabs(a - b) + 1e-3f, a + b - 1e-3f);
    const Vec3 n = glm::normalize(Perp(bend, u));
    const float cosA = (a * a + d * d - b * b) / (2.0f * a * d);
    const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
    const Vec3 elbow = shoulder + a * (cosA * u + sinA * n);
    const Vec3 w = shoulder + d * u;
    const Quat upperWorld = Frame(elbow - shoulder, -n);
    const Quat foreWorld = Frame(w - elbow, -n);
    return {upperWorld, glm::inverse(upperWorld) * foreWorld, glm::inverse(foreWorld) * handWorld};
}

// A hand posture: curls in degrees (positive bends towards the palm).
struct Grip {
    std::array<float, 4> first{};   // per finger, first joint
    std::array<float, 4> second{};  // per finger, second joint
    float thumbDown = 0.0f;         // thumb towards the palm
    float thumbAcross = 0.0f;       // thumb across the palm (negative: out, away from it)
    float thumbTip = 0.0f;
    float spread = 1.0f;            // multiplies the fingers' splay
};

Grip Even(float first, float second, float thumbDown, float thumbAcross, float thumbTip, float spread = 1.0f) {
    Grip g;
    g.first.fill(first);
    g.second.fill(second);
    g.thumbDown = thumbDown;
    g.thumbAcross = thumbAcross;
    g.thumbTip = thumbTip;
    g.spread = spread;
    return g;
}

const Grip kRelaxed = Even(22.0f, 20.0f, 10.0f, 10.0f, 10.0f);
const Grip kOpen = Even(4.0f, 4.0f, 0.0f, -8.0f, 0.0f, 1.6f);
const Grip kFist = Even(95.0f, 100.0f, 25.0f, 45.0f, 35.0f, 0.3f);
const Grip kLimp = Even(55.0f, 45.0f, 20.0f, 20.0f, 20.0f, 0.6f);
const Grip kSpread = Even(-8.0f, 0.0f, 0.0f, -20.0f, 0.0f, 2.4f);

Grip ThumbsUp() {
    Grip g = kFist;
    g.thumbDown = -10.0f;
    g.thumbAcross = -35.0f;
    g.thumbTip = 0.0f;
    return g;
}
Grip Victory() {
    Grip g = kFist;
    g.first[0] = g.second[0] = 0.0f;
    g.first[1] = g.second[1] = 0.0f;
    g.spread = 4.0f;
    return g;
}
Grip OkSign() {
    Grip g = Even(6.0f, 4.0f, 35.0f, 40.0f, 25.0f, 2.0f);
    g.first[0] = 55.0f;
    g.second[0] = 70.0f;
    return g;
}
Grip PointUp() {
    Grip g = kFist;
    g.first[0] = g.second[0] = 0.0f;
    return g;
}

// ---- the poses -----------------------------------------------------------------------------------

// Reaching into the middle shelf, the back of the hand towards the camera.
const Quat kHandReach = Frame({0.80f, -0.10f, 0.55f}, {-0.35f, 0.55f, -0.75f});
const Vec3 kWristReach{kHandShelfX, 0.84f, 0.0f};
// The fail: the arm hangs, the hand limp.
const Quat kHandHang = Frame({0.25f, -0.9f, 0.35f}, {-0.3f, 0.25f, -0.9f});
const Vec3 kWristHang{1.00f, 0.45f, -0.25f};
// The finish: the arm raised, the palm towards the camera.
const Quat kHandRaised = Frame({0.05f, 1.0f, 0.08f}, {0.0f, -0.05f, 1.0f});
const Vec3 kWristRaised{1.58f, 1.0f, 0.0f};
// The left arm at rest hangs down beside the body, out of the hand rig's view.
const Quat kHandLeftRest = Frame({0.0f, -1.0f, 0.25f}, {-1.0f, 0.0f, 0.0f});
const Vec3 kWristLeftRest{-0.75f, -0.05f, -0.8f};

// The bones hang under the skin's "Model" node; the animation controller on the skin's root keys
// them by these paths.
const std::string kR = std::string(game::names::rig::kSkinModel) + "/R_UpperArm";
const std::string kRF = kR + "/R_Forearm";
const std::string kRH = kRF + "/R_Hand";

std::string FingerPath(const std::string& hand, const FingerDef& f, int joint) {
    const std::string first = hand + "/" + f.name + "1";
    return joint == 1 ? first : first + "/" + f.name + "2";
}
std::string ThumbPath(const std::string& hand, int joint) {
    return joint == 1 ? hand + "/Thumb1" : hand + "/Thumb1/Thumb2";
}

Quat ThumbRest() { return LookAlong(kThumbDir); }

// Keys a whole arm pose at time t.
void KeyArm(eng::ClipBuilder& c, float t, const ArmPose& p,
            eng::KeyInterpolation k = eng::KeyInterpolation::Smooth) {
    c.Rotation(kR, t, p.upper, k).Rotation(kRF, t, p.fore, k).Rotation(kRH, t, p.hand, k);
}

// Keys a hand posture at time t (right hand); `wave` adds a per-finger offset to the curls.
void KeyGrip(eng::ClipBuilder& c, float t, const Grip& g, float wave = 0.0f) {
    for (std::size_t i = 0; i < kFingers.size(); ++i) {
        const FingerDef& f = kFingers[i];
        const float w = wave * std::sin(static_cast<float>(i) * 1.3f);
        c.Rotate(FingerPath(kRH, f, 1), t, {g.first[i] + w, f.splay * g.spread, 0.0f});
        c.Rotate(FingerPath(kRH, f, 2), t, {g.second[i] + w * 0.6f, 0.0f, 0.0f});
    }
    c.Rotation(ThumbPath(kRH, 1), t, ThumbRest() * eng::EulerDegrees({g.thumbDown, g.thumbAcross, 0.0f}));
    c.Rotate(ThumbPath(kRH, 2), t, {g.thumbTip, 0.0f, 0.0f});
}

ArmPose Reach(const Quat& handTurn = Quat(1, 0, 0, 0)) {
    return SolveArm(kShoulderR, kWristReach, kBendR, kHandReach * handTurn);
}
ArmPose Raised(const Vec3& wristOffset = Vec3(0.0f), const Quat& handTurn = Quat(1, 0, 0, 0),
               const Quat& handBase = kHandRaised) {
    return SolveArm(kShoulderR, kWristRaised + wristOffset, {-0.7f, -0.7f, 0.0f}, handBase * handTurn);
}

std::shared_ptr<const eng::AnimationClip> IdleClip() {
    eng::ClipBuilder c("Idle", 2.0f, true);
    for (float t : {0.0f, 1.0f, 2.0f}) {
        const float s = t == 1.0f ? 1.0f : 0.0f;
        KeyArm(c, t, Reach(eng::EulerDegrees({-4.0f + 8.0f * s, 0.0f, 0.0f})));
        KeyGrip(c, t, kRelaxed, 4.0f * s);
    }
    return c.Build();
}

// Travelling: the fingers open and ripple, the wrist sways.
std::shared_ptr<const eng::AnimationClip> WalkClip() {
    eng::ClipBuilder c("Walk", 1.0f, true);
    for (float t : {0.0f, 0.5f, 1.0f}) {
        const float s = t == 0.5f ? 1.0f : -1.0f;
        KeyArm(c, t, Reach(eng::EulerDegrees({3.0f * s, 7.0f * s, 0.0f})));
        KeyGrip(c, t, kOpen, 10.0f * s);
    }
    return c.Build();
}

// Hurt and giving up: a flinch with the fingers spread, a tremble, then the arm drops, limp.
std::shared_ptr<const eng::AnimationClip> FailClip() {
    eng::ClipBuilder c("Fail", 1.7f, false);
    KeyArm(c, 0.0f, Reach());
    KeyGrip(c, 0.0f, kOpen);
    const ArmPose flinch = Reach(eng::EulerDegrees({-35.0f, 0.0f, 10.0f}));
    KeyArm(c, 0.15f, flinch);
    KeyGrip(c, 0.15f, kSpread);
    for (int i = 0; i < 4; ++i) {
        const float t = 0.3f + 0.15f * static_cast<float>(i);
        KeyArm(c, t, Reach(eng::EulerDegrees({-30.0f, i % 2 ? 6.0f : -6.0f, 10.0f})));
        KeyGrip(c, t, kSpread, i % 2 ? 6.0f : -6.0f);
    }
    KeyArm(c, 1.0f, flinch);
    KeyGrip(c, 1.0f, kSpread);
    const ArmPose hang = SolveArm(kShoulderR, kWristHang, kBendR, kHandHang);
    KeyArm(c, 1.45f, hang);
    KeyGrip(c, 1.45f, kLimp);
    KeyArm(c, 1.7f, SolveArm(kShoulderR, kWristHang + Vec3(0.0f, 0.03f, 0.0f), kBendR, kHandHang));
    KeyGrip(c, 1.7f, kLimp);
    return c.Build();
}

// The six finish gestures, each looping over 1.2 s with its own motion.
std::shared_ptr<const eng::AnimationClip> FinishClip(int variant) {
    static const char* kNames[6] = {"FinishThumbsUp", "FinishVictory", "FinishWave",
                                    "FinishFistPump", "FinishOk", "FinishPointUp"};
    eng::ClipBuilder c(kNames[variant], 1.2f, true);
    // The fist of the thumbs up is held sideways: fingers forward, thumb to the sky.
    const Quat sideways = Frame({0.1f, 0.2f, 1.0f}, {1.0f, 0.0f, 0.0f});
    for (float t : {0.0f, 0.6f, 1.2f}) {
        const float s = t == 0.6f ? 1.0f : 0.0f;  // 0 at both ends of the loop, 1 in the middle
        switch (variant) {
            case 0:  // thumbs up, nodding
                KeyArm(c, t, Raised({0.12f, 0.06f + 0.05f * s, 0.05f}, eng::EulerDegrees({-8.0f * s, 0.0f, 0.0f}),
                                    sideways));
                KeyGrip(c, t, ThumbsUp());
                break;
            case 1:  // victory, rocking
                KeyArm(c, t, Raised({0.0f, 0.0f, 0.0f}, eng::EulerDegrees({0.0f, 0.0f, -10.0f + 20.0f * s})));
                KeyGrip(c, t, Victory());
                break;
            case 2:  // an open wave from side to side
                KeyArm(c, t, Raised({-0.08f + 0.16f * s, 0.05f, 0.0f}, eng::EulerDegrees({0.0f, 0.0f, 28.0f - 56.0f * s})));
                KeyGrip(c, t, kSpread);
                break;
            case 3:  // fist pump
                KeyArm(c, t, Raised({0.05f, -0.3f + 0.35f * s, 0.0f}, eng::EulerDegrees({20.0f - 20.0f * s, 0.0f, 0.0f})));
                KeyGrip(c, t, kFist);
                break;
            case 4:  // OK, bobbing
                KeyArm(c, t, Raised({0.0f, -0.05f + 0.06f * s, 0.0f}, eng::EulerDegrees({0.0f, -12.0f * s, 0.0f})));
                KeyGrip(c, t, OkSign());
                break;
            default:  // pointing up, jabbing
                KeyArm(c, t, Raised({0.0f, 0.1f * s, 0.05f * s}, eng::EulerDegrees({-10.0f * s, 0.0f, 0.0f})));
                KeyGrip(c, t, PointUp());
                break;
        }
    }
    return c.Build();
}

// ---- the meshes ----------------------------------------------------------------------------------

// A capsule from the local origin along +z, `length` between the joint centres.
eng::MeshPtr Segment(float length, float radius, float tipRadius, bool nail, const Rgba& nailColour) {
    eng::shapes::CompoundBuilder b;
    const Quat alongZ = eng::EulerDegrees({90.0f, 0.0f, 0.0f});
    b.Add(eng::shapes::Frustum(radius, tipRadius, length, 10), {0.0f, 0.0f, length * 0.5f}, alongZ, Vec3(1.0f),
          Rgba::White());
    b.Add(eng::shapes::Sphere(radius, 6, 10), Vec3(0.0f), Rgba::White());
    b.Add(eng::shapes::Sphere(tipRadius, 6, 10), {0.0f, 0.0f, length}, Rgba::White());
    if (nail)
        b.Add(eng::shapes::Sphere(tipRadius * 0.8f, 5, 8), {0.0f, tipRadius * 0.55f, length - tipRadius * 0.3f},
              Quat(1, 0, 0, 0), {1.0f, 0.45f, 1.2f}, nailColour);
    return b.Build("skinSegment");
}

eng::MeshPtr PalmMesh() {
    eng::shapes::CompoundBuilder b;
    b.Add(eng::shapes::RoundedBox(kPalmSize, 0.028f, 3), {0.0f, 0.0f, kPalmSize.z * 0.5f}, Rgba::White());
    // The heel of the hand and the thumb's pad.
    b.Add(eng::shapes::Sphere(0.05f, 8, 12), {-0.055f, -0.012f, 0.05f}, Quat(1, 0, 0, 0), {1.0f, 0.7f, 1.2f},
          Rgba::White());
    // The wrist.
    b.Add(eng::shapes::Cylinder(0.052f, 0.06f, 14), {0.0f, 0.0f, -0.01f}, eng::EulerDegrees({90.0f, 0.0f, 0.0f}),
          {1.3f, 1.0f, 0.75f}, Rgba::White());
    return b.Build("skinPalm");
}

void AddRenderer(eng::GameObject& go, eng::MeshPtr mesh, eng::MaterialPtr material) {
    go.AddComponent<eng::MeshRenderer>(std::move(mesh), std::move(material));
}

struct SkinMaterials {
    eng::MaterialPtr skin;
    eng::MaterialPtr sleeve;
    Rgba nails;
};

// Fingers and thumb of one hand; `mirror` -1 for the left hand.
void BuildFingers(eng::GameObject& hand, float mirror, const SkinMaterials& m) {
    for (const FingerDef& f : kFingers) {
        eng::GameObject& first = hand.CreateChild(std::string(f.name) + "1");
        first.transform().SetLocalPosition({f.x * mirror, 0.0f, kKnuckleZ});
        first.transform().SetLocalEulerAngles({kRelaxed.first[0], f.splay * mirror, 0.0f});
        AddRenderer(first, Segment(f.first, f.radius, f.radius * 0.92f, false, m.nails), m.skin);
        eng::GameObject& second = first.CreateChild(std::string(f.name) + "2");
        second.transform().SetLocalPosition({0.0f, 0.0f, f.first});
        second.transform().SetLocalEulerAngles({kRelaxed.second[0], 0.0f, 0.0f});
        AddRenderer(second, Segment(f.second, f.radius * 0.92f, f.radius * 0.8f, true, m.nails), m.skin);
    }
    eng::GameObject& thumb = hand.CreateChild("Thumb1");
    thumb.transform().SetLocalPosition({kThumbBase.x * mirror, kThumbBase.y, kThumbBase.z});
    Vec3 dir = kThumbDir;
    dir.x *= mirror;
    thumb.transform().SetLocalRotation(LookAlong(dir));
    AddRenderer(thumb, Segment(kThumbFirst, kThumbRadius, kThumbRadius * 0.9f, false, m.nails), m.skin);
    eng::GameObject& tip = thumb.CreateChild("Thumb2");
    tip.transform().SetLocalPosition({0.0f, 0.0f, kThumbFirst});
    AddRenderer(tip, Segment(kThumbSecond, kThumbRadius * 0.9f, kThumbRadius * 0.78f, true, m.nails), m.skin);
}

// One arm: upper arm (with a short sleeve), forearm (with a cuff at the wrist), hand and fingers.
eng::GameObject& BuildArm(eng::GameObject& root, const char* side, const Vec3& shoulder, const ArmPose& pose,
                          float mirror, const SkinMaterials& m) {
    const std::string s(side);
    eng::GameObject& upper = root.CreateChild(s + "_UpperArm");
    upper.transform().SetLocalPosition(shoulder);
    upper.transform().SetLocalRotation(pose.upper);
    AddRenderer(upper, Segment(kUpperLength, 0.085f, 0.068f, false, m.nails), m.skin);
    eng::GameObject& sleeve = upper.CreateChild("Sleeve");
    sleeve.transform().SetLocalPosition({0.0f, 0.0f, 0.09f});
    sleeve.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    AddRenderer(sleeve, std::make_shared<eng::Mesh>(eng::shapes::Frustum(0.115f, 0.1f, 0.24f, 16), "sleeve"),
                m.sleeve);

    eng::GameObject& fore = upper.CreateChild(s + "_Forearm");
    fore.transform().SetLocalPosition({0.0f, 0.0f, kUpperLength});
    fore.transform().SetLocalRotation(pose.fore);
    AddRenderer(fore, Segment(kForeLength, 0.07f, 0.052f, false, m.nails), m.skin);
    eng::GameObject& cuff = fore.CreateChild("Cuff");
    cuff.transform().SetLocalPosition({0.0f, 0.0f, kForeLength - 0.1f});
    cuff.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    AddRenderer(cuff, std::make_shared<eng::Mesh>(eng::shapes::Torus(0.058f, 0.014f, 16, 6), "cuff"), m.sleeve);

    eng::GameObject& hand = fore.CreateChild(s + "_Hand");
    hand.transform().SetLocalPosition({0.0f, 0.0f, kForeLength});
    hand.transform().SetLocalRotation(pose.hand);
    AddRenderer(hand, PalmMesh(), m.skin);
    BuildFingers(hand, mirror, m);
    return upper;
}

}  // namespace

// ---- public -----------------------------------------------------------------------------------------

std::shared_ptr<const eng::AnimatorController> HandAnimatorController() {
    static const std::shared_ptr<const eng::AnimatorController> controller = [] {
        auto c = std::make_shared<eng::AnimatorController>();
        c->AddFloat(game::names::anim::kBlend, 0.0f);
        c->AddTrigger(game::names::anim::kWalk);
        c->AddTrigger(game::names::anim::kFail);
        c->AddTrigger(game::names::anim::kFinish);
        c->AddState(game::names::anim::kIdle, IdleClip());
        c->AddState("Walk", WalkClip());
        c->AddState("Fail", FailClip());
        std::vector<eng::BlendTreeChild> gestures;
        for (int i = 0; i < 6; ++i) gestures.push_back({FinishClip(i), 0.2f * static_cast<float>(i)});
        c->AddBlendState(game::names::anim::kFinishState, game::names::anim::kBlend, std::move(gestures));
        c->AddAnyStateTransition("Walk").OnTrigger(game::names::anim::kWalk).Duration(0.25f);
        c->AddAnyStateTransition("Fail").OnTrigger(game::names::anim::kFail).Duration(0.12f);
        c->AddAnyStateTransition(game::names::anim::kFinishState).OnTrigger(game::names::anim::kFinish).Duration(0.35f);
        return std::shared_ptr<const eng::AnimatorController>(std::move(c));
    }();
    return controller;
}

eng::TexturePtr SkinTextureNormal(const SkinLook& look) {
    auto t = eng::Texture::Noise(64, 5.0f, look.tone, Lerp(look.tone, look.toneShade, 0.5f), 11);
    t->SetName(look.name + "_normal");
    return t;
}

eng::TexturePtr SkinTextureMad(const SkinLook& look) {
    const Rgba flushed = Lerp(look.tone, Rgba::Hex(0xe0302a), 0.6f);
    const Rgba bruise = Lerp(look.toneShade, Rgba::Hex(0x6a2a6e), 0.55f);
    auto t = eng::Texture::Noise(64, 7.0f, flushed, bruise, 23);
    t->SetName(look.name + "_mad");
    return t;
}

namespace {

// Builds a skin under `root` (a template root, or the rig's "Skin" child): the bones and parts under
// its "Model" node, the animation controller and the arm IK on `root`.
void FillSkin(eng::GameObject& root, const SkinLook& look, const eng::TexturePtr& normal) {
    SkinMaterials m;
    m.skin = eng::Material::Toon(Rgba::White(), look.name + "_skin");
    m.skin->SetMainTexture(normal);
    m.skin->SetColor("_SColor", Lerp(look.toneShade, Rgba::Hex(0x8a5a6a), 0.5f));
    m.sleeve = eng::Material::Toon(look.sleeve, look.name + "_sleeve");
    m.nails = look.nails;

    eng::GameObject& model = root.CreateChild(game::names::rig::kSkinModel);
    // The arms first: the first renderer found on the skin is the upper arm's, a skin part.
    eng::GameObject& right = BuildArm(model, "R", kShoulderR, Reach(), 1.0f, m);
    eng::GameObject& left =
        BuildArm(model, "L", kShoulderL, SolveArm(kShoulderL, kWristLeftRest, kBendL, kHandLeftRest), -1.0f, m);
    eng::GameObject& body = model.CreateChild("Body");
    body.transform().SetLocalPosition({-0.13f, 0.84f, -0.98f});
    AddRenderer(body, std::make_shared<eng::Mesh>(eng::shapes::RoundedBox({0.6f, 0.42f, 0.3f}, 0.13f, 3), "body"),
                m.sleeve);

    root.AddComponent<eng::Animator>(HandAnimatorController());
    // Full overall weight, every arm's own weights 0: nothing moves until an arm gets a target and
    // weights (the hand rig sets its own at every set-up and start, the finish's figure takes the
    // banner with its left hand).
    auto& ik = root.AddComponent<eng::ArmIK>();
    ik.weight = 1.0f;
    const auto chain = [](eng::GameObject& upper, const char* side, eng::IKArm& arm, const Vec3& bend) {
        const std::string s(side);
        arm.upperArm = &upper.transform();
        arm.forearm = upper.transform().Find(s + "_Forearm");
        arm.hand = arm.forearm->Find(s + "_Hand");
        arm.bendConstraint.direction = glm::normalize(bend);
    };
    chain(right, "R", ik.rightArm, kBendR);
    chain(left, "L", ik.leftArm, kBendL);
    // Aligned with an unturned target, the hand takes its reaching orientation.
    ik.rightArm.effector.rotationOffset = kHandReach;
    ik.leftArm.effector.rotationOffset = Frame({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
}

}  // namespace

SkinTemplate BuildHandSkin(eng::Scene& scene, const SkinLook& look) {
    SkinTemplate out;
    out.textureNormal = SkinTextureNormal(look);
    out.textureMad = SkinTextureMad(look);
    out.root = &scene.CreateTemplate(look.name);
    FillSkin(*out.root, look, out.textureNormal);
    return out;
}

namespace {

// A straight-segment profile through (x, height) points from height 1.27 down to 0.27. Each segment
// is given depth along z so that its share of the path's length equals its share of the height
// range: the fraction (1.27 - y) then finds exactly the point authored for height y. Only x is read.
eng::BezierCurve Profile(const std::vector<eng::Vec2>& xy) {
    std::vector<eng::BezierAnchor> anchors;
    float z = 0.0f;
    constexpr float kStretch = 8.0f;  // length per unit of height
    for (std::size_t i = 0; i < xy.size(); ++i) {
        if (i > 0) {
            const float dx = xy[i].x - xy[i - 1].x;
            const float dy = xy[i - 1].y - xy[i].y;
            const float len = kStretch * dy;
            const float dz = std::sqrt(std::max(0.0f, len * len - dx * dx - dy * dy));
            z += (i % 2 ? dz : -dz);
        }
        anchors.emplace_back(Vec3(xy[i].x, xy[i].y, z));
    }
    return eng::BezierCurve(std::move(anchors));
}

}  // namespace

eng::GameObject& BuildHandRig(eng::Scene& scene, const SkinLook& look) {
    SetUpLayers(scene.System<eng::PhysicsWorld>().layers());
    eng::GameObject& root = scene.CreateTemplate("HandRig");
    auto& player = root.AddComponent<game::Player>();

    eng::GameObject& target = root.CreateChild(game::names::rig::kHandTarget);
    target.SetTag(game::names::tag::kPlayer);
    target.SetLayer(kLayerHand);
    target.transform().SetLocalPosition(kWristReach);
    player.targetHand = &target.transform();
    target.AddComponent<eng::RigidBody>().SetKinematic(true);
    auto& touch = target.AddComponent<eng::SphereCollider>(kHandTouchRadius);
    touch.SetCenter(kHandTouchCentre);
    touch.SetTrigger(true);
    player.collAssistHand = &target.AddComponent<game::Collider_Assistant>();
    eng::GameObject& aura = target.CreateChild("Aura");
    aura.transform().SetLocalPosition(kHandTouchCentre);
    eng::ParticleSettings auraSettings = eng::ParticleSettings::Aura(Rgba::Hex(0xfff3a0));
    auraSettings.playOnAwake = false;
    auraSettings.radius = 0.18f;
    auraSettings.rateOverTime = 24.0f;
    player.psAura = &aura.AddComponent<eng::ParticleSystem>(auraSettings);

    eng::GameObject& camRig = root.CreateChild("CameraRig");
    camRig.transform().SetLocalPosition({0.05f, -0.15f, 0.0f});
    camRig.transform().SetLocalEulerAngles({0.0f, 10.0f, 0.0f});
    player.camRig = &camRig.transform();
    const Vec3 camPos = kCameraPosition;
    const Vec3 lookAt = kCameraLookAt;
    for (const char* name : {game::names::rig::kMainCamera, game::names::rig::kPostCamera}) {
        eng::GameObject& go = camRig.CreateChild(name);
        go.transform().SetLocalPosition(camPos);
        go.transform().SetLocalRotation(glm::quatLookAtLH(glm::normalize(lookAt - camPos), Vec3(0, 1, 0)));
        auto& cam = go.AddComponent<eng::Camera>();
        cam.SetFieldOfView(game::Player::kDesignFov);
        cam.SetClipPlanes(0.1f, 60.0f);
        if (std::string(name) == game::names::rig::kMainCamera) {
            go.SetTag(game::names::tag::kMainCamera);
            cam.SetBackgroundColor(Rgba::Hex(0xbfe6ff));
        } else {
            // Drawn over the scene and showing nothing of its own: it only keeps the main camera's
            // field of view for effects drawn on top.
            cam.SetDepth(1.0f);
            cam.SetClearFlags(eng::CameraClearFlags::Nothing);
            cam.SetCullingMask(0u);
        }
    }
    // The camera's trigger: around the hand's height and z, reaching a little ahead of it.
    eng::GameObject& camTrigger = camRig.CreateChild("CameraTrigger");
    camTrigger.SetLayer(kLayerHand);
    camTrigger.transform().SetLocalPosition({kHandShelfX * 0.5f, 1.0f, kCameraTriggerReach - 0.2f});
    camTrigger.AddComponent<eng::RigidBody>().SetKinematic(true);
    camTrigger.AddComponent<eng::BoxCollider>(Vec3(0.6f, 0.6f, 0.4f)).SetTrigger(true);
    player.collAssistCamera = &camTrigger.AddComponent<game::Collider_Assistant>();

    // Templates cannot hold copies of other templates: the rig's own skin is built in place.
    FillSkin(root.CreateChild(game::names::rig::kSkin), look, SkinTextureNormal(look));

    eng::GameObject& curves = root.CreateChild("Curves");
    const float in = kHandShelfX, out = kHandClearX;
    // Straight stands: at full reach at each shelf height, drawn back clear of the boards between.
    const std::vector<eng::Vec2> linear{{in, 1.27f}, {in, 1.20f}, {out, 1.15f}, {out, 1.09f}, {in, 0.95f},
                                        {in, 0.80f}, {out, 0.76f}, {out, 0.69f}, {in, 0.50f}, {in, 0.27f}};
    // Curved stands: one row that rises and falls: the same reach at every height.
    const std::vector<eng::Vec2> curve{{in, 1.27f}, {in, 0.27f}};
    // Pyramids: deeper towards their wide base.
    const std::vector<eng::Vec2> pyramid{{in - 0.06f, 1.27f}, {in + 0.08f, 0.27f}};
    const char* names[3] = {"CurveLinear", "CurveCurve", "CurvePyramid"};
    const std::vector<eng::Vec2>* shapes[3] = {&linear, &curve, &pyramid};
    for (int i = 0; i < 3; ++i) {
        eng::GameObject& go = curves.CreateChild(names[i]);
        player.bCurves.push_back(&go.AddComponent<eng::BezierPath>(Profile(*shapes[i])));
    }
    return root;
}

}  // namespace content
