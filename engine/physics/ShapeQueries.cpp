#include "engine/physics/ShapeQueries.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace eng::shapes {

namespace {

// Exact ray tests against one shape in its own frame. The ray is o + t * d, t in [0, 1]; a ray
// starting inside the shape misses it. On a hit: t and the outward normal (shape frame).
bool RayBox(const btVector3& half, const btVector3& o, const btVector3& d, btScalar& t, btVector3& n) {
    btScalar tmin = -BT_LARGE_FLOAT, tmax = BT_LARGE_FLOAT;
    int axis = -1;
    btScalar sign = 1;
    for (int i = 0; i < 3; ++i) {
        if (btFabs(d[i]) < SIMD_EPSILON) {
            if (btFabs(o[i]) > half[i]) return false;
            continue;
        }
        btScalar t1 = (-half[i] - o[i]) / d[i];
        btScalar t2 = (half[i] - o[i]) / d[i];
        btScalar s = -1;  // entering through the face at -half
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t2);
    }
    if (axis < 0 || tmin > tmax || tmin < 0 || tmin > 1) return false;
    t = tmin;
    n.setZero();
    n[axis] = sign;
    return true;
}

bool RaySphere(const btVector3& center, btScalar r, const btVector3& o, const btVector3& d, btScalar& t, btVector3& n) {
    const btVector3 oc = o - center;
    const btScalar c = oc.length2() - r * r;
    if (c <= 0) return false;  // inside
    const btScalar a = d.length2();
    const btScalar b = oc.dot(d);
    const btScalar disc = b * b - a * c;
    if (disc < 0 || b >= 0) return false;
    const btScalar hit = (-b - btSqrt(disc)) / a;
    if (hit < 0 || hit > 1) return false;
    t = hit;
    n = (oc + d * hit) / r;
    return true;
}

bool RayCapsule(int upAxis, btScalar halfHeight, btScalar r, const btVector3& o, const btVector3& d, btScalar& t,
                btVector3& n) {
    btVector3 pa(0, 0, 0), pb(0, 0, 0);
    pa[upAxis] = -halfHeight;
    pb[upAxis] = halfHeight;
    // Inside: the origin is within r of the axis segment.
    const btScalar along = btClamped(o[upAxis], -halfHeight, halfHeight);
    btVector3 nearest(0, 0, 0);
    nearest[upAxis] = along;
    if ((o - nearest).length2() <= r * r) return false;
    bool found = false;
    btScalar best = 2;
    btVector3 bestN;
    // The side: the infinite cylinder, within the segment.
    btVector3 oPerp = o, dPerp = d;
    oPerp[upAxis] = 0;
    dPerp[upAxis] = 0;
    const btScalar a = dPerp.length2();
    if (a > SIMD_EPSILON) {
        const btScalar b = oPerp.dot(dPerp);
        const btScalar c = oPerp.length2() - r * r;
        const btScalar disc = b * b - a * c;
        if (disc >= 0) {
            const btScalar hit = (-b - btSqrt(disc)) / a;
            const btScalar y = o[upAxis] + d[upAxis] * hit;
            if (hit >= 0 && hit <= 1 && y >= -halfHeight && y <= halfHeight) {
                found = true;
                best = hit;
                bestN = (oPerp + dPerp * hit) / r;
            }
        }
    }
    // The caps.
    for (const btVector3& cap : {pa, pb}) {
        btScalar hit;
        btVector3 capN;
        if (RaySphere(cap, r, o, d, hit, capN) && hit < best) {
            found = true;
            best = hit;
            bestN = capN;
        }
    }
    if (!found) return false;
    t = best;
    n = bestN;
    return true;
}

}  // namespace

bool Ray(const btCollisionShape& shape, const btTransform& pose, const btVector3& from, const btVector3& to,
              btScalar& t, btVector3& worldNormal) {
    const btTransform inv = pose.inverse();
    const btVector3 o = inv * from;
    const btVector3 d = inv.getBasis() * (to - from);
    btVector3 n;
    bool hit = false;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            hit = RayBox(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), o, d, t, n);
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            hit = RaySphere(btVector3(0, 0, 0), static_cast<const btSphereShape&>(shape).getRadius(), o, d, t, n);
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& cap = static_cast<const btCapsuleShape&>(shape);
            hit = RayCapsule(cap.getUpAxis(), cap.getHalfHeight(), cap.getRadius(), o, d, t, n);
            break;
        }
        default: break;
    }
    if (hit) worldNormal = pose.getBasis() * n;
    return hit;
}


// ---- overlaps -----------------------------------------------------------------------------------

namespace {

// Shapes must interpenetrate by more than this to overlap: an item standing on a shelf (its
// surface on the shelf's, up to rounding) does not overlap the shelf.
constexpr btScalar kSlop = btScalar(1e-4);

bool Within(btScalar distance2, btScalar reach) { return reach > kSlop && distance2 < (reach - kSlop) * (reach - kSlop); }

struct Segment {
    btVector3 p, q;
};

Segment CapsuleAxis(const btCapsuleShape& c, const btTransform& pose) {
    btVector3 half(0, 0, 0);
    half[c.getUpAxis()] = c.getHalfHeight();
    return {pose * -half, pose * half};
}

btScalar PointSegmentDistance2(const btVector3& x, const Segment& s) {
    const btVector3 d = s.q - s.p;
    const btScalar len2 = d.length2();
    const btScalar t = len2 > SIMD_EPSILON ? btClamped((x - s.p).dot(d) / len2, btScalar(0), btScalar(1)) : btScalar(0);
    return (s.p + d * t - x).length2();
}

// Closest distance between two segments, squared (the usual clamped solution of the two-line case).
btScalar SegmentSegmentDistance2(const Segment& s1, const Segment& s2) {
    const btVector3 d1 = s1.q - s1.p, d2 = s2.q - s2.p, r = s1.p - s2.p;
    const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    btScalar s = 0, t = 0;
    if (a <= SIMD_EPSILON && e <= SIMD_EPSILON) return r.length2();
    if (a <= SIMD_EPSILON) {
        t = btClamped(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= SIMD_EPSILON) {
            s = btClamped(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2);
            const btScalar denom = a * e - b * b;
            s = denom > SIMD_EPSILON ? btClamped((b * f - c * e) / denom, btScalar(0), btScalar(1)) : btScalar(0);
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = btClamped(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = btClamped((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return (s1.p + d1 * s - (s2.p + d2 * t)).length2();
}

bool SphereBox(const btVector3& center, btScalar r, const btBoxShape& box, const btTransform& pose) {
    const btVector3 local = pose.invXform(center);
    const btVector3& h = box.getHalfExtentsWithMargin();
    btVector3 nearest(btClamped(local.x(), -h.x(), h.x()), btClamped(local.y(), -h.y(), h.y()),
                      btClamped(local.z(), -h.z(), h.z()));
    return Within((local - nearest).length2(), r);
}

// Separating-axis test of two boxes: the 3 + 3 face axes and the 9 edge-pair axes.
bool BoxBox(const btBoxShape& boxA, const btTransform& poseA, const btBoxShape& boxB, const btTransform& poseB) {
    const btVector3& a = boxA.getHalfExtentsWithMargin();
    const btVector3& b = boxB.getHalfExtentsWithMargin();
    const btMatrix3x3& ba = poseA.getBasis();
    const btMatrix3x3& bb = poseB.getBasis();
    btScalar r[3][3], ar[3][3];
    const btScalar eps = btScalar(1e-6);  // keeps near-parallel edge axes from lying
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = ba.getColumn(i).dot(bb.getColumn(j));
            ar[i][j] = btFabs(r[i][j]) + eps;
        }
    const btVector3 d = poseB.getOrigin() - poseA.getOrigin();
    const btScalar t[3] = {ba.getColumn(0).dot(d), ba.getColumn(1).dot(d), ba.getColumn(2).dot(d)};
    for (int i = 0; i < 3; ++i)
        if (btFabs(t[i]) >= a[i] + b[0] * ar[i][0] + b[1] * ar[i][1] + b[2] * ar[i][2] - kSlop) return false;
    for (int j = 0; j < 3; ++j) {
        const btScalar tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (btFabs(tj) >= a[0] * ar[0][j] + a[1] * ar[1][j] + a[2] * ar[2][j] + b[j] - kSlop) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar ra = a[i1] * ar[i2][j] + a[i2] * ar[i1][j];
            const btScalar rb = b[j1] * ar[i][j2] + b[j2] * ar[i][j1];
            // The axis Ai x Bj is not unit: its length scales the projections, and so the slop.
            const btScalar length = btSqrt(btMax(btScalar(0), 1 - r[i][j] * r[i][j]));
            if (btFabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) >= ra + rb - kSlop * length) return false;
        }
    }
    return true;
}

// Any two convex shapes: GJK, with EPA when they overlap.
bool ConvexConvex(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b, const btTransform& poseB) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depth;
    btGjkPairDetector gjk(&a, &b, &simplex, &depth);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = poseA;
    input.m_transformB = poseB;
    btPointCollector out;
    gjk.getClosestPoints(input, out, nullptr);
    return out.m_hasResult && out.m_distance < -kSlop;
}

// A lower bound on the distance between two box cores (half extents ha, hb): the widest gap
// between their projections on the axes that may separate them (the 3 + 3 face normals and the 9
// edge-pair cross products); each gap is at most the distance.
btScalar BoxBoxLowerBound(const btVector3& ha, const btTransform& poseA, const btVector3& hb, const btTransform& poseB) {
    const btMatrix3x3& ba = poseA.getBasis();
    const btMatrix3x3& bb = poseB.getBasis();
    btScalar r[3][3], ar[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = ba.getColumn(i).dot(bb.getColumn(j));
            ar[i][j] = btFabs(r[i][j]);
        }
    const btVector3 d = poseB.getOrigin() - poseA.getOrigin();
    const btScalar t[3] = {ba.getColumn(0).dot(d), ba.getColumn(1).dot(d), ba.getColumn(2).dot(d)};
    btScalar gap = -BT_LARGE_FLOAT;
    for (int i = 0; i < 3; ++i)
        gap = btMax(gap, btFabs(t[i]) - (ha[i] + hb[0] * ar[i][0] + hb[1] * ar[i][1] + hb[2] * ar[i][2]));
    for (int j = 0; j < 3; ++j) {
        const btScalar tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        gap = btMax(gap, btFabs(tj) - (ha[0] * ar[0][j] + ha[1] * ar[1][j] + ha[2] * ar[2][j] + hb[j]));
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            // The axis Ai x Bj has the length of the sine between the edges; near-parallel edges
            // give no axis worth its rounding (leaving one out only loosens the bound).
            const btScalar length = btSqrt(btMax(btScalar(0), 1 - r[i][j] * r[i][j]));
            if (length < btScalar(1e-3)) continue;
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar ra = ha[i1] * ar[i2][j] + ha[i2] * ar[i1][j];
            const btScalar rb = hb[j1] * ar[i][j2] + hb[j2] * ar[i][j1];
            gap = btMax(gap, (btFabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) - ra - rb) / length);
        }
    }
    return gap;
}

// The nearest of the corners of box c (half extents hc) to box `box` (half extents hbox), squared:
// the distance of two points of the boxes, so an upper bound on the boxes' distance.
btScalar NearestCorner2(const btVector3& hc, const btTransform& poseC, const btVector3& hbox, const btTransform& poseBox) {
    const btTransform toBox = poseBox.inverseTimes(poseC);
    const btMatrix3x3& m = toBox.getBasis();
    const btVector3 e0 = m.getColumn(0) * hc.x(), e1 = m.getColumn(1) * hc.y(), e2 = m.getColumn(2) * hc.z();
    btScalar best = BT_LARGE_FLOAT;
    for (int k = 0; k < 8; ++k) {
        const btVector3 p = toBox.getOrigin() + ((k & 1) ? e0 : -e0) + ((k & 2) ? e1 : -e1) + ((k & 4) ? e2 : -e2);
        const btVector3 out(btMax(btFabs(p.x()) - hbox.x(), btScalar(0)), btMax(btFabs(p.y()) - hbox.y(), btScalar(0)),
                            btMax(btFabs(p.z()) - hbox.z(), btScalar(0)));
        best = btMin(best, out.length2());
    }
    return best;
}

}  // namespace

Reach CompareDistance(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
                      const btTransform& poseB, btScalar distance) {
    if (a.getShapeType() != BOX_SHAPE_PROXYTYPE || b.getShapeType() != BOX_SHAPE_PROXYTYPE) return Reach::Unsure;
    const auto& boxA = static_cast<const btBoxShape&>(a);
    const auto& boxB = static_cast<const btBoxShape&>(b);
    // The rounded boxes are within `distance` when their cores are within it plus both margins.
    const btScalar reach = distance + boxA.getMargin() + boxB.getMargin();
    const btVector3& ha = boxA.getHalfExtentsWithoutMargin();
    const btVector3& hb = boxB.getHalfExtentsWithoutMargin();
    if (BoxBoxLowerBound(ha, poseA, hb, poseB) > reach) return Reach::Apart;
    const btScalar reach2 = reach * reach;
    if (NearestCorner2(ha, poseA, hb, poseB) <= reach2 || NearestCorner2(hb, poseB, ha, poseA) <= reach2) return Reach::Within;
    return Reach::Unsure;
}

bool Overlap(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b, const btTransform& poseB) {
    const int ta = a.getShapeType(), tb = b.getShapeType();
    if (tb < ta) return Overlap(b, poseB, a, poseA);  // BOX < SPHERE < CAPSULE in Bullet's numbering
    if (ta == BOX_SHAPE_PROXYTYPE && tb == BOX_SHAPE_PROXYTYPE)
        return BoxBox(static_cast<const btBoxShape&>(a), poseA, static_cast<const btBoxShape&>(b), poseB);
    if (ta == BOX_SHAPE_PROXYTYPE && tb == SPHERE_SHAPE_PROXYTYPE)
        return SphereBox(poseB.getOrigin(), static_cast<const btSphereShape&>(b).getRadius(),
                         static_cast<const btBoxShape&>(a), poseA);
    if (ta == SPHERE_SHAPE_PROXYTYPE && tb == SPHERE_SHAPE_PROXYTYPE) {
        const btScalar r = static_cast<const btSphereShape&>(a).getRadius() + static_cast<const btSphereShape&>(b).getRadius();
        return Within((poseA.getOrigin() - poseB.getOrigin()).length2(), r);
    }
    if (ta == SPHERE_SHAPE_PROXYTYPE && tb == CAPSULE_SHAPE_PROXYTYPE) {
        const auto& cap = static_cast<const btCapsuleShape&>(b);
        const btScalar r = static_cast<const btSphereShape&>(a).getRadius() + cap.getRadius();
        return Within(PointSegmentDistance2(poseA.getOrigin(), CapsuleAxis(cap, poseB)), r);
    }
    if (ta == CAPSULE_SHAPE_PROXYTYPE && tb == CAPSULE_SHAPE_PROXYTYPE) {
        const auto& ca = static_cast<const btCapsuleShape&>(a);
        const auto& cb = static_cast<const btCapsuleShape&>(b);
        const btScalar r = ca.getRadius() + cb.getRadius();
        return Within(SegmentSegmentDistance2(CapsuleAxis(ca, poseA), CapsuleAxis(cb, poseB)), r);
    }
    if (a.isConvex() && b.isConvex())
        return ConvexConvex(static_cast<const btConvexShape&>(a), poseA, static_cast<const btConvexShape&>(b), poseB);
    return false;
}

}  // namespace eng::shapes
