#pragma once
// Occluders: the solid boxes one camera sees (walls, shelf boards, the floor), and whether a box lies
// wholly behind one of them, so that what it holds need not be drawn at all.
//
// Why it is safe: a point lies in a box's shadow when the segment from the eye to it crosses the
// box. The ray towards such a point enters the box first, through a face turned to the eye, which the
// box draws opaque and writing depth; at the pixel the point falls on, the depth test keeps that face
// (it is nearer along the very same ray). A shadow is convex (the eye and two shadowed points span a
// triangle that the box crosses on both of its sides from the eye, hence on every segment from the eye
// across it), so a box whose eight corners are in the shadow is hidden whole: drawing it changes no
// pixel. Culling only ever skips draws; it never changes one.
//
// Margins keep rounding on the safe side: the boxes tested grow by kMargin world units (so what they
// hold lies at least that far behind the face that hides it, and what shaders push out past a mesh's
// bounds, outlines, stays inside), and occluders shrink by as much, or by a quarter of a thinner side
// (a shelf board), so no ray that only grazes an edge counts. An occluder counts only where its faces
// are drawn: the eye outside it, and none of it nearer to the eye than the near plane can reach (the
// faces are cut away there). Boxes sheared or mirrored are left out. Perspective views only.
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace eng {

class Occluders {
public:
    static constexpr float kMargin = 0.02f;
    static constexpr float kMinThickness = 0.004f;  // thinner boxes are no occluders
    // At most this many, those that cover most of the view (a bound on the tests per renderer).
    static constexpr std::size_t kMaxOccluders = 64;

    // How far from the eye the part of a perspective view nearer than its near plane reaches (to the
    // near plane's corners); vertical field of view in degrees, aspect = width / height.
    static float NearReach(float nearPlane, float fieldOfView, float aspect);
    // Starts a view from `eye`, with the NearReach of its camera.
    void Begin(const Vec3& eye, float nearReach);
    // A solid box: `local` under the affine `model`. `owner` (a renderer) is never hidden by itself.
    void Add(const Mat4& model, const Bounds& local, const void* owner);
    // Orders them largest on screen first (and keeps kMaxOccluders); after the last Add, before Hides.
    void Finish();
    // True when an occluder other than `owner`'s hides the whole of the world box.
    bool Hides(const Bounds& world, const void* owner) const;
    std::size_t size() const { return boxes_.size(); }

private:
    struct Box {
        Mat4 toLocal{1.0f};  // world to the box's own space
        Vec3 eye{0.0f};      // the eye in the box's space
        Vec3 min{0.0f}, max{0.0f};  // shrunk by the margin
        float size = 0.0f;   // its bounding sphere's radius over its distance: what it covers
        const void* owner = nullptr;
    };
    // The segment from the box's eye to `p` (in the box's space) crosses the box.
    static bool SegmentCrosses(const Box& box, const Vec3& p);

    Vec3 eye_{0.0f};
    float nearReach_ = 0.0f;
    std::vector<Box> boxes_;
};

}  // namespace eng
