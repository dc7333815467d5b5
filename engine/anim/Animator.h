#pragma once
// Animator: runs an AnimatorController on the object tree below its own object.
//
// Per frame (Update, in the scene's update step; see ArmIK.h for what runs after it):
//   1. the animator's time step is Time::deltaTime() * speed (speed below 0 counts as 0); every
//      playing state and any cross-fade advance by it;
//   2. transitions are checked once (AnimatorController.h) against the current state, including
//      during a cross-fade; the first that holds starts a cross-fade to its state, starting at time 0,
//      and consumes the triggers among its conditions;
//   3. the blended pose of every playing state is written to the bound objects (ClipBindings.h:
//      channels animated by some clip of the controller are written every frame, the rest never);
//      in a scene nothing presents (Scene.h) an animator that animates transforms only skips this;
//   4. OnStateEnd is raised when the current state does not loop and its normalized time reached 1
//      during this frame.
//
// Cross-fade: the new state's weight grows linearly from 0 to 1 over the duration while every
// state that was playing fades out in proportion to the weight it had; a cross-fade that starts
// during another continues from the blend reached, without a jump. Weights of all playing states
// always add up to 1.
//
// Normalized time: the state's time divided by its length (a blend tree's length is the weighted
// average of its clips' lengths; all its clips share the normalized time). It keeps growing past 1:
// a looping state's integer part counts the loops, a state that does not loop holds its last pose.
//
// Triggers stay set until a transition consumes them or ResetTrigger clears them (a trigger set
// while no transition can use it fires later, once one can). Play and CrossFade leave them alone.
//
// Deterministic: time only comes from Time::deltaTime() (or Advance's argument).
// Bindings are made at the first step (and again after the controller changes), recording each
// animated object's local pose then as its rest pose; Instantiate copies them with the component
// and the handles follow the copied objects. Call Rebind after renaming or re-parenting objects of
// the animated tree. The root object itself may be animated (path ""), but then code
// that places the root (a skin attached to a hand rig) fights the animation: keep clips on children.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipBindings.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace eng {

class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    Animator(const Animator&) = default;

    // Replaces the controller: parameters take their defaults, the default state plays from time 0,
    // bindings are made anew.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    // Playback speed factor of the whole animator (states, cross-fades, exit times).
    float speed = 1.0f;

    // Parameters. An unknown name or a parameter of another type is logged and ignored (getters
    // then return 0 / false).
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInt(std::string_view name, int value);
    int GetInt(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Jumps to a state at once (no blend), at the given normalized time; restarts a state already
    // playing. An unknown name is logged and ignored.
    void Play(std::string_view state, float normalizedTime = 0.0f);
    // Cross-fades to a state over `duration` seconds of animator time.
    void CrossFade(std::string_view state, float duration, float normalizedTime = 0.0f);

    // The current state: the one playing, or the one being faded to. "" without a controller.
    const std::string& currentStateName() const;
    bool IsInState(std::string_view state) const;
    float normalizedTime() const;
    bool isInTransition() const { return playing_.size() > 1; }
    // Blend weight of a state right now (0 when it is not playing).
    float StateWeight(std::string_view state) const;

    // Steps the animator by `deltaSeconds` (before the speed factor) and writes the pose; Update
    // calls it with Time::deltaTime(). For tools and tests that drive an animator by hand.
    void Advance(float deltaSeconds);
    // Resolves the track paths again below this object.
    void Rebind();
    const ClipBindings& bindings() const { return bindings_; }

    // The state name, raised at the end of step 4 above. Listeners may call Play, set parameters or
    // destroy the object.
    Event<const std::string&> OnStateEnd;

    void Awake() override;
    void Update() override;

private:
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Playing {
        int state = -1;
        float normalized = 0.0f;
        float weight = 1.0f;
        float fadeFrom = 1.0f;  // weight when the running cross-fade started
    };

    void BuildLayout();
    void EnterDefault();
    void StartFade(int state, float duration, float normalizedTime);
    const AnimatorParameter* Param(std::string_view name, AnimatorParameterType type, int* index) const;
    bool ConditionsHold(const AnimatorTransition& t, const Playing& current) const;
    // Fills blendWeights_ for a state; returns its length in seconds.
    float StateWeights(const AnimatorState& s) const;
    void AdvanceTimes(float dt);
    void WritePose();

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    std::vector<Playing> playing_;  // the last entry is the current state
    float fadeDuration_ = 0.0f;
    float fadeElapsed_ = 0.0f;
    ClipBindings bindings_;
    std::vector<std::size_t> clipIndex_;  // per state: clip index of a single-clip state
    std::vector<std::vector<std::size_t>> treeClipIndex_;  // per state: clip indices of its blend tree
    mutable std::vector<float> blendWeights_;
};

}  // namespace eng
