#pragma once
// ClipBindings: ties the tracks of a set of clips to the objects of one animated tree and writes
// blended poses to them. The Animator and the ClipPlayer each own one; game code does not need it.
//
// Layout: every distinct track path (and every distinct float (path, property)) across the clips
// becomes one slot; a slot knows which channels (position, rotation, scale) any clip animates.
//
// Binding: Bind(root) resolves each slot's path below root to a Handle and records the slot's rest
// pose (its local pose at that moment) the first time a slot is bound to an object. Handles are
// copied with the owning component, so a copy made by Instantiate points at the copied objects and
// keeps the template's rest pose without binding again. A path that names no object is logged and
// its slot is skipped; a bound object destroyed later is skipped too.
//
// Blending (Animator): BeginBlend, then Accumulate for each playing clip with its weight, then
// WriteBlend. Each animated channel receives the weighted average over all accumulated clips, where
// a clip that does not animate the channel contributes the rest pose. Channels that no clip of the
// set animates are never written, so code, tweens and IK may drive them freely.
// Direct (ClipPlayer): WriteClip writes one clip's own channels at one time, nothing else.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Math.h"
#include "engine/scene/Handle.h"

namespace eng {

class GameObject;
class Transform;

class ClipBindings {
public:
    // Forgets every clip and slot.
    void Clear();
    // Adds a clip to the layout and returns its index; a clip added before returns its old index.
    std::size_t AddClip(std::shared_ptr<const AnimationClip> clip);
    std::size_t clipCount() const { return clips_.size(); }
    const AnimationClip& clip(std::size_t i) const { return *clips_[i].clip; }

    bool bound() const { return bound_; }
    // Some clip animates a float property (whose setter may drive anything, not only looks).
    bool hasFloatTracks() const { return !floats_.empty(); }
    // Marks the bindings stale: the owner binds again before the next write.
    void Invalidate() { bound_ = false; }
    void Bind(GameObject& root);

    void BeginBlend();
    // `time` is the playing time in seconds; the clip wraps or clamps it. Weights <= 0 are ignored.
    void Accumulate(std::size_t clip, float time, float weight);
    void WriteBlend();

    void WriteClip(std::size_t clip, float time);

    // Number of slots whose object was found by the last Bind (for tests and tools).
    std::size_t boundSlotCount() const;

private:
    struct TransformSlot {
        std::string path;
        Handle<Transform> target;
        bool position = false, rotation = false, scale = false;  // animated by some clip
        Vec3 restPosition{0.0f};
        Quat restRotation{1, 0, 0, 0};
        Vec3 restScale{1.0f};
        // Blend accumulators.
        Vec3 accPosition{0.0f};
        Quat accRotation{0, 0, 0, 0};
        Vec3 accScale{0.0f};
        float wPosition = 0.0f, wRotation = 0.0f, wScale = 0.0f;
    };
    struct FloatSlot {
        std::string path;
        std::string property;
        FloatSetter setter;
        float restValue = 0.0f;
        Handle<GameObject> target;
        float acc = 0.0f;
        float w = 0.0f;
    };
    enum Channel : std::uint8_t { kPosition = 1, kRotation = 2, kScale = 4 };
    struct ClipEntry {
        std::shared_ptr<const AnimationClip> clip;
        std::vector<std::uint32_t> transformSlots;  // per transform track
        std::vector<std::uint8_t> channels;         // per transform track: the Channel bits it animates
        std::vector<std::uint32_t> floatSlots;      // per float track
    };

    std::vector<ClipEntry> clips_;
    std::vector<TransformSlot> transforms_;
    std::vector<FloatSlot> floats_;
    float totalWeight_ = 0.0f;
    bool bound_ = false;
};

}  // namespace eng
