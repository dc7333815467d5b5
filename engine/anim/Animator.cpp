/*
 * Runs a shared AnimatorController for one object. Each step goes through Advance: it moves the
 * clocks and fade weights of the entries in playing_, lets at most one transition fire, then has
 * WritePose blend those entries into the bound objects. Play, CrossFade and transitions all end in
 * StartFade, where new fades begin, and the last entry of playing_ is always the current state.
 * Parameter values, clip indices and playing entries refer to the controller by index, so
 * SetController rebuilds them together. StateWeights hands its result on through the scratch
 * vector blendWeights_, which every call overwrites.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {

// More states than this fading at once: the faintest old one is dropped (its share goes to the rest).
constexpr std::size_t kMaxPlaying = 4;

// Gives currentStateName() something to return by reference when no state plays; a local string
// would dangle.
const std::string kNoState;

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

// Order matters: the old values and playing entries index into the old controller, so they are
// dropped before anything new is built, and EnterDefault comes last. A null controller leaves
// everything empty, and Advance then returns at once.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    playing_.clear();
    fadeDuration_ = fadeElapsed_ = 0.0f;
    if (controller_) {
        for (const AnimatorParameter& p : controller_->parameters()) {
            Value v;
            v.f = p.defaultFloat;
            v.i = p.defaultInt;
            v.b = p.defaultBool;
            // One entry per parameter in the controller's order, so an index from FindParameter or
            // a condition's parameter index addresses values_ directly.
            values_.push_back(v);
        }
    }
    BuildLayout();
    EnterDefault();
}

void Animator::BuildLayout() {
    bindings_.Clear();
    clipIndex_.clear();
    treeClipIndex_.clear();
    if (!controller_) return;
    const auto& states = controller_->states();
    // SIZE_MAX marks a state without a single clip. WritePose checks s.clip before it reads this
    // index, so the marker is not passed on to the bindings.
    clipIndex_.assign(states.size(), SIZE_MAX);
    treeClipIndex_.assign(states.size(), {});
    for (std::size_t s = 0; s < states.size(); ++s) {
        if (states[s].clip) clipIndex_[s] = bindings_.AddClip(states[s].clip);
        // Indices are pushed in child order, so treeClipIndex_[s][j] belongs to blendTree[j] and
        // to blendWeights_[j]. WritePose relies on that match.
        for (const BlendTreeChild& c : states[s].blendTree) treeClipIndex_[s].push_back(bindings_.AddClip(c.clip));
    }
}

void Animator::EnterDefault() {
    playing_.clear();
    fadeDuration_ = fadeElapsed_ = 0.0f;
    // The default state enters at full weight with no fade, so the weights add up to 1 from the
    // first step.
    if (controller_ && controller_->defaultState() >= 0) playing_.push_back(Playing{controller_->defaultState(), 0.0f, 1.0f, 1.0f});
}

void Animator::Awake() {
    // Binding waits for the first step, so a tree still being posed after AddComponent (content
    // building a live object) records its finished pose as the rest pose.
    if (controller_ && playing_.empty()) EnterDefault();
}

void Animator::Update() { Advance(Time::deltaTime()); }

void Animator::Rebind() { bindings_.Bind(gameObject()); }

// ---- Parameters -------------------------------------------------------------------------------

const AnimatorParameter* Animator::Param(std::string_view name, AnimatorParameterType type, int* index) const {
    if (!controller_) {
        spdlog::warn("animator on '{}': no controller for parameter '{}'", gameObject().name(), name);
        return nullptr;
    }
    const int i = controller_->FindParameter(name);
    if (i < 0) {
        spdlog::warn("animator on '{}': no parameter '{}'", gameObject().name(), name);
        return nullptr;
    }
    // The index is valid in values_ too. *index is written just on success, so callers must test
    // the returned pointer before using it.
    const AnimatorParameter& p = controller_->parameters()[static_cast<std::size_t>(i)];
    const bool boolLike = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    const bool pBoolLike = p.type == AnimatorParameterType::Bool || p.type == AnimatorParameterType::Trigger;
    // Types must match, with one exception: the bool accessors also accept a trigger, because both
    // live in Value::b. It does not work the other way: GetBool on a trigger reads its flag, while
    // SetTrigger on a plain bool is logged and refused.
    if (p.type != type && !(boolLike && pBoolLike && type == AnimatorParameterType::Bool)) {
        spdlog::warn("animator on '{}': parameter '{}' is a {}, not a {}", gameObject().name(), name, TypeName(p.type),
                     TypeName(type));
        return nullptr;
    }
    *index = i;
    return &p;
}

void Animator::SetFloat(std::string_view name, float value) {
    int i = 0;
    if (Param(name, AnimatorParameterType::Float, &i)) values_[static_cast<std::size_t>(i)].f = value;
}
float Animator::GetFloat(std::string_view name) const {
    int i = 0;
    return Param(name, AnimatorParameterType::Float, &i) ? values_[static_cast<std::size_t>(i)].f : 0.0f;
}
void Animator::SetInt(std::string_view name, int value) {
    int i = 0;
    if (Param(name, AnimatorParameterType::Int, &i)) values_[static_cast<std::size_t>(i)].i = value;
}
int Animator::GetInt(std::string_view name) const {
    int i = 0;
    return Param(name, AnimatorParameterType::Int, &i) ? values_[static_cast<std::size_t>(i)].i : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    int i = 0;
    if (Param(name, AnimatorParameterType::Bool, &i)) values_[static_cast<std::size_t>(i)].b = value;
}
bool Animator::GetBool(std::string_view name) const {
    int i = 0;
    return Param(name, AnimatorParameterType::Bool, &i) && values_[static_cast<std::size_t>(i)].b;
}
void Animator::SetTrigger(std::string_view name) {
    int i = 0;
    if (Param(name, AnimatorParameterType::Trigger, &i)) values_[static_cast<std::size_t>(i)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    int i = 0;
    if (Param(name, AnimatorParameterType::Trigger, &i)) values_[static_cast<std::size_t>(i)].b = false;
}
bool Animator::IsTriggerSet(std::string_view name) const {
    int i = 0;
    return Param(name, AnimatorParameterType::Trigger, &i) && values_[static_cast<std::size_t>(i)].b;
}

// ---- States -----------------------------------------------------------------------------------

void Animator::Play(std::string_view state, float normalizedTime) { CrossFade(state, 0.0f, normalizedTime); }

// Goes straight to StartFade without looking at transitions or conditions, so the current state
// changes at once, before the next Advance. A duration of 0 is how Play makes its jump.
void Animator::CrossFade(std::string_view state, float duration, float normalizedTime) {
    const int s = controller_ ? controller_->FindState(state) : -1;
    if (s < 0) {
        spdlog::warn("animator on '{}': no state '{}' to play", gameObject().name(), state);
        return;
    }
    StartFade(s, duration, normalizedTime);
}

void Animator::StartFade(int state, float duration, float normalizedTime) {
    // The negated test also sends a NaN duration down the cut path. A cut discards every fading
    // entry and leaves the new state alone at weight 1.
    if (!(duration > 0.0f) || playing_.empty()) {
        playing_.assign(1, Playing{state, normalizedTime, 1.0f, 1.0f});
        fadeDuration_ = fadeElapsed_ = 0.0f;
        return;
    }
    // Freezes the blend reached so far as the starting point of the new fade. Interrupting a fade
    // at weights 0.7 and 0.3 makes both fade out from those values, so the pose does not jump.
    for (Playing& p : playing_) p.fadeFrom = p.weight;
    // Added even if the same state is already playing: each entry keeps its own time, so a state
    // can fade out while a fresh run of it fades in.
    playing_.push_back(Playing{state, normalizedTime, 0.0f, 0.0f});
    if (playing_.size() > kMaxPlaying) {
        // The search stops before the last entry, which is the new state at weight 0 and would
        // otherwise be picked. On a tie the oldest entry goes.
        auto faintest = std::min_element(playing_.begin(), playing_.end() - 1,
                                         [](const Playing& a, const Playing& b) { return a.fadeFrom < b.fadeFrom; });
        playing_.erase(faintest);
        // Scales the remaining old entries back to a sum of 1, which AdvanceTimes needs to keep
        // the total at 1. With old weights 0.5, 0.3, 0.15 and 0.05 the last is dropped, the sum is
        // 0.95, and the rest become about 0.526, 0.316 and 0.158. Equal shares stand in if the sum
        // is 0, to avoid dividing by it.
        float sum = 0.0f;
        for (std::size_t i = 0; i + 1 < playing_.size(); ++i) sum += playing_[i].fadeFrom;
        for (std::size_t i = 0; i + 1 < playing_.size(); ++i) {
            playing_[i].fadeFrom = sum > 0.0f ? playing_[i].fadeFrom / sum : 1.0f / static_cast<float>(playing_.size() - 1);
            playing_[i].weight = playing_[i].fadeFrom;
        }
    }
    fadeDuration_ = duration;
    fadeElapsed_ = 0.0f;
}

const std::string& Animator::currentStateName() const {
    if (!controller_ || playing_.empty()) return kNoState;
    return controller_->states()[static_cast<std::size_t>(playing_.back().state)].name;
}

bool Animator::IsInState(std::string_view state) const { return !playing_.empty() && currentStateName() == state; }

float Animator::normalizedTime() const { return playing_.empty() ? 0.0f : playing_.back().normalized; }

// Adds up entries because one state can be in playing_ more than once during a fade. An unknown
// name gives -1, which matches no entry, so the result is 0.
float Animator::StateWeight(std::string_view state) const {
    if (!controller_) return 0.0f;
    const int s = controller_->FindState(state);
    float w = 0.0f;
    for (const Playing& p : playing_)
        if (p.state == s) w += p.weight;
    return w;
}

// ---- Stepping ---------------------------------------------------------------------------------

float Animator::StateWeights(const AnimatorState& s) const {
    blendWeights_.clear();
    if (!s.isBlendTree()) {
        // A plain state gets a single weight of 1. Without a clip its length is 0, which
        // AdvanceTimes treats as finished at once.
        blendWeights_.push_back(1.0f);
        return s.clip ? s.clip->length() : 0.0f;
    }
    const auto& tree = s.blendTree;
    const std::size_t n = tree.size();
    blendWeights_.assign(n, 0.0f);
    // A tree without a usable parameter falls back to the first threshold, which the next test
    // turns into the first child alone.
    const float v = s.blendParameter >= 0 ? values_[static_cast<std::size_t>(s.blendParameter)].f : tree.front().threshold;
    if (!(v > tree.front().threshold)) {  // also NaN
        blendWeights_.front() = 1.0f;
    } else if (v >= tree.back().threshold) {
        blendWeights_.back() = 1.0f;
    } else {
        // Here v lies strictly between the first and last thresholds, so there are at least two
        // children and the scan stops inside the tree. Thresholds 0, 2 and 6 with v = 3 give hi =
        // 2, lo = 1 and f = (3 - 2) / 4 = 0.25, so the weights are 0, 0.75 and 0.25.
        std::size_t hi = 1;
        while (hi < n && tree[hi].threshold <= v) ++hi;  // first child above v
        const std::size_t lo = hi - 1;
        const float span = tree[hi].threshold - tree[lo].threshold;
        const float f = span > 0.0f ? (v - tree[lo].threshold) / span : 0.0f;
        blendWeights_[lo] = 1.0f - f;
        blendWeights_[hi] = f;
    }
    float length = 0.0f;
    // The weighted length sets the pace shared by all the clips: weights 0.75 and 0.25 on clips of
    // 1 s and 2 s give 1.25 s. Relies on AddBlendState having removed children without a clip.
    for (std::size_t j = 0; j < n; ++j) length += blendWeights_[j] * tree[j].clip->length();
    return length;
}

void Animator::AdvanceTimes(float dt) {
    const auto& states = controller_->states();
    // Fading entries keep moving too, so an outgoing state does not freeze. A 2 s state at speed
    // 1.5 gains 0.1 * 1.5 / 2 = 0.075 for a dt of 0.1. A blend tree's length is computed anew each
    // step, so its pace follows the parameter.
    for (Playing& p : playing_) {
        const AnimatorState& s = states[static_cast<std::size_t>(p.state)];
        const float length = StateWeights(s);
        if (length > 1e-6f)
            p.normalized += dt * std::max(0.0f, s.speed) / length;
        else
            p.normalized = std::max(p.normalized, 1.0f);  // a state without length is over at once
    }
    // The fade runs on dt without the states' own speed factors. Once complete, the old entries
    // are erased and the survivor gets exactly 1.
    if (playing_.size() > 1) {
        fadeElapsed_ += dt;
        const float f = fadeDuration_ > 0.0f ? std::min(1.0f, fadeElapsed_ / fadeDuration_) : 1.0f;
        if (f >= 1.0f) {
            playing_.erase(playing_.begin(), playing_.end() - 1);
            playing_.back().weight = playing_.back().fadeFrom = 1.0f;
        } else {
            // The old shares sum to 1, so scaling them by 1 - f and giving f to the new state
            // keeps the total at 1. Shares 0.7 and 0.3 at f = 0.25 become 0.525 and 0.225, plus
            // 0.25 for the new state.
            for (std::size_t i = 0; i + 1 < playing_.size(); ++i) playing_[i].weight = playing_[i].fadeFrom * (1.0f - f);
            playing_.back().weight = f;
        }
    }
}

bool Animator::ConditionsHold(const AnimatorTransition& t, const Playing& current) const {
    // A transition with nothing to wait for would fire at once every time: it waits for the end.
    const bool exit = t.hasExitTime || t.conditions.empty();
    // Normalized time keeps growing past 1, so once the exit time is reached this gate stays open
    // on later loops, until the state is left or restarted.
    if (exit && current.normalized < (t.hasExitTime ? t.exitTime : 1.0f)) return false;
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = values_[static_cast<std::size_t>(c.parameter)];
        const bool isInt = controller_->parameters()[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::Int;
        const float x = isInt ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If: ok = v.b; break;
            case ConditionMode::IfNot: ok = !v.b; break;
            case ConditionMode::Greater: ok = x > c.threshold; break;
            case ConditionMode::Less: ok = x < c.threshold; break;
            // Equals and NotEqual both fail for a parameter that is not an int. The threshold is a
            // float and is rounded first, so 2.6 compares as 3.
            case ConditionMode::Equals: ok = isInt && v.i == static_cast<int>(std::lround(c.threshold)); break;
            case ConditionMode::NotEqual: ok = isInt && v.i != static_cast<int>(std::lround(c.threshold)); break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::WritePose() {
    const auto& states = controller_->states();
    bindings_.BeginBlend();
    for (const Playing& p : playing_) {
        const std::size_t si = static_cast<std::size_t>(p.state);
        const AnimatorState& s = states[si];
        // Called for its effect on blendWeights_, which holds another state's weights after the
        // previous round of the loop.
        StateWeights(s);
        if (!s.isBlendTree()) {
            // The time passed is in seconds and is not wrapped here: normalized 2.5 on a 2 s clip
            // gives 5 s. A state with neither clip nor tree adds nothing to the blend.
            if (s.clip) bindings_.Accumulate(clipIndex_[si], p.normalized * s.clip->length(), p.weight);
            continue;
        }
        // Each clip is sampled at the same fraction of its own length, which keeps clips of
        // different lengths in step: at normalized 0.5, clips of 1 s and 2 s are read at 0.5 s and
        // 1 s. The state's fade weight multiplies the child's weight.
        for (std::size_t j = 0; j < s.blendTree.size(); ++j)
            bindings_.Accumulate(treeClipIndex_[si][j], p.normalized * s.blendTree[j].clip->length(),
                                 p.weight * blendWeights_[j]);
    }
    bindings_.WriteBlend();
}

void Animator::Advance(float deltaSeconds) {
    if (!controller_ || controller_->states().empty()) return;
    if (!bindings_.bound()) Rebind();
    if (playing_.empty()) EnterDefault();
    if (playing_.empty()) return;
    const float scaled = deltaSeconds * speed;
    // A step of 0 still goes on: transitions are checked and the pose is written, so parameter
    // changes take effect while time stands still.
    const float dt = scaled > 0.0f ? scaled : 0.0f;  // also NaN

    const auto& states = controller_->states();
    // Read before AdvanceTimes so the crossing of 1 can be seen. Going from 0.95 to 1.05 counts as
    // the end; the next step starts at 1.05 and does not report it again. A state started at 1 or
    // later never reports an end.
    const float before = playing_.back().normalized;
    AdvanceTimes(dt);
    const Playing& current = playing_.back();
    const bool hasEnded =
        !states[static_cast<std::size_t>(current.state)].loops() && before < 1.0f && current.normalized >= 1.0f;
    // Copied because a transition below may change the current state, and a listener may destroy
    // the animator that holds the controller.
    const std::string ended = hasEnded ? states[static_cast<std::size_t>(current.state)].name : std::string();

    // Transitions: any-state first, then the current state's own; the first that holds fires.
    const Playing now = playing_.back();
    for (int pass = 0; pass < 2; ++pass) {
        bool fired = false;
        for (const AnimatorTransition& t : controller_->transitions()) {
            // A negative target marks a transition that TransitionBuilder::When disabled.
            if (t.to < 0) continue;
            if (pass == 0 && (t.from != -1 || (t.to == now.state && !t.canTransitionToSelf))) continue;
            if (pass == 1 && t.from != now.state) continue;
            if (!ConditionsHold(t, now)) continue;
            // Triggers are cleared after all conditions have held, so a transition that fails on
            // another condition leaves its triggers set.
            for (const AnimatorCondition& c : t.conditions)
                if (controller_->parameters()[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
                    values_[static_cast<std::size_t>(c.parameter)].b = false;
            // Changes playing_, which can invalidate the reference `current`; the loop therefore
            // works on the copy `now`. The new state is part of the pose written below, at weight
            // 0 for a fade or 1 for a cut.
            StartFade(t.to, t.duration, 0.0f);
            fired = true;
            break;
        }
        if (fired) break;
    }

    // A pose only shows (see Scene.h); float properties may drive anything and are always written.
    if (scene().presented() || bindings_.hasFloatTracks()) WritePose();
    // Last: a listener may destroy this animator.
    if (hasEnded) OnStateEnd.Raise(ended);
}

}  // namespace eng
