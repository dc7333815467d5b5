#pragma once
// Exact tests on the physics shapes colliders make (btBoxShape, btSphereShape, btCapsuleShape and
// its X / Z variants), used by the world where Bullet's general machinery is inexact or too costly:
// ray hits (Bullet's convex cast stops at a tolerance of several millimetres) and trigger overlaps
// (a trigger only needs a yes or no, not Bullet's contact points). Internal to engine/physics.
#include <LinearMath/btTransform.h>

class btCollisionShape;

namespace eng::shapes {

// The ray from -> to meets `shape` placed at `pose`: t is the fraction of from -> to at the first
// hit and `normal` the world normal there. A ray starting inside the shape misses it.
bool Ray(const btCollisionShape& shape, const btTransform& pose, const btVector3& from, const btVector3& to,
         btScalar& t, btVector3& normal);

// The two shapes overlap (share interior points; touching surfaces do not count).
bool Overlap(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b, const btTransform& poseB);

// Whether two shapes are within `distance` of each other, measured as Bullet's narrow phase sees
// them: each shape's core (the shape without its collision margin) grown by its margin, which
// rounds a box's edges and corners. Exact bounds on that distance (an axis that separates the
// cores; the distance of a core's corner to the other core) settle it: Apart or Within. Unsure
// when the distance lies between the bounds, and for shapes other than two boxes; then ask GJK
// (whose own estimate of the distance may be a few millimetres too long).
enum class Reach { Apart, Within, Unsure };
Reach CompareDistance(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
                      const btTransform& poseB, btScalar distance);

}  // namespace eng::shapes
