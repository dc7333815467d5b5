/*
 * Lays out a timeline by editing the SequenceData of a Sequence entry in the TweenManager. Calls
 * that add to it first pass Open, which refuses a started or nested sequence; tweens then go to
 * the manager's Nest, while waits and callbacks are placed here. Whenever s.length changes here,
 * the entry's duration must be updated with it.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"

namespace eng {

using tween::detail::Entry;
using tween::detail::Kind;
using tween::detail::Ref;
using tween::detail::SequenceData;
using tween::detail::SequenceItem;

namespace {

// The sequence entry, if it still takes new items.
Entry* Open(Ref ref) {
    TweenManager* m = TweenManager::Current();
    Entry* e = m ? m->Resolve(ref) : nullptr;
    if (!e || e->kind != Kind::Sequence) return nullptr;
    if (e->started || e->nested) {
        spdlog::warn("tween sequence: items added after it started (or was nested) are ignored");
        return nullptr;
    }
    return e;
}

void Nest(Ref seq, Ref child, double at, bool join) {
    Entry* e = Open(seq);
    if (!e) return;
    if (!TweenManager::Current()->Nest(*e, child, at, join))
        spdlog::warn("tween sequence: a tween that has started, is already in a sequence or has ended "
                     "cannot be added");
}

void AddCallback(Ref seq, double at, std::function<void()> fn) {
    Entry* e = Open(seq);
    if (!e) return;
    SequenceData& s = *e->sequence;
    SequenceItem item;
    item.isCallback = true;
    item.callback = std::move(fn);
    // A negative `at` means the end of the timeline. AppendCallback passes -1 for that;
    // InsertCallback clamps to 0 first, so a caller's negative time is not mistaken for it.
    item.at = at < 0.0 ? s.length : at;
    s.lastAt = item.at;
    // A callback placed past the end stretches the timeline: length 2 with a callback at 3 becomes
    // 3.
    s.length = std::max(s.length, item.at);
    e->duration = static_cast<float>(s.length);
    // Inserting after items of equal time keeps callbacks in the order they were added.
    auto pos = std::upper_bound(s.items.begin(), s.items.end(), item.at,
                                [](double v, const SequenceItem& it) { return v < it.at; });
    s.items.insert(pos, std::move(item));
}

}  // namespace

Sequence Sequence::Append(const TweenHandle& t) const {
    Nest(ref_, t.ref_, -1.0, false);
    return *this;
}

Sequence Sequence::Join(const TweenHandle& t) const {
    Nest(ref_, t.ref_, 0.0, true);
    return *this;
}

Sequence Sequence::Insert(float at, const TweenHandle& t) const {
    Nest(ref_, t.ref_, std::max(0.0, static_cast<double>(at)), false);
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    if (Entry* e = Open(ref_)) {
        SequenceData& s = *e->sequence;
        // The wait counts as the last item, placed at its own start: from length 2, a wait of 1
        // sets lastAt to 2 and length to 3.
        s.lastAt = s.length;
        s.length += std::max(0.0, static_cast<double>(seconds));
        e->duration = static_cast<float>(s.length);
    }
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> fn) const {
    AddCallback(ref_, -1.0, std::move(fn));
    return *this;
}

Sequence Sequence::InsertCallback(float at, std::function<void()> fn) const {
    AddCallback(ref_, std::max(0.0, static_cast<double>(at)), std::move(fn));
    return *this;
}

Sequence Sequence::SetTarget(const Tracked& target) const {
    if (Entry* e = entry(); e && e->kind == Kind::Sequence) {
        e->target = target.anchor();
        // The raw anchor is read from the target just stored, so the two are set together and in
        // this order.
        e->anchor = e->target.get();
    }
    return *this;
}

float Sequence::Duration() const {
    const Entry* e = entry();
    return (e && e->sequence) ? static_cast<float>(e->sequence->length) : 0.0f;
}

namespace tween {

Sequence NewSequence() { return Sequence(TweenManager::Get().Create(Kind::Sequence, nullptr)); }

}  // namespace tween
}  // namespace eng
