#pragma once
// TweenManager: the scene system that runs every tween, sequence, delayed call and timed routine of
// the scene, in the Tweens stage of Scene::Frame() (after Update, before physics). Game code does not
// talk to it directly: it uses the factories of Tween.h, Sequence.h, DelayedCall.h, Shake.h and the
// routines of Routine.h, which all work on the manager of the running scene (made on first use).
//
// Timing (the same rule for tweens, sequences, delayed calls and routine waits):
// - Everything is counted in Tweens stages of 1/60 s (Time::deltaTime()). Something created (or a
//   wait begun) at any moment of frame N before its Tweens stage, in Update, in Start, or in a
//   callback of another system, is first advanced by frame N's Tweens stage; something created
//   during a Tweens stage (in a tween callback, a delayed call or a routine) is first advanced by
//   the next frame's. So after k Tweens stages a thing created at time 0 stands at t = k / 60.
// - A tween with delay d and duration D shows the value at progress (t - d) / D; it starts (reads
//   its start value, OnStart) at the first stage with t >= d and completes at the first stage with
//   t >= d + loops * D. A delayed call of s seconds runs at the first stage with t >= s, so a call
//   of 0 s made in Update runs in that frame's Tweens stage. Times are compared with a tolerance of
//   10 microseconds, so an authored 0.2 s ends exactly on the 12th frame despite float rounding.
// - Within one stage, entries are advanced in the order they were created.
//
// Lifetime: handles (Tween, Sequence, DelayedCallHandle, RoutineHandle) are 16-byte values that
// read empty once their entry has ended, was killed, or belongs to an earlier scene. An entry whose
// target (or owner) is destroyed ends silently at the next stage: no value is written, no callback
// runs. Killed entries free their callbacks at the end of the next Tweens stage, not at once.
// Advancing allocates nothing; creating a tween makes one small allocation (plus any std::function
// that does not fit its small buffer).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Tracked.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Ease.h"

namespace eng {

// How a looping tween or sequence repeats: Restart plays start to end every time; Yoyo plays there
// and back (every odd-numbered repeat runs backwards in time, so the ease is mirrored too).
enum class LoopType : std::uint8_t { Restart, Yoyo };

class TweenManager;

namespace tween::detail {

// The type-specific part of a value tween: reads the start value and writes eased values.
class Driver {
public:
    Driver() = default;
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;
    virtual ~Driver() = default;
    // Called once, when the tween starts (its delay has passed); the target is alive.
    virtual void Begin(Tracked& target) = 0;
    // eased is the eased progress: 0 must write exactly the start value, 1 exactly the end value;
    // Back and Elastic eases pass values outside [0, 1]. The target is alive.
    virtual void Apply(Tracked& target, float eased) = 0;
};

enum class Kind : std::uint8_t { Tween, Sequence, Call, Routine };

// Identifies one entry: its slot in the manager and the id it had when the handle was made.
struct Ref {
    std::uint32_t index = 0;
    std::uint64_t id = 0;
    friend bool operator==(const Ref&, const Ref&) = default;
};

struct SequenceItem {
    double at = 0.0;      // start on the sequence's timeline, seconds
    double length = 0.0;  // a tween's delay + loops * duration; 0 for a callback
    Ref tween;            // the nested tween or sequence (not for a callback)
    std::function<void()> callback;
    double cur = -1.0;  // tween: local time last applied, -1 before the playhead first reached it
    bool done = false;  // tween: at its end in this forward run; callback: already run in this pass
    bool isCallback = false;
};

struct SequenceData {
    std::vector<SequenceItem> items;                // sorted by `at`, in insertion order among equals
    std::vector<AnchorRef> targets;  // every target of every nested tween
    double length = 0.0;                            // one pass of the timeline
    double lastAt = 0.0;                            // where the last item was placed (Join)
    std::int64_t loop = 0;                          // the pass the playhead is in
    double head = 0.0;                              // the playhead, 0..length
};

struct Entry {
    // Hot: what every step of every tween reads, kept within the first cache line.
    Anchor* anchor = nullptr;        // the target's anchor (kept alive by `target`); null: no target
    std::unique_ptr<Driver> driver;  // value tweens only
    std::int64_t birth = 0;          // the stage count the entry's clock starts from
    float delay = 0.0f;              // seconds; for a routine, the wait in progress
    float duration = 0.0f;           // one loop, seconds
    double perSecond = 0.0;          // 1 / duration, set when it starts
    int loops = 1;                   // < 0: endless
    Ease ease = Ease::Linear;
    std::uint32_t index = 0;
    Kind kind = Kind::Tween;
    LoopType loopType = LoopType::Restart;
    bool dead = false;
    bool started = false;
    bool nested = false;     // owned by a sequence: never advanced on its own
    bool hasCurve = false;   // `curve` replaces `ease`
    bool hasUpdate = false;  // onUpdate is set
    std::uint64_t id = 0;    // 0: free slot

    // Cold.
    AnchorRef target;
    std::shared_ptr<const AnimationCurve> curve;
    std::unique_ptr<SequenceData> sequence;
    coro::coroutine_handle<> routine;
    std::function<void()> onStart, onUpdate, onComplete;  // a delayed call's action is onComplete
};

// Entries in chunks of fixed size: stable addresses (callbacks may add entries at any moment) and
// neighbours close together in memory.
class EntryPool {
public:
    static constexpr std::uint32_t kChunk = 64;
    Entry& operator[](std::uint32_t i) { return chunks_[i / kChunk][i % kChunk]; }
    const Entry& operator[](std::uint32_t i) const { return chunks_[i / kChunk][i % kChunk]; }
    std::uint32_t size() const { return size_; }
    std::uint32_t Grow() {
        if (size_ % kChunk == 0) chunks_.push_back(std::make_unique<Entry[]>(kChunk));
        return size_++;
    }

private:
    std::vector<std::unique_ptr<Entry[]>> chunks_;
    std::uint32_t size_ = 0;
};

}  // namespace tween::detail

class TweenManager final : public SceneSystem {
public:
    using Entry = tween::detail::Entry;
    using Ref = tween::detail::Ref;
    using Kind = tween::detail::Kind;

    explicit TweenManager(Scene& scene);
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager() override;

    FrameStage stage() const override { return FrameStage::Tweens; }
    void Step() override;

    // The manager of the running scene, or nullptr when it has none yet.
    static TweenManager* Current() { return current_; }
    // The manager of Scene::Current(), made on first use. There must be a running scene.
    static TweenManager& Get();

    // The ease of tweens that name none, read when a tween is made. OutQuad until set. Sequences
    // always start with Linear: their tweens keep their own eases.
    Ease defaultEase() const { return defaultEase_; }
    void SetDefaultEase(Ease ease) { defaultEase_ = ease; }

    // Stops every tween and sequence of `target` (a sequence counts as a tween of every target of
    // the tweens it holds, and of the target given to SetTarget). Without `complete` nothing more is
    // written and no callback runs. With `complete` each jumps to its end value (an endless one to
    // the end of its current loop) and runs OnUpdate then OnComplete, in creation order. Delayed
    // calls and routines are not tweens and are left alone. Returns how many were stopped.
    int KillTweensOf(const Tracked& target, bool complete = false);
    // True while a tween or sequence of `target` is active (including ones waiting out a delay).
    bool IsTweening(const Tracked& target) const;

    // Active entries not owned by a sequence: tweens, sequences, delayed calls and routines.
    std::size_t activeCount() const;
    // Tweens stages run so far.
    std::int64_t stageCount() const { return stage_; }

    // ---- For the handles and factories of this module; game code uses those instead. ----
    Entry* Resolve(Ref ref);
    const Entry* Resolve(Ref ref) const;
    // Not ended, and every target (or owner) still alive: what a handle reports as active.
    bool Live(const Entry& e) const { return !e.dead && TargetsAlive(e); }
    // A new entry whose clock starts now (see Timing above); `target` is null for a sequence (until
    // SetTarget) and for a delayed call without an owner.
    Ref Create(Kind kind, const Tracked* target);
    Entry& At(Ref ref) { return pool_[ref.index]; }
    // Stops an entry that is not nested (nested ones ignore it). See KillTweensOf for `complete`.
    void Kill(Entry& e, bool complete);
    // Hands `child` to `sequence` at timeline time `at` (< 0: at the end); false when it cannot be
    // nested (already started, already nested, dead, or the sequence itself).
    bool Nest(Entry& sequence, Ref child, double at, bool join);
    // Restarts a routine's clock for a wait of `seconds`.
    void BeginWait(Entry& routine, float seconds);
    // Runs a routine's body until its first wait (or its end).
    void Resume(Entry& routine);

private:
    void Advance(Entry& e);
    bool Begin(Entry& e);
    void GotoTime(Entry& e, double t);
    void ApplyAt(Entry& e, std::int64_t loop, double progress);
    void Finish(Entry& e);
    void SequenceGoto(Entry& e, std::int64_t loop, float eased);
    void MoveHead(Entry& e, double head, bool runCallbacks);
    void MarkDead(Entry& e);
    bool TargetsAlive(const Entry& e) const;
    bool HasTarget(const Entry& e, const Anchor* anchor) const;
    void Compact();

    static inline TweenManager* current_ = nullptr;
    static inline std::uint64_t nextId_ = 0;  // process-wide, so a handle of an old scene never matches

    tween::detail::EntryPool pool_;
    std::vector<Entry*> order_;  // entries to advance, in creation order
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> graveyard_;  // died since the last Compact
    std::int64_t stage_ = 0;
    Ease defaultEase_ = Ease::OutQuad;
};

}  // namespace eng
