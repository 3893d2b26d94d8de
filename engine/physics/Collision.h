#pragma once

#include <span>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// One point where two colliders touch. The normal is a unit vector pointing from the other collider
// toward the collider of the component that receives the report, so pushing the other object along
// minus the normal moves it away.
struct ContactPoint {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float separation = 0.0f;  // negative while the two overlap
};

// What OnCollisionEnter and OnCollisionStay receive: the other side of the contact, seen from the
// receiving component. The contact points stay valid for the duration of the call only; copy what
// you keep.
struct Collision {
  Ref<Collider> collider;       // the other collider
  Ref<GameObject> gameObject;   // its object
  Ref<Rigidbody> rigidbody;     // its body; empty for a collider without one
  Ref<Collider> ownCollider;    // the receiving side's collider
  Vec3 relativeVelocity{0.0f};  // own body's velocity minus the other body's
  std::span<const ContactPoint> contacts;

  int ContactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace engine
