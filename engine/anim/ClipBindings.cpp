/*
 * Merges the tracks of several clips into shared per-object slots, then poses the objects through
 * those slots. AddClip lays out the slots and stores, for each track, the index of its slot; Bind
 * gives the slots their targets; both write paths then walk a clip's tracks and the stored indices
 * side by side, without comparing paths again. Blend sums live in the slots themselves, so one
 * blend must run from BeginBlend to WriteBlend before the next starts. WriteClip leaves those sums
 * alone.
 */
#include "engine/anim/ClipBindings.h"

#include <string_view>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace eng {

namespace {

// The object at a path of child names below root ("" is root itself), or nullptr.
GameObject* FindPath(GameObject& root, std::string_view path) {
    // Walks one path segment per turn: "arm/hand" looks up "arm" below root, then "hand" below
    // that. An empty segment stays on the same object, so "arm//hand" finds the same one. A failed
    // lookup makes g null and ends the loop.
    GameObject* g = &root;
    while (g && !path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        g = name.empty() ? g : g->FindChild(name);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return g;
}

}  // namespace

void ClipBindings::Clear() {
    clips_.clear();
    transforms_.clear();
    floats_.clear();
    bound_ = false;
}

std::size_t ClipBindings::AddClip(std::shared_ptr<const AnimationClip> clip) {
    // Clips are compared by pointer, so two separate clips with equal content get an entry each.
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].clip == clip) return i;
    ClipEntry entry;
    entry.clip = std::move(clip);
    for (const TransformTrack& t : entry.clip->transformTracks()) {
        // Tracks of different clips with the same path share a slot. If one clip moves "arm" and
        // another turns it, the slot ends up with both flags set, while each clip's own channels
        // entry keeps just its own bit.
        std::uint32_t slot = 0;
        while (slot < transforms_.size() && transforms_[slot].path != t.path) ++slot;
        if (slot == transforms_.size()) {
            transforms_.push_back(TransformSlot{});
            transforms_.back().path = t.path;
        }
        TransformSlot& s = transforms_[slot];
        s.position = s.position || t.animatesPosition();
        s.rotation = s.rotation || t.animatesRotation();
        s.scale = s.scale || t.animatesScale();
        entry.transformSlots.push_back(slot);
        // Position and scale without rotation, for example, give 1 | 4 = 5.
        entry.channels.push_back(static_cast<std::uint8_t>((t.animatesPosition() ? kPosition : 0) |
                                                           (t.animatesRotation() ? kRotation : 0) |
                                                           (t.animatesScale() ? kScale : 0)));
    }
    for (const FloatTrack& f : entry.clip->floatTracks()) {
        std::uint32_t slot = 0;
        while (slot < floats_.size() && (floats_[slot].path != f.path || floats_[slot].property != f.property)) ++slot;
        // The first track to name a path and property supplies the setter and rest value; later
        // tracks sharing the slot do not change them.
        if (slot == floats_.size()) {
            floats_.push_back(FloatSlot{});
            floats_.back().path = f.path;
            floats_.back().property = f.property;
            floats_.back().setter = f.setter;
            floats_.back().restValue = f.restValue;
        }
        entry.floatSlots.push_back(slot);
    }
    clips_.push_back(std::move(entry));
    // New slots have no target yet. Slots bound earlier keep theirs along with their rest pose,
    // because Bind records a rest pose only when the target changes.
    bound_ = false;
    return clips_.size() - 1;
}

void ClipBindings::Bind(GameObject& root) {
    for (TransformSlot& s : transforms_) {
        GameObject* g = FindPath(root, s.path);
        if (!g) {
            // While bound_ is set, a path that was already missing is not logged again; losing a
            // target that was still held is.
            if (s.target || !bound_) spdlog::warn("animation of '{}': no object at path '{}'", root.name(), s.path);
            s.target = nullptr;
            continue;
        }
        Transform& t = g->transform();
        // Binding again to the same object must not read its pose, which by now may be an animated
        // one and would replace the true rest pose.
        if (s.target.get() != &t) {
            s.target = &t;
            s.restPosition = t.localPosition();
            s.restRotation = t.localRotation();
            s.restScale = t.localScale();
        }
    }
    for (FloatSlot& s : floats_) {
        // Float slots take no rest value from the object; theirs came with the track in AddClip.
        GameObject* g = FindPath(root, s.path);
        if (!g) spdlog::warn("animation of '{}': no object at path '{}'", root.name(), s.path);
        s.target = g;
    }
    bound_ = true;
}

std::size_t ClipBindings::boundSlotCount() const {
    std::size_t n = 0;
    for (const auto& s : transforms_) n += s.target ? 1 : 0;
    for (const auto& s : floats_) n += s.target ? 1 : 0;
    return n;
}

void ClipBindings::BeginBlend() {
    totalWeight_ = 0.0f;
    for (TransformSlot& s : transforms_) {
        s.accPosition = Vec3(0.0f);
        // All zeros is the start of a sum here, not a rotation; WriteBlend normalizes the result.
        s.accRotation = Quat(0, 0, 0, 0);
        s.accScale = Vec3(0.0f);
        s.wPosition = s.wRotation = s.wScale = 0.0f;
    }
    for (FloatSlot& s : floats_) s.acc = s.w = 0.0f;
}

void ClipBindings::Accumulate(std::size_t clipIndex, float time, float weight) {
    // Written as a negation so that a NaN weight is rejected too.
    if (!(weight > 0.0f)) return;
    // Counts the clip for every slot, even those it has no track for. The gap between this total
    // and a slot's own weight is the share WriteBlend gives to the rest pose.
    totalWeight_ += weight;
    const ClipEntry& e = clips_[clipIndex];
    const AnimationClip& clip = *e.clip;
    const float t = clip.WrapTime(time);
    const auto& tracks = clip.transformTracks();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const TransformTrack& track = tracks[i];
        TransformSlot& s = transforms_[e.transformSlots[i]];
        if (!s.target) continue;
        const std::uint8_t channels = e.channels[i];  // clips are immutable once built
        if (channels & kPosition) {
            s.accPosition += weight * track.SamplePosition(t, s.restPosition);
            s.wPosition += weight;
        }
        if (channels & kRotation) {
            Quat q = track.SampleRotation(t);
            // Keep every contribution in the rest pose's hemisphere so the weighted sum does not cancel.
            if (glm::dot(q, s.restRotation) < 0.0f) q = -q;
            s.accRotation += weight * q;
            s.wRotation += weight;
        }
        if (channels & kScale) {
            s.accScale += weight * track.SampleScale(t, s.restScale);
            s.wScale += weight;
        }
    }
    const auto& ftracks = clip.floatTracks();
    for (std::size_t i = 0; i < ftracks.size(); ++i) {
        FloatSlot& s = floats_[e.floatSlots[i]];
        s.acc += weight * ftracks[i].curve.Evaluate(t);
        s.w += weight;
    }
}

// Fills each channel's missing weight with the rest pose, then divides by the total. With two
// clips of weight 1, rest x = 2 and just one clip animating position, to x = 6: the sum is 6, the
// slot weight 1, the total 2, and the result (6 + 1 * 2) / 2 = 4.
void ClipBindings::WriteBlend() {
    const float total = totalWeight_;
    // With nothing accumulated there is no average to take, so the objects keep the pose they
    // have.
    if (!(total > 0.0f)) return;
    for (TransformSlot& s : transforms_) {
        Transform* t = s.target.get();
        if (!t) continue;
        if (s.position) t->SetLocalPosition((s.accPosition + (total - s.wPosition) * s.restPosition) / total);
        if (s.rotation) {
            // No division by the total is needed, since normalizing by the length removes that
            // scale as well.
            const Quat q = s.accRotation + (total - s.wRotation) * s.restRotation;
            const float len = glm::length(q);
            // Opposite contributions of equal weight can cancel out: keep the rest pose then.
            t->SetLocalRotation(len > 1e-6f ? q / len : s.restRotation);
        }
        if (s.scale) t->SetLocalScale((s.accScale + (total - s.wScale) * s.restScale) / total);
    }
    for (FloatSlot& s : floats_) {
        GameObject* g = s.target.get();
        if (!g || !s.setter) continue;
        s.setter(*g, (s.acc + (total - s.w) * s.restValue) / total);
    }
}

// Tests the track's own channels rather than the slot's flags, which may include channels animated
// by other clips. Needs Bind first: slots without a target are skipped.
void ClipBindings::WriteClip(std::size_t clipIndex, float time) {
    const ClipEntry& e = clips_[clipIndex];
    const AnimationClip& clip = *e.clip;
    const float t = clip.WrapTime(time);
    const auto& tracks = clip.transformTracks();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const TransformTrack& track = tracks[i];
        TransformSlot& s = transforms_[e.transformSlots[i]];
        Transform* tr = s.target.get();
        if (!tr) continue;
        if (track.animatesPosition()) tr->SetLocalPosition(track.SamplePosition(t, s.restPosition));
        if (track.animatesRotation()) tr->SetLocalRotation(track.SampleRotation(t));
        if (track.animatesScale()) tr->SetLocalScale(track.SampleScale(t, s.restScale));
    }
    const auto& ftracks = clip.floatTracks();
    for (std::size_t i = 0; i < ftracks.size(); ++i) {
        FloatSlot& s = floats_[e.floatSlots[i]];
        GameObject* g = s.target.get();
        if (g && s.setter) s.setter(*g, ftracks[i].curve.Evaluate(t));
    }
}

}  // namespace eng
