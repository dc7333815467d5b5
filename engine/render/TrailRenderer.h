#pragma once
// TrailRenderer: a fading ribbon behind its moving object. The object's position is sampled once per
// rendered frame (in game time); each point lives time() seconds. The ribbon turns to face the camera,
// its width goes from startWidth (newest point) to endWidth (oldest), its colour from startColor to
// endColor (vertex colours, times the material's "_Color").
//
// A trail time of 0 (or less) clears the trail and keeps it empty until the time is raised again.
#include <deque>

#include "engine/render/Renderer.h"

namespace eng {

class TrailRenderer : public Renderer {
public:
    TrailRenderer();
    // A copy has the settings and an empty trail.
    TrailRenderer(const TrailRenderer& other);

    float time() const { return time_; }
    void SetTime(float seconds);
    float startWidth() const { return startWidth_; }
    float endWidth() const { return endWidth_; }
    void SetWidths(float start, float end) {
        startWidth_ = start;
        endWidth_ = end;
    }
    Rgba startColor() const { return startColor_; }
    Rgba endColor() const { return endColor_; }
    void SetColors(const Rgba& start, const Rgba& end) {
        startColor_ = start;
        endColor_ = end;
    }
    // New points are added only once the object has moved this far from the last one.
    float minVertexDistance() const { return minVertexDistance_; }
    void SetMinVertexDistance(float d) { minVertexDistance_ = d; }
    bool emitting() const { return emitting_; }
    void SetEmitting(bool e) { emitting_ = e; }

    void Clear() { points_.clear(); }
    std::size_t pointCount() const { return points_.size(); }

    // Samples the object's position now, at game time `now` (AfterStep does it with Time::time(), every simulation step while drawing).
    void Sample(double now);

    Bounds worldBounds() const override;
    void AfterStep() override;
    void CollectDraws(const CameraView& view, DrawList& list) override;

    static MaterialPtr DefaultMaterial();

private:
    struct Point {
        Vec3 position;
        double born;
    };
    float time_ = 0.3f;
    float startWidth_ = 0.1f, endWidth_ = 0.0f;
    Rgba startColor_ = Rgba::White();
    Rgba endColor_ = {1.0f, 1.0f, 1.0f, 0.0f};
    float minVertexDistance_ = 0.02f;
    bool emitting_ = true;
    std::deque<Point> points_;  // oldest first
    double now_ = 0.0;
    MeshPtr mesh_;
};

}  // namespace eng
