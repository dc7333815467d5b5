/*
 * Drives the hand rig in two ways: Update writes what changes from frame to frame (travel,
 * speed-up, height on a curved stand), while tweens and delayed calls carry the timed moves. They
 * meet in shared state: move, moveHand, updateSpeed, followCurve and moveSpeed. Contacts arrive
 * through the two relays; item and obstacle touches leave as events, while zones and camera tags
 * go to GameManager. Init must come before StartMove, which ramps up to the speedStart computed
 * there. Since tweens outlast the call that began them, methods that take over a value first stop
 * its pending writers where these could interfere.
 */
#include "game/hand/Player.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ArmIK.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/path/BezierPath.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "game/contract/SceneNames.h"
#include "game/feedback/FovByAspect.h"
#include "game/hand/Collider_Assistant.h"
#include "game/run/GameManager.h"
#include "game/track/DropItem.h"
#include "game/track/LevelManager.h"
#include "game/track/Stand.h"

namespace game {

namespace {

using eng::Ease;
namespace tween = eng::tween;

// Getter and setter pairs for tween::To, which reads the start value through the first and writes
// each step through the second.
float IkWeight(const eng::ArmIK& ik) { return ik.weight; }
void SetIkWeight(eng::ArmIK& ik, float w) { ik.weight = w; }
float BendWeight(const eng::ArmIK& ik) { return ik.rightArm.bendConstraint.weight; }
void SetBendWeight(eng::ArmIK& ik, float w) { ik.rightArm.bendConstraint.weight = w; }
float PositionWeight(const eng::ArmIK& ik) { return ik.rightArm.effector.positionWeight; }
void SetPositionWeight(eng::ArmIK& ik, float w) { ik.rightArm.effector.positionWeight = w; }
float RotationWeight(const eng::ArmIK& ik) { return ik.rightArm.effector.rotationWeight; }
void SetRotationWeight(eng::ArmIK& ik, float w) { ik.rightArm.effector.rotationWeight = w; }
eng::Vec3 ReachOffset(const eng::ArmIK& ik) { return ik.rightArm.effector.positionOffset; }
void SetReachOffset(eng::ArmIK& ik, eng::Vec3 v) { ik.rightArm.effector.positionOffset = v; }
float Speed(const Player& p) { return p.moveSpeed; }
void SetSpeedValue(Player& p, float v) { p.moveSpeed = v; }

eng::Camera* CameraOn(eng::Transform* rig, const char* child) {
    eng::Transform* t = rig ? rig->Find(child) : nullptr;
    return t ? t->gameObject().GetComponent<eng::Camera>() : nullptr;
}

}  // namespace

// ---- creation ------------------------------------------------------------------------------------

void Player::Awake() {
    instance = this;
    if (Collider_Assistant* a = collAssistHand.get()) a->OnTrigEnter.Subscribe(this, &Player::OnTrigEnter_Hand);
    if (Collider_Assistant* a = collAssistCamera.get()) a->OnTrigEnter.Subscribe(this, &Player::OnTrigEnter_Camera);
    vNewPos = eng::Vec3(0.0f);
    blendValueList.assign(blendValueArray.begin(), blendValueArray.end());
    if (eng::Transform* skin = transform().Find(names::rig::kSkin)) {
        trSkin = skin;
        IKBody = skin->gameObject().GetComponent<eng::ArmIK>();
        // The arm solver reaches for targetHand, so steering and poses are written to that
        // transform and the drawn arm follows.
        if (eng::ArmIK* ik = IKBody.get()) ik->rightArm.effector.target = targetHand;
    }
    camMain = CameraOn(camRig.get(), names::rig::kMainCamera);
    camPost = CameraOn(camRig.get(), names::rig::kPostCamera);
    // Taken before any pose shifts the aura. TweenReachOffset adds its offset to this stored
    // place, not to the current one, so repeated hits do not push the aura further away.
    if (eng::ParticleSystem* ps = psAura.get()) auraHome_ = ps->transform().localPosition();
}

void Player::OnDestroy() {
    // Another rig may have taken the pointer since, so it is cleared only by the rig it still
    // names.
    if (instance == this) instance = nullptr;
}

// ---- run control ---------------------------------------------------------------------------------

void Player::Init(float _speedStart, float _speedMax, float _speedStep, bool _reset) {
    move = false;
    updateSpeed = false;
    followCurve = false;
    moveSpeed = 0.0f;
    followSpeed = 0.0f;
    // A ramp or stop still running from the last run would write the speed again.
    tween::KillTweensOf(*this);
    // Each step of s makes the level easier. With s = 4, speeds of 1.2, 2.0 and 0.05 become 1.16,
    // 1.8 and 0.03; with s = 10 they become 1.1, 1.5 and 0.02, the last held by its floor. The
    // floors also apply at s = 0: a top speed given as 1.2 is raised to 1.5.
    const float s = LevelManager::instance ? static_cast<float>(LevelManager::instance->Get_SimplifyLevel()) : 0.0f;
    speedStart = std::max(0.0f, _speedStart - 0.01f * s);
    speedMax = std::max(1.5f, _speedMax - 0.05f * s);
    speedStep = std::max(0.02f, _speedStep - 0.005f * s);
    // Needed on a continue too: Damage without recovery leaves the collider off.
    EnableHandCollider(true);
    if (_reset) {
        // The camera, arm and hand moves of the last run (a fail's 5 s camera turn, a damage pose)
        // must not go on writing over the start pose.
        if (eng::Transform* r = camRig.get()) tween::KillTweensOf(*r);
        if (eng::Camera* c = camMain.get()) tween::KillTweensOf(*c);
        if (eng::Camera* c = camPost.get()) tween::KillTweensOf(*c);
        if (eng::ArmIK* ik = IKBody.get()) tween::KillTweensOf(*ik);
        if (eng::Transform* t = targetHand.get()) tween::KillTweensOf(*t);
        // A pending unlock or recovery from the last run would otherwise fire into the new one.
        CancelUnlocks();

        if (eng::Animator* a = animator.get()) {
            a->Play(names::anim::kIdle);
            a->speed = 1.0f;
        }
        if (eng::Transform* r = camRig.get()) {
            // Finish detaches the camera rig, so it is attached again before its local pose is
            // set; the values are relative to this transform.
            r->SetParent(&transform());
            r->SetLocalPosition({0.05f, -0.15f, 0.0f});
            r->SetLocalEulerAngles({0.0f, 10.0f, 0.0f});
        }
        for (eng::Camera* c : {camMain.get(), camPost.get()})
            if (c) c->SetFieldOfView(FovByAspect::FovFor(*c, kDesignFov));
        transform().SetPosition({0.0f, 0.0f, -0.33f});
        if (eng::Transform* skin = trSkin.get()) skin->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
        if (eng::ArmIK* ik = IKBody.get()) {
            ik->weight = 0.0f;
            ik->rightArm.bendConstraint.weight = 0.0f;
        }
    }
    // Also done on a continue, because Damage without recovery leaves the target turned.
    if (eng::Transform* t = targetHand.get()) t->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    // A hurt pose left by a fail must not stay drawn into the next run or the continue.
    TweenReachOffset(eng::Vec3(0.0f), 0.0f);
    if (!bCurves.empty()) bCurve = bCurves[0];
}

void Player::StartMove() {
    moveHand = true;
    move = true;
    if (eng::Animator* a = animator.get()) {
        a->SetTrigger(names::anim::kWalk);
        a->speed = speedStart;
    }
    // The speed climbs evenly from its present value (0 after Init) to speedStart. The per-frame
    // increase waits for the end of the ramp, or two writers would compete for moveSpeed.
    tween::To(*this, Speed, SetSpeedValue, speedStart, 1.0f).SetEase(Ease::Linear).OnComplete([this] {
        updateSpeed = true;
    });
    if (!bCurves.empty()) bCurve = bCurves[0];
    // Goes to the middle shelf, height 0.84. moveHand must already be true and followCurve false,
    // or the call is ignored; the profile is chosen first because each tween step snaps to it.
    MoveHand(1, true);
    SetMainTexture(textureNormal);
    if (eng::ArmIK* ik = IKBody.get()) {
        // The solver is switched on at full weight, but its effector weights start at 0 and rise
        // after half a second, so the arm eases out of the animation instead of jumping to the
        // target. Position is full at 1 s and bend at 1.5 s; rotation stops at 0.3, so the target
        // only partly turns the hand.
        ik->weight = 1.0f;
        ik->rightArm.effector.rotationWeight = 0.0f;
        ik->rightArm.effector.positionWeight = 0.0f;
        tween::To(*ik, BendWeight, SetBendWeight, 1.0f, 1.5f).SetEase(Ease::OutCubic);
        tween::To(*ik, RotationWeight, SetRotationWeight, 0.3f, 0.5f).SetEase(Ease::OutCubic).SetDelay(0.5f);
        tween::To(*ik, PositionWeight, SetPositionWeight, 1.0f, 0.5f).SetEase(Ease::OutCubic).SetDelay(0.5f);
    }
    if (eng::Transform* r = camRig.get())
        tween::LocalRotate(*r, {0.0f, -10.0f, 0.0f}, 5.0f).SetEase(Ease::InOutSine).SetDelay(1.0f);
    tween::DelayedCall(*this, 1.0f, [this] {
        if (eng::ParticleSystem* ps = psAura.get()) ps->Play();
    });
}

void Player::StopMove(float duration) {
    // Cleared first, or Update would add speed against the falling tween. move stays true until
    // the tween ends, because Update does the gliding: from speed 1.5 over 0.4 s the rig still
    // covers 0.3 units, followSpeed aside.
    updateSpeed = false;
    if (eng::Animator* a = animator.get()) a->speed = 1.0f;
    tween::To(*this, Speed, SetSpeedValue, 0.0f, duration).SetEase(Ease::Linear).OnComplete([this] { move = false; });
}

// ---- per frame -----------------------------------------------------------------------------------

void Player::Update() {
    if (!move) return;
    eng::Transform& t = transform();
    t.SetPosition(t.position() + eng::Vec3(0.0f, 0.0f, (moveSpeed + followSpeed) * eng::Time::deltaTime()));
    // With a step of 0.02 the speed gains 1.2 per second: from 1.0 it meets a cap of 1.6 after 30
    // frames.
    if (updateSpeed) {
        // Once per frame, not scaled by the frame time: the game runs at a fixed 60 frames a second.
        moveSpeed += speedStep;
        if (eng::Animator* a = animator.get()) a->speed = moveSpeed + followSpeed;
        if (moveSpeed > speedMax) moveSpeed = speedMax;
    }
    // The stand is looked up anew each frame. Once the active stand is missing or of another kind
    // the height is left alone, but followSpeed still counts until UnFollowCurve. Only y is
    // replaced; x and z stay as they were.
    if (followCurve) {
        const GameManager* gm = GameManager::instance;
        const Stand* stand = gm ? gm->standActive.get() : nullptr;
        eng::Transform* hand = targetHand.get();
        if (stand && hand && stand->standType == StandType::curve) {
            eng::Vec3 p = hand->position();
            p.y = stand->GetCurvePoint(p).y;
            hand->SetPosition(p);
        }
    }
}

// ---- steering ------------------------------------------------------------------------------------

void Player::SnapToCurve() {
    eng::Transform* hand = targetHand.get();
    const eng::BezierPath* curve = bCurve.get();
    if (!hand || !curve) return;
    eng::Vec3 p = hand->position();
    // Height serves as the position along the profile, top first: the shelves at 1.23, 0.84 and
    // 0.36 read it at 0.04, 0.43 and 0.91. Only the point's x is used.
    p.x = curve->PointAt(1.27f - p.y).x;
    hand->SetPosition(p);
}

void Player::TweenHandY(float y, float duration) {
    eng::Transform* hand = targetHand.get();
    if (!hand) return;
    // The tween runs on the hand's transform, not on this component, so the callback goes through
    // a handle and does nothing once the Player is gone.
    const eng::Handle<Player> self = this;
    tween::MoveY(*hand, y, duration).SetEase(Ease::OutCubic).OnUpdate([self] {
        if (Player* p = self.get()) p->SnapToCurve();
    });
}

void Player::MoveHand(int dir, bool dirToIndex) {
    if (!moveHand || followCurve) return;
    // From index 1 a step of +1 leads to 2, height 1.23. Another +1 gives 3, is clamped to 2 and
    // heads for the same height again.
    if (!dirToIndex) dir += indexHandPosY;
    indexHandPosY = std::clamp(dir, 0, 2);
    TweenHandY(handPosY[static_cast<std::size_t>(indexHandPosY)], 0.3f);
}

void Player::MoveHand(const eng::Vec3& vDir) {
    if (!moveHand) return;
    eng::Transform* hand = targetHand.get();
    if (!hand) return;
    // Each call goes 30% of the way from the previous step to the wanted one, which softens jerky
    // drags. From rest, vDir.y = 10 asks for 0.02 and moves 0.006; the same drag again moves
    // 0.0102.
    vNewPos = glm::mix(vNewPos, eng::Vec3(0.0f, 0.002f * vDir.y, -0.01f * vDir.x), 0.3f);
    const float y = hand->localPosition().y + vNewPos.y;
    // With the rig at height 0, these limits are where the profile fraction 1.27 - y reaches 1 and
    // 0. A step that would touch one is dropped whole, and the smoothing restarts from zero.
    if (y <= 0.27f || y >= 1.27f) vNewPos.y = 0.0f;
    // A sideways drag has no effect: z is cleared here, and x comes from the snap below.
    vNewPos.z = 0.0f;
    hand->SetLocalPosition(hand->localPosition() + vNewPos);
    SnapToCurve();
}

void Player::SetHandCurve(int _curveIndex, float _y) {
    moveHand = false;
    // The timer of an earlier lock would end this one too soon.
    unlockCall_.Kill();
    // Even the shorter lock outlasts the 0.5 s height tween below, so steering cannot pull against
    // it.
    unlockCall_ = tween::DelayedCall(*this, _curveIndex == 1 ? 1.0f : 0.55f, [this] { moveHand = true; });
    // An index without a profile keeps the present one; the height move still happens.
    if (_curveIndex >= 0 && static_cast<std::size_t>(_curveIndex) < bCurves.size())
        bCurve = bCurves[static_cast<std::size_t>(_curveIndex)];
    // The height `_y` need not be one of the shelves. Counting from the middle makes the next step
    // up lead to index 2 and the next step down to index 0.
    indexHandPosY = 1;
    TweenHandY(_y, 0.5f);
}

void Player::SetHandCurve(int _curveIndex) {
    if (_curveIndex >= 0 && static_cast<std::size_t>(_curveIndex) < bCurves.size())
        bCurve = bCurves[static_cast<std::size_t>(_curveIndex)];
    SnapToCurve();
}

eng::Vec3 Player::GetHandPos() const {
    const eng::Transform* hand = targetHand.get();
    return hand ? hand->position() : transform().position();
}

void Player::CancelUnlocks() {
    unlockCall_.Kill();
    recoverCall_.Kill();
}

// ---- contacts ------------------------------------------------------------------------------------

void Player::OnTrigEnter_Hand(eng::Collider& coll) {
    eng::GameObject& other = coll.gameObject();
    // Copied before any event is raised, because a listener may destroy the touched object and the
    // later comparisons still need the tag.
    const std::string tag = other.tag();
    if (tag == names::tag::kItem) OnItemHit.Raise(other.GetComponentInParent<DropItem>());
    if (tag == names::tag::kObstacle) OnObstacleHit.Raise(GetHandPos());
    if (tag == names::tag::kZone) {
        // Only the zone's direct parent is searched for the stand. If it has none, null becomes
        // the active stand.
        eng::GameObject* parent = other.parent();
        Stand* stand = parent ? parent->GetComponent<Stand>() : nullptr;
        if (GameManager* gm = GameManager::instance) gm->SetActiveStand(stand);
        // Entering a zone of another kind does not end a ride; that is left to UnFollowCurve,
        // which CurveSwitcher and Lenta call.
        if (stand && stand->standType == StandType::curve) FollowCurve();
    }
}

void Player::OnTrigEnter_Camera(eng::Collider& coll) {
    const std::string tag = coll.gameObject().tag();
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    if (tag == names::tag::kRespawn) gm->GenerationCheck();
    if (tag == names::tag::kRoom) gm->GenerateRoom();
    if (tag == names::tag::kFinish) gm->FinishGame();
}

// ---- outcomes --------------------------------------------------------------------------------------

void Player::SetMainTexture(const std::shared_ptr<eng::Texture>& t) {
    if (matSkin) matSkin->SetMainTexture(t);
}

void Player::EnableHandCollider(bool b) {
    if (Collider_Assistant* a = collAssistHand.get()) a->Enable_Collider(b);
}

void Player::TweenReachOffset(const eng::Vec3& offset, float duration) {
    eng::ArmIK* ik = IKBody.get();
    if (!ik) return;
    // Ended before either path below, so an older tween cannot overwrite the new offset.
    reachTween_.Kill();
    const eng::Handle<Player> self = this;
    // The aura hangs on the hand target, which turns in the hurt pose: the offset is put into the
    // target's own frame to keep the aura around the drawn hand.
    auto placeAura = [self] {
        Player* p = self.get();
        if (!p) return;
        eng::ParticleSystem* ps = p->psAura.get();
        const eng::Transform* hand = p->targetHand.get();
        const eng::ArmIK* arm = p->IKBody.get();
        if (!ps || !hand || !arm)
            return;
        // Example: with the target turned 180 degrees about y, an offset of (0.4, 0.3, 0) in the
        // rig's space becomes (-0.4, 0.3, 0) in the target's frame.
        ps->transform().SetLocalPosition(p->auraHome_ +
                                         glm::inverse(hand->localRotation()) * arm->rightArm.effector.positionOffset);
    };
    if (duration <= 0.0f) {
        ik->rightArm.effector.positionOffset = offset;
        placeAura();
        return;
    }
    reachTween_ = tween::To(*ik, ReachOffset, SetReachOffset, offset, duration).SetEase(Ease::OutCubic).OnUpdate(placeAura);
}

// Steering and the collider go off together, so the hurt hand reports no further touches. The pose
// is reached at 0.4 s; with recovery, steering returns at 1.0 s and the collider at 1.2 s. Without
// it both stay off until Init enables the collider and StartMove the steering.
void Player::Damage(bool recover) {
    moveHand = false;
    EnableHandCollider(false);
    SetMainTexture(textureMad);
    if (eng::Transform* hand = targetHand.get()) {
        tween::LocalMove(*hand, kDamageHandPosition, 0.4f).SetEase(Ease::OutCubic);
        tween::LocalRotate(*hand, kDamageHandEuler, 0.4f).SetEase(Ease::OutCubic);
    }
    TweenReachOffset(kDamageReachOffset, 0.4f);
    indexHandPosY = 1;
    if (!recover) return;
    recoverCall_ = tween::DelayedCall(*this, 1.0f, [this] {
        moveHand = true;
        SetMainTexture(textureNormal);
        eng::Vec3 p(0.0f);
        const GameManager* gm = GameManager::instance;
        const Stand* stand = gm ? gm->standActive.get() : nullptr;
        if (stand) {
            // Both points are in world space while LocalMove works in the rig's frame, hence the
            // conversion. The stand's curve is sampled at the rig's position, since the hurt pose
            // has moved the hand; z becomes 0 to undo that pose's forward shift.
            const bool curved = stand->standType == StandType::curve;
            const eng::BezierPath* curve = bCurve.get();
            if (curved)
                p = transform().InverseTransformPoint(stand->GetCurvePoint(transform().position()));
            else if (curve)
                p = transform().InverseTransformPoint(curve->PointAt(0.62f));
        }
        if (eng::Transform* hand = targetHand.get()) {
            tween::LocalMove(*hand, {p.x, p.y, 0.0f}, 0.2f).SetEase(Ease::OutCubic);
            tween::LocalRotate(*hand, {0.0f, 0.0f, 0.0f}, 0.2f).SetEase(Ease::OutCubic);
        }
        TweenReachOffset(eng::Vec3(0.0f), 0.2f);
        // Waits for the 0.2 s return to end, so the hand touches nothing on its way back.
        tween::DelayedCall(*this, 0.2f, [this] { EnableHandCollider(true); });
    });
}

// Forward travel is not ended here: unlike Finish, this method does not call StopMove.
void Player::Fail() {
    moveHand = false;
    CancelUnlocks();
    if (eng::ArmIK* ik = IKBody.get()) {
        // The elbow constraint goes at once, but the overall weight holds for 1 s before fading in
        // 0.15 s, so the arm is still drawn to its target while the fail animation begins.
        ik->rightArm.bendConstraint.weight = 0.0f;
        tween::To(*ik, IkWeight, SetIkWeight, 0.0f, 0.15f).SetEase(Ease::OutCubic).SetDelay(1.0f);
    }
    if (eng::Animator* a = animator.get()) a->SetTrigger(names::anim::kFail);
    if (eng::Transform* r = camRig.get())
        tween::LocalRotate(*r, {0.0f, 5.0f, 0.0f}, 5.0f).SetEase(Ease::InOutSine);
    if (eng::ParticleSystem* ps = psAura.get()) ps->Stop();
}

void Player::Finish() {
    moveHand = false;
    CancelUnlocks();
    if (eng::ArmIK* ik = IKBody.get()) {
        ik->rightArm.bendConstraint.weight = 0.0f;
        tween::To(*ik, IkWeight, SetIkWeight, 0.0f, 0.5f).SetEase(Ease::OutCubic);
    }
    if (eng::Transform* r = camRig.get()) {
        r->SetParent(nullptr);  // stays where it is while the hand goes on
        tween::LocalRotate(*r, {0.0f, 5.0f, 0.0f}, 2.5f).SetEase(Ease::OutCubic);
    }
    // The zoom keeps its ratio on every screen: a camera framed at 48 degrees ends at 34.56, one
    // framed at 60 ends at 43.2.
    for (eng::Camera* c : {camMain.get(), camPost.get()})
        if (c)
            tween::To(*c, &eng::Camera::fieldOfView, &eng::Camera::SetFieldOfView,
                      kFinishFov * FovByAspect::FovFor(*c, kDesignFov) / kDesignFov, 2.5f)
                .SetEase(Ease::OutCubic);
    // The time to travel one more world unit (at once when the rig is not moving).
    const float delay = moveSpeed > 0.0f ? 1.0f / moveSpeed : 0.0f;
    tween::DelayedCall(*this, delay, [this] {
        // moveSpeed is read again here because it may have grown during the delay. Dividing by it
        // makes the stopping distance the same at each speed: at 2 units per second the stop takes
        // 0.3 s and covers 0.3 units, followSpeed aside.
        StopMove(moveSpeed > 0.0f ? 0.6f / moveSpeed : 0.0f);
        eng::Animator* a = animator.get();
        if (a) a->SetTrigger(names::anim::kFinish);
        // Refilled before the draw, which needs at least one entry to index.
        if (blendValueList.empty()) blendValueList.assign(blendValueArray.begin(), blendValueArray.end());
        const int i = eng::Random::Global().Range(0, static_cast<int>(blendValueList.size()));
        if (a) a->SetFloat(names::anim::kBlend, blendValueList[static_cast<std::size_t>(i)]);
        // Removing the drawn value makes six finishes in a row from a full list show six different
        // variants; a new pass may begin with the one shown last.
        blendValueList.erase(blendValueList.begin() + i);
    });
    if (eng::ParticleSystem* ps = psAura.get()) ps->Stop();
}

void Player::ReSkin(eng::GameObject& _goSkin, std::shared_ptr<eng::Texture> t_normal,
                    std::shared_ptr<eng::Texture> t_mad) {
    // The old skin is destroyed while trSkin still refers to it; the handle is pointed at the new
    // one below.
    if (eng::Transform* old = trSkin.get()) scene().Destroy(old->gameObject());
    _goSkin.transform().SetParent(&transform(), false);
    _goSkin.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    trSkin = &_goSkin.transform();
    animator = _goSkin.GetComponentInChildren<eng::Animator>(true);
    // The skin is built of parts: its first renderer's material is the skin material, and every
    // part that shares it takes this rig's own instance, so a texture change shows on all of them.
    matSkin = nullptr;
    if (eng::MeshRenderer* first = _goSkin.GetComponentInChildren<eng::MeshRenderer>(true)) {
        // Read before material() gives the first renderer its own instance; afterwards the
        // comparison in the loop would no longer match the other parts.
        const eng::MaterialPtr shared = first->sharedMaterial();
        matSkin = first->material();
        for (eng::MeshRenderer* r : _goSkin.GetComponentsInChildren<eng::MeshRenderer>(true))
            if (r != first && r->sharedMaterial() == shared) r->SetSharedMaterial(matSkin);
    }
    // Only stored here: a texture reaches the material with the next SetMainTexture, for example
    // in StartMove.
    textureNormal = std::move(t_normal);
    textureMad = std::move(t_mad);
    IKBody = _goSkin.GetComponentInChildren<eng::ArmIK>(true);
    // The new skin brings its own solver, which has to be aimed at the hand target just as Awake
    // did for the first one.
    if (eng::ArmIK* ik = IKBody.get()) ik->rightArm.effector.target = targetHand;
}

}  // namespace game
