#pragma once
// AnimationClip: keyframed motion of an object tree, as plain data.
//
// A clip holds tracks. A transform track moves one object of the animated tree, named by its path
// of child names from the animated root ("Arm/Hand/Finger1"; "" is the root itself), through its
// local position, local rotation and local scale. A float track drives any other number (a colour's
// alpha, a light's intensity) through a setter. A clip has a length in seconds and a loop flag.
//
// Sampling rules:
// - Position and scale are three AnimationCurves each (x, y, z). A channel is animated when any of
//   its three curves has keys; a component whose curve is empty keeps the object's rest value (the
//   local pose it had when the player bound the clip).
// - Rotation is a list of quaternion keys, interpolated along the shortest arc between neighbours,
//   each span shaped by the interpolation of the key that starts it; before the first key and after
//   the last the end key holds.
// - Time: a looping clip wraps its time into [0, length); a clip that does not loop clamps it to
//   [0, length] and holds its last pose. A looping clip should end on the pose it starts with.
//
// Clips are immutable once built and shared between players through shared_ptr<const AnimationClip>;
// nothing in a clip refers to a scene object, so one clip serves every copy of a template.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace eng {

class GameObject;

// How a span between two keys is filled; the span takes the interpolation of its first key.
enum class KeyInterpolation {
    Smooth,  // eased in and out: the motion rests at every key (pose to pose, sway, bob)
    Linear,  // constant speed between the keys
    Step,    // holds the first key's value until the next key
};

struct RotationKey {
    float time = 0.0f;
    Quat value{1, 0, 0, 0};
    KeyInterpolation interpolation = KeyInterpolation::Smooth;
};

// What spherical interpolation works out from two neighbouring rotation keys alone, kept so that a
// sample only pays for the two sines that depend on its time. It names the keys it was made from,
// and a sample uses it only while the span's keys are still exactly those.
struct RotationSpan {
    Quat from{1, 0, 0, 0};
    Quat to{1, 0, 0, 0};
    Quat end{1, 0, 0, 0};    // `to`, or its opposite on the near side of the sphere
    bool nearlyEqual = true;  // interpolated linearly (as glm::slerp does for a tiny angle)
    float angle = 0.0f;
    float sinAngle = 0.0f;
};

struct TransformTrack {
    std::string path;
    AnimationCurve position[3];  // local x, y, z
    std::vector<RotationKey> rotation;  // local rotation; sorted by time
    AnimationCurve scale[3];  // local x, y, z
    // Per pair of neighbouring rotation keys, made by PrepareRotation (ClipBuilder::Build calls it).
    // Optional: a span missing or no longer matching its keys is interpolated from the keys.
    std::vector<RotationSpan> rotationSpans;

    bool animatesPosition() const;
    bool animatesRotation() const { return !rotation.empty(); }
    bool animatesScale() const;

    // Value at a clip time (already wrapped or clamped by the clip). Components of position or scale
    // without keys take the matching component of `rest`.
    Vec3 SamplePosition(float time, const Vec3& rest) const;
    Quat SampleRotation(float time) const;
    Vec3 SampleScale(float time, const Vec3& rest) const;
    // (Re)makes rotationSpans from the rotation keys as they are now.
    void PrepareRotation();
};

// Applies a float value to the object at the track's path. Must not destroy or re-parent objects.
using FloatSetter = std::function<void(GameObject&, float)>;

struct FloatTrack {
    std::string path;
    // Names the driven property: float tracks of different clips with the same path and property
    // are blended together as one value.
    std::string property;
    AnimationCurve curve;
    FloatSetter setter;
    // The value the property takes where a blend gives this track less than full weight (the
    // property's value when no clip holds it). Setters cannot read the property back, so say it here.
    float restValue = 0.0f;
};

class AnimationClip {
public:
    AnimationClip() = default;
    AnimationClip(std::string name, float length, bool loop) : name_(std::move(name)), length_(length), loop_(loop) {}

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool loop() const { return loop_; }

    const std::vector<TransformTrack>& transformTracks() const { return transformTracks_; }
    const std::vector<FloatTrack>& floatTracks() const { return floatTracks_; }

    // The track for a path, made on first use (building only: clips are shared once built).
    TransformTrack& TransformTrackFor(std::string_view path);
    FloatTrack& AddFloatTrack(FloatTrack track);

    // Clip time for a playing time in seconds (see the top of the file). Negative times read 0.
    float WrapTime(float time) const;

private:
    std::string name_;
    float length_ = 0.0f;
    bool loop_ = false;
    std::vector<TransformTrack> transformTracks_;
    std::vector<FloatTrack> floatTracks_;
};

// Builds clips in code: poses are keyed per object path and per time.
//
//   auto idle = ClipBuilder("Idle", 2.0f, true)
//                   .Rotate("Arm", 0.0f, {0, 0, -3}).Rotate("Arm", 1.0f, {0, 0, 3}).Rotate("Arm", 2.0f, {0, 0, -3})
//                   .Build();
//
// Keys of one channel may be added in any order. Position and scale keys are turned into curves at
// Build with the interpolation given per key (the span after the key): Smooth gives flat tangents,
// Linear the straight slope, Step a held value. Keys past the clip's length are never reached.
class ClipBuilder {
public:
    ClipBuilder(std::string name, float length, bool loop);

    ClipBuilder& Position(std::string_view path, float time, const Vec3& localPosition,
                          KeyInterpolation interpolation = KeyInterpolation::Smooth);
    ClipBuilder& Rotation(std::string_view path, float time, const Quat& localRotation,
                          KeyInterpolation interpolation = KeyInterpolation::Smooth);
    // Rotation given as Euler angles in degrees (EulerDegrees order). Turns of 180 degrees or more
    // between neighbouring keys take the short way: add keys in between for a long turn.
    ClipBuilder& Rotate(std::string_view path, float time, const Vec3& eulerDegrees,
                        KeyInterpolation interpolation = KeyInterpolation::Smooth);
    ClipBuilder& Scale(std::string_view path, float time, const Vec3& localScale,
                       KeyInterpolation interpolation = KeyInterpolation::Smooth);
    // A key of a float track; the first key of a (path, property) pair fixes its setter and rest.
    ClipBuilder& Float(std::string_view path, std::string_view property, FloatSetter setter, float restValue,
                       float time, float value, KeyInterpolation interpolation = KeyInterpolation::Smooth);
    // The whole pose of a path held still over the clip (a key at 0 for each given channel).
    ClipBuilder& Pose(std::string_view path, const Vec3& localPosition, const Vec3& eulerDegrees);

    std::shared_ptr<const AnimationClip> Build() const;

private:
    struct ScalarKey {
        float time;
        float value;
        KeyInterpolation interpolation;
    };
    struct PathKeys {
        std::string path;
        std::vector<ScalarKey> position[3];
        std::vector<RotationKey> rotation;
        std::vector<ScalarKey> scale[3];
    };
    struct FloatKeys {
        std::string path;
        std::string property;
        FloatSetter setter;
        float restValue = 0.0f;
        std::vector<ScalarKey> keys;
    };
    PathKeys& For(std::string_view path);
    AnimationCurve MakeCurve(std::vector<ScalarKey> keys) const;

    std::string name_;
    float length_;
    bool loop_;
    std::vector<PathKeys> paths_;
    std::vector<FloatKeys> floats_;
};

}  // namespace eng
