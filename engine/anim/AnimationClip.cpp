/*
 * Collects animation keys in code, turns them into clips and samples transform tracks at a clip
 * time. ClipBuilder groups keys by path, or by path and property; Build sorts them, makes curves
 * of the scalar ones through MakeCurve and prepares the rotation spans. In playing, a time goes
 * through WrapTime first, since the Sample methods neither wrap nor loop it. Building copies the
 * builder's lists, so a builder can be built from again.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

namespace {

bool AnyKeys(const AnimationCurve (&c)[3]) { return c[0].KeyCount() + c[1].KeyCount() + c[2].KeyCount() > 0; }

// Starts from the rest value and overwrites only components with keys: rest (1, 2, 3) with a y
// curve reading 5 gives (1, 5, 3).
Vec3 SampleVec(const AnimationCurve (&c)[3], float time, const Vec3& rest) {
    Vec3 v = rest;
    for (int i = 0; i < 3; ++i)
        if (c[i].KeyCount() > 0) v[i] = c[i].Evaluate(time);
    return v;
}

// Maps the fraction s of a span, from 0 to 1, to the blend weight of its second key. Smooth turns
// 0.25 into 0.15625; Step stays at 0, so the first key holds until the next one is reached.
float Shape(KeyInterpolation interpolation, float s) {
    switch (interpolation) {
        case KeyInterpolation::Smooth: return s * s * (3.0f - 2.0f * s);
        case KeyInterpolation::Linear: return s;
        case KeyInterpolation::Step: return 0.0f;
    }
    return s;
}

}  // namespace

bool TransformTrack::animatesPosition() const { return AnyKeys(position); }
bool TransformTrack::animatesScale() const { return AnyKeys(scale); }

Vec3 TransformTrack::SamplePosition(float time, const Vec3& rest) const { return SampleVec(position, time, rest); }
Vec3 TransformTrack::SampleScale(float time, const Vec3& rest) const { return SampleVec(scale, time, rest); }

Quat TransformTrack::SampleRotation(float time) const {
    // Without keys the result is the identity, not the object's rest rotation, so a caller that
    // wants the rest pose has to check animatesRotation first.
    if (rotation.empty()) return Quat(1, 0, 0, 0);
    if (!(time > rotation.front().time)) return rotation.front().value;  // also NaN
    if (time >= rotation.back().time) return rotation.back().value;
    // The two checks above leave a time strictly between the first and last key, so next is
    // neither begin nor end. It is the first key later than time, which makes b.time greater than
    // a.time and the division below valid even with duplicate times. With keys at 0, 1, 1 and 2,
    // time 1 starts from the second key at 1. This relies on the keys being sorted.
    const auto next = std::upper_bound(rotation.begin(), rotation.end(), time,
                                       [](float t, const RotationKey& k) { return t < k.time; });
    const RotationKey& a = *(next - 1);
    const RotationKey& b = *next;
    const float s = (time - a.time) / (b.time - a.time);
    const float u = Shape(a.interpolation, s);
    // The index of key a, which is also the index of the span it starts: if next is key 3, the
    // span is 2.
    const auto span = static_cast<std::size_t>(next - rotation.begin()) - 1;
    if (span < rotationSpans.size()) {
        const RotationSpan& r = rotationSpans[span];
        // Exact comparison: if a key was changed after PrepareRotation, the span no longer fits
        // and glm::slerp below works from the keys themselves.
        if (r.from == a.value && r.to == b.value) {
            // glm::slerp's own steps, its parts that depend on the keys alone taken from the span.
            if (r.nearlyEqual)
                return glm::normalize(Quat(glm::mix(a.value.w, r.end.w, u), glm::mix(a.value.x, r.end.x, u),
                                           glm::mix(a.value.y, r.end.y, u), glm::mix(a.value.z, r.end.z, u)));
            // With an angle of 90 degrees between the quaternions and u at 0.5, both weights are
            // sin 45 / sin 90, about 0.707.
            return glm::normalize((std::sin((1.0f - u) * r.angle) * a.value + std::sin(u * r.angle) * r.end) /
                                  r.sinAngle);
        }
    }
    // glm::slerp takes the shortest arc (it flips b when the two lie in opposite hemispheres).
    return glm::normalize(glm::slerp(a.value, b.value, u));
}

void TransformTrack::PrepareRotation() {
    rotationSpans.clear();
    // n keys give n - 1 spans, span i joining keys i and i + 1. Writing i + 1 < size keeps the
    // unsigned arithmetic from wrapping when there are no keys.
    for (std::size_t i = 0; i + 1 < rotation.size(); ++i) {
        // As glm::slerp decides: the near side of the sphere, linear for a tiny angle.
        RotationSpan r;
        r.from = rotation[i].value;
        r.to = rotation[i + 1].value;
        r.end = r.to;
        float cosTheta = glm::dot(r.from, r.to);
        // A quaternion and its negative are the same rotation, so a negative dot product means the
        // other sign is nearer: -0.8 becomes 0.8. Only end is flipped; to keeps the key's own
        // value because SampleRotation compares against it.
        if (cosTheta < 0.0f) {
            r.end = -r.to;
            cosTheta = -cosTheta;
        }
        // Equal keys can round to a cosine slightly above 1; they take this branch too and never
        // reach acos.
        r.nearlyEqual = cosTheta > 1.0f - glm::epsilon<float>();
        if (!r.nearlyEqual) {
            r.angle = std::acos(cosTheta);
            r.sinAngle = std::sin(r.angle);
        }
        rotationSpans.push_back(r);
    }
}

// The reference points into a vector, so adding a track for another path can invalidate it. Finish
// with one track before asking for the next, as Build does.
TransformTrack& AnimationClip::TransformTrackFor(std::string_view path) {
    for (auto& t : transformTracks_)
        if (t.path == path) return t;
    transformTracks_.push_back(TransformTrack{});
    transformTracks_.back().path = std::string(path);
    return transformTracks_.back();
}

FloatTrack& AnimationClip::AddFloatTrack(FloatTrack track) {
    floatTracks_.push_back(std::move(track));
    return floatTracks_.back();
}

float AnimationClip::WrapTime(float time) const {
    // The negated comparisons also catch NaN, and a zero length stops here before it could reach
    // fmod.
    if (!(time > 0.0f) || !(length_ > 0.0f)) return 0.0f;
    if (!loop_) return std::min(time, length_);
    // With length 2, time 5 reads 1, and time 2 reads 0, where a clip that doesn't loop would read
    // 2.
    float t = std::fmod(time, length_);
    if (t < 0.0f || t >= length_) t = 0.0f;
    return t;
}

// ---- ClipBuilder ------------------------------------------------------------------------------

ClipBuilder::ClipBuilder(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length), loop_(loop) {}

// Finds or adds the keys of a path. The reference holds only until another path is added, so
// callers use it at once.
ClipBuilder::PathKeys& ClipBuilder::For(std::string_view path) {
    for (auto& p : paths_)
        if (p.path == path) return p;
    paths_.push_back(PathKeys{});
    paths_.back().path = std::string(path);
    return paths_.back();
}

ClipBuilder& ClipBuilder::Position(std::string_view path, float time, const Vec3& p, KeyInterpolation interp) {
    PathKeys& k = For(path);
    for (int i = 0; i < 3; ++i) k.position[i].push_back({time, p[i], interp});
    return *this;
}

ClipBuilder& ClipBuilder::Rotation(std::string_view path, float time, const Quat& r, KeyInterpolation interp) {
    // PrepareRotation takes the dot product of two keys as the cosine of their angle, which is
    // true only for unit quaternions.
    For(path).rotation.push_back({time, glm::normalize(r), interp});
    return *this;
}

ClipBuilder& ClipBuilder::Rotate(std::string_view path, float time, const Vec3& euler, KeyInterpolation interp) {
    return Rotation(path, time, EulerDegrees(euler), interp);
}

ClipBuilder& ClipBuilder::Scale(std::string_view path, float time, const Vec3& s, KeyInterpolation interp) {
    PathKeys& k = For(path);
    for (int i = 0; i < 3; ++i) k.scale[i].push_back({time, s[i], interp});
    return *this;
}

ClipBuilder& ClipBuilder::Float(std::string_view path, std::string_view property, FloatSetter setter,
                                float restValue, float time, float value, KeyInterpolation interp) {
    FloatKeys* f = nullptr;
    for (auto& e : floats_)
        if (e.path == path && e.property == property) f = &e;
    if (!f) {
        // The setter and rest value are stored only here, so those passed with later keys of the
        // same pair are ignored.
        floats_.push_back(FloatKeys{std::string(path), std::string(property), std::move(setter), restValue, {}});
        f = &floats_.back();
    }
    f->keys.push_back({time, value, interp});
    return *this;
}

// A lone rotation key is both first and last, so SampleRotation returns it at any time. Scale gets
// no key here and keeps its rest value unless keyed separately.
ClipBuilder& ClipBuilder::Pose(std::string_view path, const Vec3& localPosition, const Vec3& eulerDegrees) {
    Position(path, 0.0f, localPosition);
    return Rotate(path, 0.0f, eulerDegrees);
}

// Takes the keys by value because it sorts them; the builder's own list keeps its order. The
// stable sort leaves keys with equal times in the order they were added.
AnimationCurve ClipBuilder::MakeCurve(std::vector<ScalarKey> keys) const {
    std::stable_sort(keys.begin(), keys.end(), [](const ScalarKey& a, const ScalarKey& b) { return a.time < b.time; });
    const std::size_t n = keys.size();
    std::vector<Keyframe> out(n);
    constexpr float kStep = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < n; ++i) out[i] = Keyframe{keys[i].time, keys[i].value, 0.0f, 0.0f};
    // The first key's in tangent and the last key's out tangent have no span and stay 0; the last
    // key's interpolation is therefore unused.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // The span (i, i + 1) takes key i's interpolation: it sets i's out and (i + 1)'s in tangent.
        float slope = 0.0f;
        switch (keys[i].interpolation) {
            case KeyInterpolation::Smooth: slope = 0.0f; break;
            case KeyInterpolation::Linear: {
                const float dt = keys[i + 1].time - keys[i].time;
                // From value 2 to 5 over 1.5 seconds the slope is 2. Two keys at the same time get
                // 0 instead of a division by zero.
                slope = dt > 0.0f ? (keys[i + 1].value - keys[i].value) / dt : 0.0f;
                break;
            }
            case KeyInterpolation::Step: slope = kStep; break;
        }
        out[i].outTangent = slope;
        out[i + 1].inTangent = slope;
    }
    return AnimationCurve(std::move(out));
}

std::shared_ptr<const AnimationClip> ClipBuilder::Build() const {
    auto clip = std::make_shared<AnimationClip>(name_, length_, loop_);
    for (const PathKeys& p : paths_) {
        TransformTrack& t = clip->TransformTrackFor(p.path);
        for (int i = 0; i < 3; ++i) {
            // A channel without keys keeps its empty curve, which is how sampling knows to use the
            // rest value.
            if (!p.position[i].empty()) t.position[i] = MakeCurve(p.position[i]);
            if (!p.scale[i].empty()) t.scale[i] = MakeCurve(p.scale[i]);
        }
        t.rotation = p.rotation;
        std::stable_sort(t.rotation.begin(), t.rotation.end(),
                         [](const RotationKey& a, const RotationKey& b) { return a.time < b.time; });
        // Must follow the sort, since spans describe neighbouring keys in their final order.
        t.PrepareRotation();
    }
    for (const FloatKeys& f : floats_) {
        FloatTrack track;
        track.path = f.path;
        track.property = f.property;
        track.curve = MakeCurve(f.keys);
        // Copied, not moved, so the builder still has its setter for another Build.
        track.setter = f.setter;
        track.restValue = f.restValue;
        clip->AddFloatTrack(std::move(track));
    }
    return clip;
}

}  // namespace eng
