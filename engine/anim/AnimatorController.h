#pragma once
// AnimatorController: the authored state machine an Animator runs, as shared immutable data.
//
// - Parameters: named floats, ints, bools and triggers, each with a default value. A trigger is a
//   bool that a transition consumes (clears) when it fires; until then it stays set.
// - States: a name, and either one clip or a 1D blend tree (clips placed at thresholds of a float
//   parameter; a value between two thresholds blends the two neighbours linearly, a value outside
//   the range takes the nearest end clip alone). A state also has its own speed factor. The first
//   state added is the default state, entered when the Animator starts.
// - Transitions: from one state, or from any state, to a state. A transition fires when all its
//   conditions hold and, if it has an exit time, once the source state's normalized time has reached
//   it. It cross-fades over `duration` seconds of animator time (scaled by the Animator's speed).
//   Any-state transitions are checked before the current state's own, each list in the order added;
//   at most one transition fires per frame. An any-state transition into the state already playing
//   is skipped unless canTransitionToSelf. A transition with neither conditions nor an exit time
//   waits for the end of its source state (exit time 1) rather than firing every frame.
//
// Build it once (content), wrap it in a shared_ptr<const AnimatorController> and hand it to every
// Animator that plays it. Add parameters and states before the transitions that name them; a
// condition on an unknown parameter or a transition to an unknown state is logged and dropped.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace eng {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct BlendTreeChild {
    std::shared_ptr<const AnimationClip> clip;
    float threshold = 0.0f;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // a single clip, or null for a blend tree
    int blendParameter = -1;                    // float parameter of the blend tree
    std::vector<BlendTreeChild> blendTree;      // sorted by threshold
    float speed = 1.0f;

    bool isBlendTree() const { return !blendTree.empty(); }
    // Whether the state's motion loops (a blend tree loops when its first child does).
    bool loops() const;
};

enum class ConditionMode {
    If,        // trigger or bool set
    IfNot,     // bool clear
    Greater,   // float or int parameter > threshold
    Less,      // float or int parameter < threshold
    Equals,    // int parameter == threshold
    NotEqual,  // int parameter != threshold
};

struct AnimatorCondition {
    int parameter = -1;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

class AnimatorController;

struct AnimatorTransition {
    int from = -1;  // -1: from any state
    int to = -1;
    std::vector<AnimatorCondition> conditions;
    float duration = 0.25f;   // seconds of cross-fade
    bool hasExitTime = false;
    float exitTime = 1.0f;    // normalized time of the source state
    bool canTransitionToSelf = false;
};

// Returned by the Add*Transition calls to finish the transition in place.
class TransitionBuilder {
public:
    TransitionBuilder(AnimatorController& controller, std::size_t index) : controller_(&controller), index_(index) {}
    // Fires when the trigger (or bool) is set.
    TransitionBuilder& OnTrigger(std::string_view parameter);
    TransitionBuilder& When(std::string_view parameter, ConditionMode mode, float threshold = 0.0f);
    TransitionBuilder& Duration(float seconds);
    TransitionBuilder& ExitTime(float normalizedTime);
    TransitionBuilder& ToSelf(bool allowed = true);

private:
    AnimatorTransition* get() const;
    AnimatorController* controller_;
    std::size_t index_;  // SIZE_MAX: the transition was dropped
};

class AnimatorController {
public:
    void AddFloat(std::string name, float defaultValue = 0.0f);
    void AddInt(std::string name, int defaultValue = 0);
    void AddBool(std::string name, bool defaultValue = false);
    void AddTrigger(std::string name);

    // The returned state (to set its speed) is valid until the next Add*State.
    AnimatorState& AddState(std::string name, std::shared_ptr<const AnimationClip> clip);
    // A 1D blend tree over a float parameter (added before, or logged and left at the first child).
    AnimatorState& AddBlendState(std::string name, std::string_view parameter, std::vector<BlendTreeChild> children);
    void SetDefaultState(std::string_view name);

    TransitionBuilder AddTransition(std::string_view from, std::string_view to);
    TransitionBuilder AddAnyStateTransition(std::string_view to);

    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }

    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;

private:
    friend class TransitionBuilder;
    void AddParameter(AnimatorParameter p);

    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    int defaultState_ = -1;
};

}  // namespace eng
