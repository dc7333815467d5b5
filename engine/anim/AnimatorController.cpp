/*
 * Builds the parameter, state and transition lists that an Animator later reads by index. Names
 * are resolved to indices while building, so parameters and states must be added before whatever
 * names them. Entries are appended and not removed, which keeps the stored indices valid. Errors
 * are logged rather than thrown, and a transition that cannot be resolved yields a
 * TransitionBuilder whose calls do nothing, so chained setup code needs no checks.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"

namespace eng {

// Children are sorted, so the first one is the clip with the lowest threshold. A state without any
// clip does not loop, and the Animator therefore reports its end on the first step.
bool AnimatorState::loops() const {
    if (clip) return clip->loop();
    return !blendTree.empty() && blendTree.front().clip && blendTree.front().clip->loop();
}

void AnimatorController::AddParameter(AnimatorParameter p) {
    // Names must be unique because FindParameter returns the first match. The earlier definition
    // and its default win.
    if (FindParameter(p.name) >= 0) {
        spdlog::error("animator controller: parameter '{}' added twice", p.name);
        return;
    }
    parameters_.push_back(std::move(p));
}

void AnimatorController::AddFloat(std::string name, float v) {
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = AnimatorParameterType::Float;
    p.defaultFloat = v;
    AddParameter(std::move(p));
}

void AnimatorController::AddInt(std::string name, int v) {
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = AnimatorParameterType::Int;
    p.defaultInt = v;
    AddParameter(std::move(p));
}

void AnimatorController::AddBool(std::string name, bool v) {
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = AnimatorParameterType::Bool;
    p.defaultBool = v;
    AddParameter(std::move(p));
}

void AnimatorController::AddTrigger(std::string name) {
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = AnimatorParameterType::Trigger;
    AddParameter(std::move(p));
}

AnimatorState& AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip) {
    // A duplicate is logged but still appended, so the caller gets a state of its own to
    // configure. Lookups by name keep finding the earlier one.
    if (FindState(name) >= 0) spdlog::error("animator controller: state '{}' added twice", name);
    AnimatorState s;
    s.name = std::move(name);
    s.clip = std::move(clip);
    states_.push_back(std::move(s));
    if (defaultState_ < 0) defaultState_ = 0;
    return states_.back();
}

AnimatorState& AnimatorController::AddBlendState(std::string name, std::string_view parameter,
                                                 std::vector<BlendTreeChild> children) {
    // The null clip is what makes this a tree state: loops() and WritePose look at the tree when
    // there is no single clip.
    AnimatorState& s = AddState(std::move(name), nullptr);
    const int p = FindParameter(parameter);
    // On failure blendParameter stays -1, and Animator::StateWeights then plays the first child
    // alone.
    if (p < 0 || parameters_[static_cast<std::size_t>(p)].type != AnimatorParameterType::Float)
        spdlog::error("animator controller: blend state '{}' needs a float parameter '{}'", s.name, parameter);
    else
        s.blendParameter = p;
    // Null clips must go before the tree is stored, since the Animator reads each child's length
    // without a check.
    children.erase(std::remove_if(children.begin(), children.end(), [](const BlendTreeChild& c) { return !c.clip; }),
                   children.end());
    // StateWeights scans for the neighbours of a value and needs ascending thresholds. The stable
    // sort keeps children with equal thresholds in the order given.
    std::stable_sort(children.begin(), children.end(),
                     [](const BlendTreeChild& a, const BlendTreeChild& b) { return a.threshold < b.threshold; });
    // With no children left, isBlendTree() is false and the state counts as one of length 0.
    if (children.empty()) spdlog::error("animator controller: blend state '{}' has no clips", s.name);
    s.blendTree = std::move(children);
    return s;
}

void AnimatorController::SetDefaultState(std::string_view name) {
    const int s = FindState(name);
    if (s < 0)
        spdlog::error("animator controller: no state '{}' to make the default", name);
    else
        defaultState_ = s;
}

TransitionBuilder AnimatorController::AddTransition(std::string_view from, std::string_view to) {
    const int f = FindState(from);
    const int t = FindState(to);
    if (f < 0 || t < 0) {
        spdlog::error("animator controller: transition '{}' -> '{}' names an unknown state", from, to);
        // SIZE_MAX is never below the list's size, so get() returns null and the chained calls
        // have no effect.
        return TransitionBuilder(*this, SIZE_MAX);
    }
    AnimatorTransition tr;
    tr.from = f;
    tr.to = t;
    transitions_.push_back(tr);
    return TransitionBuilder(*this, transitions_.size() - 1);
}

TransitionBuilder AnimatorController::AddAnyStateTransition(std::string_view to) {
    const int t = FindState(to);
    if (t < 0) {
        spdlog::error("animator controller: transition to unknown state '{}'", to);
        return TransitionBuilder(*this, SIZE_MAX);
    }
    AnimatorTransition tr;
    // With -1 as source, Animator::Advance considers this transition in its first pass, whatever
    // state is current.
    tr.from = -1;
    tr.to = t;
    transitions_.push_back(tr);
    return TransitionBuilder(*this, transitions_.size() - 1);
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

// ---- TransitionBuilder ------------------------------------------------------------------------

AnimatorTransition* TransitionBuilder::get() const {
    // Looked up by index on every call, because adding another transition can move the vector's
    // storage and leave a kept pointer dangling.
    return index_ < controller_->transitions_.size() ? &controller_->transitions_[index_] : nullptr;
}

// The same test as for a bool. Whether firing clears the flag depends on the parameter's declared
// type, not on this call.
TransitionBuilder& TransitionBuilder::OnTrigger(std::string_view parameter) {
    return When(parameter, ConditionMode::If);
}

// Each call adds one more condition, and all of them must hold. The threshold has no effect for If
// and IfNot.
TransitionBuilder& TransitionBuilder::When(std::string_view parameter, ConditionMode mode, float threshold) {
    AnimatorTransition* t = get();
    if (!t) return *this;
    const int p = controller_->FindParameter(parameter);
    if (p < 0) {
        spdlog::error("animator controller: condition on unknown parameter '{}'; transition dropped", parameter);
        // Without the condition the transition would fire too eagerly: disable it for good.
        t->to = -1;
        return *this;
    }
    t->conditions.push_back(AnimatorCondition{p, mode, threshold});
    return *this;
}

TransitionBuilder& TransitionBuilder::Duration(float seconds) {
    // A negative duration becomes 0, which the Animator carries out as a cut.
    if (AnimatorTransition* t = get()) t->duration = std::max(0.0f, seconds);
    return *this;
}

TransitionBuilder& TransitionBuilder::ExitTime(float normalizedTime) {
    if (AnimatorTransition* t = get()) {
        t->hasExitTime = true;
        // There is no upper limit, because normalized time counts loops: 2.5 on a looping state
        // waits until halfway through its third round.
        t->exitTime = std::max(0.0f, normalizedTime);
    }
    return *this;
}

TransitionBuilder& TransitionBuilder::ToSelf(bool allowed) {
    // Matters for any-state transitions; one written from a state to itself fires without it.
    if (AnimatorTransition* t = get()) t->canTransitionToSelf = allowed;
    return *this;
}

}  // namespace eng
