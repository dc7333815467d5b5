#pragma once
// The records physics hands to game code: the contact record of a collision callback and the hit
// record of a ray cast. Both name scene objects by Handle, so a record kept past its call reads
// empty once the object is gone instead of dangling.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Handle.h"

namespace eng {

class Collider;
class RigidBody;
class GameObject;

// One point of a contact, in world space.
struct ContactPoint {
    Vec3 point{0.0f};   // midway between the two surfaces
    Vec3 normal{0.0f};  // unit, from the other collider towards the receiving one
    float separation = 0.0f;  // signed distance between the surfaces; negative: overlapping
};

// What OnCollisionEnter / Stay / Exit receive. Built for the receiving side: `collider` is the
// OTHER collider, and the normals point from it towards the receiver. On Exit `contacts` is empty.
// Valid for the call; the handles inside may be kept.
struct Collision {
    Handle<Collider> collider;     // the other collider
    Handle<RigidBody> rigidbody;   // the rigid body the other collider belongs to, if any
    Handle<GameObject> gameObject; // the other collider's object
    Handle<Collider> thisCollider; // the receiving side's collider (a child of its body, perhaps)
    std::vector<ContactPoint> contacts;
};

// The nearest hit of a ray cast.
struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};  // unit surface normal at the hit, facing the ray's origin
    float distance = 0.0f;
    Handle<Collider> collider;
};

}  // namespace eng
