#pragma once
// Player: the hand rig, the one avatar of the game, reached through `instance`.
//
// The rig travels on its own along +z; the player moves the hand between three shelf heights; the
// hand's lateral position follows the shelf profile of the stand kind it is on (`bCurve`, one of
// `bCurves`), and on curved stands it rides the stand's own height profile. The rig only reports
// touches (OnItemHit, OnObstacleHit); the run controller counts them and calls back Damage, Fail and
// Finish. The camera trigger asks the run controller for more track ("Respawn"), another room
// ("Room") and the finish ("Finish").
//
// What the rig template must carry (content/HandRigBuilder.h builds it): `targetHand`, a direct
// child of the root (its local frame is the root's, the root is never rotated); `camRig` with the
// children "MainCamera" and "CameraPostProc", each with a Camera; a child "Skin" with an Animator and
// an ArmIK; the two relays; at least three shelf profiles. Every reference may be missing in a bare
// rig (tests of other subsystems use one): the steps that need it are skipped.
//
// Timing: everything runs in the frame loop. The per-frame step (Update) moves the rig and speeds it
// up; heights, weights, camera moves and locks run as tweens and delayed calls owned by this
// component, so they end with it.
//
// Events (raised by this rig only, from its trigger callbacks; listeners may drop the item or
// destroy objects):
//   OnItemHit(item)   the hand entered a collider tagged "Item": the shop item owning it, or null
//                     when no object up from that collider carries one
//   OnObstacleHit(p)  the hand entered a collider tagged "Obstacle": the hand target's world position
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "engine/tween/DelayedCall.h"
#include "engine/tween/Tween.h"

namespace eng {
class Animator;
class ArmIK;
class BezierPath;
class Camera;
class Collider;
class ParticleSystem;
}  // namespace eng

namespace game {

class Collider_Assistant;
class DropItem;

// The hand touched an item: the shop item owning the touched collider, or null when that collider
// (tagged "Item") belongs to no shop item.
using ItemDel = eng::Event<DropItem*>;
// The hand touched an obstacle: the hand target's world position at that moment.
using ObstacleDel = eng::Event<eng::Vec3>;

class Player : public eng::Component {
public:
    static inline Player* instance = nullptr;

    // Authored.
    eng::Handle<eng::Transform> targetHand;
    eng::Handle<eng::Transform> camRig;
    eng::Handle<Collider_Assistant> collAssistHand;
    eng::Handle<Collider_Assistant> collAssistCamera;
    // Shelf profiles by stand kind: 0 linear, 1 curve, 2 pyramid. For a hand height y the hand's x
    // is the x of the point at fraction (1.27 - y).
    std::vector<eng::Handle<eng::BezierPath>> bCurves;
    eng::Handle<eng::ParticleSystem> psAura;

    // Taken from the skin (creation, ReSkin).
    eng::Handle<eng::Transform> trSkin;
    eng::Handle<eng::Animator> animator;
    eng::MaterialPtr matSkin;  // shared by every skin part of the skin worn
    std::shared_ptr<eng::Texture> textureNormal;
    std::shared_ptr<eng::Texture> textureMad;
    eng::Handle<eng::ArmIK> IKBody;

    eng::Handle<eng::BezierPath> bCurve;  // the profile in use
    eng::Vec3 vNewPos{0.0f};              // smoothed step of the drag form of MoveHand
    eng::Handle<eng::Camera> camMain;
    eng::Handle<eng::Camera> camPost;
    float moveSpeed = 0.0f;   // world units per second
    float speedStart = 0.0f;  // reached at the end of the 1 s start ramp
    float speedMax = 0.0f;    // cap of moveSpeed
    float speedStep = 0.0f;   // added every frame once the ramp is over
    bool moveHand = false;    // steering allowed
    bool move = false;        // travelling
    bool updateSpeed = false; // the per-frame speed-up is running
    static constexpr std::array<float, 6> blendValueArray{0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    std::vector<float> blendValueList;  // finish variants not shown yet in this pass
    static constexpr std::array<float, 3> handPosY{0.36f, 0.84f, 1.23f};
    // The cameras' field of view at a set-up and at the end of the finish zoom, on the screen the
    // run is framed for (a 9:16 phone, the camera where the rig template puts it); a camera's
    // aspect table scales both for other screens. The finish closes in to 18/25 of the run's view.
    static constexpr float kDesignFov = 48.0f;
    static constexpr float kFinishFov = kDesignFov * 18.0f / 25.0f;
    // The hurt hand's target pose, in the rig's space: the touch point pulls in and down, turned.
    static constexpr eng::Vec3 kDamageHandPosition{0.116f, 0.608f, 0.186f};
    static constexpr eng::Vec3 kDamageHandEuler{-5.95f, -208.5f, -89.0f};
    // How much further the arm draws the hurt hand, in the rig's space: back towards the shoulder
    // and up, beside it rather than behind it as the camera looks over the shoulder, so the flinch
    // reads on a tall phone and across a wide screen alike. Only the drawn arm and the aura go
    // there; the touch point keeps its pose.
    static constexpr eng::Vec3 kDamageReachOffset{0.484f, 0.342f, -0.486f};
    int indexHandPosY = 0;
    bool followCurve = false;  // riding a curved stand's height profile
    float followSpeed = 0.0f;  // extra forward speed on curved stands
    ItemDel OnItemHit;
    ObstacleDel OnObstacleHit;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Prepares the rig for a run. The level's speeds are eased by the failure counter s of the level
    // table: start - 0.01 s (not below 0), top - 0.05 s (not below 1.5), step - 0.005 s (not below
    // 0.02). _reset puts the rig back to its start pose (a new set-up); false keeps it where it
    // stopped (a continue).
    void Init(float _speedStart, float _speedMax, float _speedStep, bool _reset);
    // Travelling, steering, the arm IK and the camera pan start; the speed ramps up over 1 s.
    void StartMove();
    // Brings the rig to rest over `duration` seconds.
    void StopMove(float duration);
    // With dirToIndex false `dir` is a step (+1 up, -1 down), else the target index; clamped to 0..2.
    // Ignored while steering is locked or the hand rides a curved stand.
    void MoveHand(int dir, bool dirToIndex);
    // Continuous steering by a drag vector (pixels).
    void MoveHand(const eng::Vec3& vDir);
    // Switches to profile `_curveIndex` and moves the hand to height `_y`; steering is locked for
    // 1 s before curved stands, 0.55 s before the others.
    void SetHandCurve(int _curveIndex, float _y);
    // Switches the profile and snaps the hand onto it at once.
    void SetHandCurve(int _curveIndex);
    void FollowCurve() {
        followCurve = true;
        followSpeed = 1.0f;
    }
    void UnFollowCurve() {
        followCurve = false;
        followSpeed = 0.0f;
    }
    void SetSpeed(float s) { followSpeed = s; }
    // The hand target's world position.
    eng::Vec3 GetHandPos() const;

    // Contacts of the hand's and the camera's trigger relays.
    void OnTrigEnter_Hand(eng::Collider& coll);
    void OnTrigEnter_Camera(eng::Collider& coll);

    // The damaged pose; with `recover` the hand returns to its profile after 1 s.
    void Damage(bool recover);
    // The arm lets go one second in, the fail animation plays, the camera turns away.
    void Fail();
    // The camera stays behind and zooms in, the rig stops one unit later and shows a finish variant.
    void Finish();
    // Wears `_goSkin` (a fresh copy of a skin template) in place of the present skin object.
    void ReSkin(eng::GameObject& _goSkin, std::shared_ptr<eng::Texture> t_normal, std::shared_ptr<eng::Texture> t_mad);

private:
    // The lateral snap: the hand target's world x onto the profile for its height.
    void SnapToCurve();
    void SetMainTexture(const std::shared_ptr<eng::Texture>& t);
    void EnableHandCollider(bool b);
    // Tween of the hand target's world y with the lateral snap on every step.
    void TweenHandY(float y, float duration);
    // Tween of the arm's reach offset from the hand target (the drawn recoil), the aura kept
    // around the drawn hand on every step; at once when `duration` is 0.
    void TweenReachOffset(const eng::Vec3& offset, float duration);
    // Cancels the delayed calls that would give steering back (the lock after a switcher, the
    // recovery from a hit): after a fail or a finish steering stays locked until StartMove.
    void CancelUnlocks();

    eng::DelayedCallHandle unlockCall_;
    eng::DelayedCallHandle recoverCall_;
    eng::Tween reachTween_;
    eng::Vec3 auraHome_{0.0f};  // the aura's place on the hand target, as authored
};

}  // namespace game
