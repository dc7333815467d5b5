#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Time.h"

namespace eng {

using tween::detail::SequenceData;
using tween::detail::SequenceItem;

namespace {

// Seconds: an authored time that float rounding puts a hair off the frame grid still lands on it.
constexpr double kEps = 1e-5;

double StepSeconds() { return static_cast<double>(Time::deltaTime()); }

bool AnchorAlive(const Anchor* a) { return a && a->target != nullptr; }

float EasedValue(const TweenManager::Entry& e, float q) {
    if (e.hasCurve) {
        // The curve is read over its own key range: progress 0 is its first key, 1 its last.
        const AnimationCurve& c = *e.curve;
        const float t0 = c.StartTime();
        const float t1 = c.EndTime();
        return c.Evaluate(q >= 1.0f ? t1 : t0 + (t1 - t0) * q);
    }
    return Evaluate(e.ease, q);
}

struct LoopPos {
    std::int64_t loop;
    double progress;
};

// Where an entry stands at local time t (t >= delay): the loop it is in and the progress within it.
LoopPos LoopAt(const TweenManager::Entry& e, double t) {
    const double d = e.duration;
    if (d <= 0.0) return {std::max(e.loops, 1) - 1, 1.0};
    double u = std::max(0.0, (t - static_cast<double>(e.delay)) / d);
    // Land exactly on loop turns despite float durations. u >= 0: truncation is floor (and much
    // cheaper than std::floor without SSE4.1).
    const auto r = static_cast<double>(static_cast<std::int64_t>(u + 0.5));
    if (std::abs(u - r) * d < kEps) u = r;
    if (e.loops > 0 && u >= e.loops) return {e.loops - 1, 1.0};
    const auto loop = static_cast<std::int64_t>(u);
    return {loop, u - static_cast<double>(loop)};
}

}  // namespace

TweenManager::TweenManager(Scene& /*scene*/) { current_ = this; }

TweenManager::~TweenManager() {
    // Suspended routines are destroyed with their locals; nothing is resumed.
    for (std::uint32_t i = 0; i < pool_.size(); ++i)
        if (Entry& e = pool_[i]; e.routine) {
            e.routine.destroy();
            e.routine = {};
        }
    if (current_ == this) current_ = nullptr;
}

TweenManager& TweenManager::Get() {
    if (current_) return *current_;
    Scene* scene = Scene::Current();
    assert(scene && "tweens, delayed calls and routines need a running scene");
    return scene->System<TweenManager>();
}

// ---- entries ----------------------------------------------------------------------------------

TweenManager::Ref TweenManager::Create(Kind kind, const Tracked* target) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = pool_.Grow();
    }
    Entry& e = pool_[index];
    e.id = ++nextId_;
    e.index = index;
    e.kind = kind;
    e.birth = stage_;
    e.ease = kind == Kind::Sequence ? Ease::Linear : defaultEase_;
    if (target) {
        e.target = target->anchor();
        e.anchor = e.target.get();
    }
    if (kind == Kind::Sequence) e.sequence = std::make_unique<SequenceData>();
    order_.push_back(&e);
    return {index, e.id};
}

TweenManager::Entry* TweenManager::Resolve(Ref ref) {
    if (ref.id == 0 || ref.index >= pool_.size()) return nullptr;
    Entry& e = pool_[ref.index];
    return (e.id == ref.id && !e.dead) ? &e : nullptr;
}

const TweenManager::Entry* TweenManager::Resolve(Ref ref) const {
    return const_cast<TweenManager*>(this)->Resolve(ref);
}

void TweenManager::MarkDead(Entry& e) {
    if (e.dead) return;
    e.dead = true;
    graveyard_.push_back(e.index);
    if (e.sequence)
        for (SequenceItem& item : e.sequence->items)
            if (!item.isCallback)
                if (Entry* child = Resolve(item.tween)) MarkDead(*child);
}

bool TweenManager::TargetsAlive(const Entry& e) const {
    if (e.anchor && !AnchorAlive(e.anchor)) return false;
    if (e.kind == Kind::Sequence)
        for (const auto& a : e.sequence->targets)
            if (!AnchorAlive(a.get())) return false;
    return true;
}

bool TweenManager::HasTarget(const Entry& e, const Anchor* anchor) const {
    if (e.anchor && e.anchor == anchor) return true;
    if (e.kind == Kind::Sequence)
        for (const auto& a : e.sequence->targets)
            if (a.get() == anchor) return true;
    return false;
}

std::size_t TweenManager::activeCount() const {
    std::size_t n = 0;
    for (const Entry* e : order_)
        if (!e->dead && !e->nested) ++n;
    return n;
}

int TweenManager::KillTweensOf(const Tracked& target, bool complete) {
    const Anchor* anchor = target.existingAnchor();
    if (!anchor) return 0;  // nothing refers to it, so no tween does
    int stopped = 0;
    // Entries made by completion callbacks are not visited.
    const std::size_t n = order_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *order_[i];
        if (e.dead || e.nested || (e.kind != Kind::Tween && e.kind != Kind::Sequence)) continue;
        if (!HasTarget(e, anchor)) continue;
        Kill(e, complete);
        ++stopped;
    }
    return stopped;
}

bool TweenManager::IsTweening(const Tracked& target) const {
    const Anchor* anchor = target.existingAnchor();
    if (!anchor) return false;
    for (const Entry* e : order_) {
        if (e->dead || e->nested || (e->kind != Kind::Tween && e->kind != Kind::Sequence)) continue;
        if (HasTarget(*e, anchor)) return true;
    }
    return false;
}

void TweenManager::Kill(Entry& e, bool complete) {
    if (e.dead || e.nested) return;
    if (!complete || e.kind == Kind::Routine || !TargetsAlive(e)) {
        MarkDead(e);
        return;
    }
    if (e.kind == Kind::Call) {
        MarkDead(e);
        if (e.onComplete) e.onComplete();
        return;
    }
    Finish(e);
}

// ---- the frame --------------------------------------------------------------------------------

void TweenManager::Step() {
    ++stage_;
    // Entries made during this stage sit past `n` (and have birth == stage_): they wait a frame.
    const std::size_t n = order_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *order_[i];
        if (!e.dead && !e.nested) Advance(e);
    }
    Compact();
}

// The hot path: every running tween passes here once per frame, so it stays short (GotoTime is
// the general form, for sequences moving their tweens).
void TweenManager::Advance(Entry& e) {
    const std::int64_t ticks = stage_ - e.birth;
    if (ticks <= 0) return;
    if ((e.anchor && !e.anchor->target) || (e.kind == Kind::Sequence && !TargetsAlive(e))) {
        MarkDead(e);  // the target is gone: end silently
        return;
    }
    const double local = static_cast<double>(ticks) * StepSeconds() - static_cast<double>(e.delay);
    if (local < -kEps) return;
    switch (e.kind) {
        case Kind::Call:
            MarkDead(e);
            if (e.onComplete) e.onComplete();
            return;
        case Kind::Routine:
            Resume(e);
            return;
        case Kind::Tween:
        case Kind::Sequence:
            break;
    }
    if (!e.started && !Begin(e)) return;
    const double d = e.duration;
    if (d <= 0.0 || (e.loops > 0 && local >= e.loops * d - kEps)) {
        Finish(e);
        return;
    }
    double u = local > 0.0 ? local * e.perSecond : 0.0;
    const auto r = static_cast<double>(static_cast<std::int64_t>(u + 0.5));
    if (std::abs(u - r) * d < kEps) u = r;
    const auto loop = static_cast<std::int64_t>(u);
    const double p = u - static_cast<double>(loop);
    if (e.kind == Kind::Tween) {
        // A value tween always has a driver and a target, checked alive above.
        const bool backwards = e.loopType == LoopType::Yoyo && (loop & 1) != 0;
        e.driver->Apply(*e.anchor->target, EasedValue(e, static_cast<float>(backwards ? 1.0 - p : p)));
    } else {
        ApplyAt(e, loop, p);
    }
    if (!e.dead && e.hasUpdate) e.onUpdate();
}

// Starts an entry the first time it is reached: reads the start value, runs OnStart. False when
// OnStart stopped it.
bool TweenManager::Begin(Entry& e) {
    if (e.started) return !e.dead;
    e.started = true;
    e.perSecond = e.duration > 0.0f ? 1.0 / static_cast<double>(e.duration) : 0.0;
    if (e.driver && AnchorAlive(e.anchor)) e.driver->Begin(*e.anchor->target);
    if (e.sequence) {
        e.sequence->loop = 0;
        e.sequence->head = 0.0;
    }
    if (e.onStart) e.onStart();
    return !e.dead;
}

void TweenManager::GotoTime(Entry& e, double t) {
    if (t < static_cast<double>(e.delay) - kEps) {
        // Only a sequence playing backwards brings a started tween back before its delay.
        if (!e.started) return;
        ApplyAt(e, 0, 0.0);
    } else {
        if (!Begin(e)) return;
        const LoopPos pos = LoopAt(e, t);
        ApplyAt(e, pos.loop, pos.progress);
    }
    if (e.dead) return;
    if (e.hasUpdate) e.onUpdate();
}

void TweenManager::ApplyAt(Entry& e, std::int64_t loop, double progress) {
    const bool backwards = e.loopType == LoopType::Yoyo && (loop % 2) == 1;
    const float q = static_cast<float>(backwards ? 1.0 - progress : progress);
    const float eased = EasedValue(e, q);
    if (e.driver) {
        if (AnchorAlive(e.anchor)) e.driver->Apply(*e.anchor->target, eased);
    } else if (e.sequence) {
        SequenceGoto(e, loop, eased);
    }
}

// Completes an entry: its final value (by loop parity; an endless one at the end of its current
// loop), OnUpdate, then OnComplete.
void TweenManager::Finish(Entry& e) {
    if (!Begin(e)) return;
    std::int64_t loop = std::max(e.loops, 1) - 1;
    if (e.loops < 0 && e.duration > 0.0f) {
        const double t = static_cast<double>(std::max<std::int64_t>(stage_ - e.birth, 0)) * StepSeconds();
        loop = std::max<std::int64_t>(0, LoopAt(e, std::max(t, static_cast<double>(e.delay))).loop);
    }
    ApplyAt(e, loop, 1.0);
    if (e.dead) return;
    if (e.hasUpdate) e.onUpdate();
    if (e.dead) return;
    MarkDead(e);
    if (e.onComplete) e.onComplete();
}

// ---- sequences --------------------------------------------------------------------------------

bool TweenManager::Nest(Entry& seq, Ref childRef, double at, bool join) {
    Entry* child = Resolve(childRef);
    if (!child || child == &seq || child->nested || child->started || !seq.sequence || seq.started ||
        seq.nested || seq.dead)
        return false;
    if (child->kind != Kind::Tween && child->kind != Kind::Sequence) return false;
    SequenceData& s = *seq.sequence;
    child->nested = true;
    if (child->loops < 0) child->loops = 1;  // an endless tween plays once inside a sequence
    SequenceItem item;
    item.tween = childRef;
    item.length = static_cast<double>(child->delay) +
                  static_cast<double>(std::max(child->loops, 1)) * static_cast<double>(child->duration);
    item.at = join ? s.lastAt : (at < 0.0 ? s.length : at);
    s.lastAt = item.at;
    s.length = std::max(s.length, item.at + item.length);
    seq.duration = static_cast<float>(s.length);
    auto addTarget = [&s](const AnchorRef& a) {
        if (a && std::find(s.targets.begin(), s.targets.end(), a) == s.targets.end()) s.targets.push_back(a);
    };
    if (child->anchor) addTarget(child->target);
    if (child->sequence)
        for (const auto& a : child->sequence->targets) addTarget(a);
    auto pos = std::upper_bound(s.items.begin(), s.items.end(), item.at,
                                [](double v, const SequenceItem& it) { return v < it.at; });
    s.items.insert(pos, std::move(item));
    return true;
}

void TweenManager::SequenceGoto(Entry& e, std::int64_t loop, float eased) {
    SequenceData& s = *e.sequence;
    const double len = s.length;
    const double head = eased >= 1.0f ? len : (eased <= 0.0f ? 0.0 : std::min(len, static_cast<double>(eased) * len));
    const bool yoyo = e.loopType == LoopType::Yoyo;
    if (loop < s.loop) {
        // Scrubbed back over a loop boundary (a parent sequence playing backwards): values follow
        // the playhead; callbacks do not run.
        s.loop = loop;
        MoveHead(e, head, false);
        return;
    }
    if (loop - s.loop > 2) s.loop = loop - 2;  // passes skipped within one frame are not replayed
    while (s.loop < loop) {
        const bool backPass = yoyo && (s.loop % 2) == 1;
        MoveHead(e, backPass ? 0.0 : len, true);  // finish the pass
        if (e.dead) return;
        ++s.loop;
        if (!yoyo) MoveHead(e, 0.0, false);  // Restart rewinds every tween to its start
        if (e.dead) return;
        if (!yoyo || (s.loop % 2) == 0)
            for (SequenceItem& item : s.items)
                if (item.isCallback) item.done = false;
    }
    MoveHead(e, head, true);
}

// Moves the playhead of sequence `e` to `head`, updating the tweens it passes over or into.
// Forwards, items are visited in timeline order and callbacks at or before the new head run once per
// pass; backwards, tweens are visited in reverse order and callbacks do not run.
void TweenManager::MoveHead(Entry& e, double head, bool runCallbacks) {
    SequenceData& s = *e.sequence;
    const double from = s.head;
    s.head = head;
    if (head >= from) {
        for (std::size_t i = 0; i < s.items.size(); ++i) {
            SequenceItem& item = s.items[i];
            if (item.at > head + kEps) break;
            if (item.isCallback) {
                if (!runCallbacks || item.done) continue;
                item.done = true;
                if (item.callback) item.callback();
                if (e.dead) return;
                continue;
            }
            const double local = std::clamp(head - item.at, 0.0, item.length);
            if (item.cur >= 0.0 && local <= item.cur) continue;
            item.cur = local;
            Entry* child = Resolve(item.tween);
            if (!child || !TargetsAlive(*child)) continue;
            GotoTime(*child, local);
            if (e.dead) return;
            if (!item.done && local >= item.length - kEps) {
                item.done = true;
                if (runCallbacks && child->onComplete) child->onComplete();
                if (e.dead) return;
            }
        }
    } else {
        for (std::size_t i = s.items.size(); i-- > 0;) {
            SequenceItem& item = s.items[i];
            if (item.isCallback || item.cur < 0.0) continue;
            const double local = std::clamp(head - item.at, 0.0, item.length);
            if (local >= item.cur) continue;
            item.cur = local;
            if (local < item.length - kEps) item.done = false;
            Entry* child = Resolve(item.tween);
            if (!child || !TargetsAlive(*child)) continue;
            GotoTime(*child, local);
            if (e.dead) return;
        }
    }
}

// ---- routines ---------------------------------------------------------------------------------

void TweenManager::BeginWait(Entry& routine, float seconds) {
    routine.birth = stage_;
    routine.delay = seconds;
}

void TweenManager::Resume(Entry& e) {
    coro::coroutine_handle<> h = e.routine;
    if (!h || h.done()) {
        MarkDead(e);
        return;
    }
    h.resume();
    // The body may have stopped itself; its frame is destroyed in Compact, once it is suspended.
    if (h.done()) MarkDead(e);
}

// ---- clean-up ---------------------------------------------------------------------------------

void TweenManager::Compact() {
    // Nested entries stay in the run list (skipped) until something dies; then both kinds leave it.
    if (graveyard_.empty()) return;
    order_.erase(std::remove_if(order_.begin(), order_.end(), [](const Entry* e) { return e->dead || e->nested; }),
                 order_.end());
    std::vector<std::uint32_t> dead;
    dead.swap(graveyard_);
    for (std::uint32_t i : dead) {
        Entry& e = pool_[i];
        if (e.routine) e.routine.destroy();
        // Resetting may run destructors of captured objects, which may kill more entries: those
        // land in the new graveyard and are freed next time.
        Entry fresh;
        std::swap(e, fresh);
        free_.push_back(i);
    }
}

}  // namespace eng
